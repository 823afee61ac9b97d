#ifndef DIFF_DIFF_TEXT_H_
#define DIFF_DIFF_TEXT_H_

// d88diff's plain listing, written a piece at a time: the images, each pair
// of disks as it is compared, the disks in one image only, the summary.

#include <string>
#include <vector>

#include "diff_report.h"
#include "outside_bytes.h"

std::string TextStart(const ImageSide (&images)[kSides]);
std::string TextPair(const PairReport& report, bool ignoreHeader);
// Disk `index` of image side + 1, which the other image does not have.
std::string TextDiskOnly(int index, int side);
// Disks after the 64th in one image or in both, not compared; empty when
// neither has them or both list the pairs already compared again.
std::string TextDisksPast64(DisksPast64 past);
// The bytes outside the fields that differ, a line each, or that the files
// differ only in where they store the same records.
std::string TextWholeFile(const WholeFile& whole);
std::string TextEnd(const RunTotals& totals, int disksOnly, Outcome outcome);

// A disk's own file system as the pair's line names it: "N88-BASIC 2D", or
// "none" (null).
std::string FileSystemText(const FilesOfDisk* disk);
// The width of a file system's name column, in characters: 8, or the
// longest name shown.
int FileNameWidth(const std::vector<FileDiff>& files);

// Why a track was not compared in full, after "not compared in full: ".
std::string ShortfallText(Shortfall why);

#endif  // DIFF_DIFF_TEXT_H_
