#ifndef REPORT_SECTOR_PROBE_H_
#define REPORT_SECTOR_PROBE_H_

// Why a sector did not read whole, in the report tools' words, where the
// read's stop (diskfiles/file_read.h) says its track is absent.

#include <string>

class D88Image;

// "track T starts past the disk's size field (S)" when the selected disk's
// table lists the track past its size field, which makes it absent to every
// read; empty otherwise.
std::string WhyTrackIsAbsent(const D88Image& image, int track);

#endif  // REPORT_SECTOR_PROBE_H_
