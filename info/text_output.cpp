/*
 * Turns a gathered ImageReport into the plain text listing. TextReport writes the disk count and
 * the notes on the whole file, then appends one DiskText block per disk, which pulls in the
 * smaller helpers for digests, marks, the disk's own file system, file rows and tracks. Nothing is
 * read from the image or hashed here, so reading and hashing must be finished before the call. One
 * flag, worked out once per report, decides whether file rows are worded as d88cut's output or as
 * a table's reading.
 */
#include "text_output.h"

#include <algorithm>
#include <vector>

#include "n88/fault_text.h"
#include "report/cut_rows.h"
#include "report/file_listing.h"
#include "report/n88_listing.h"

#include "d88/d88_image.h"
#include "diskfiles/sector_marks.h"
#include "gamedisk/game_table.h"
#include "report/text.h"
#include "report/words.h"
#include "track_report.h"

namespace {

// Starts with two blanks, so callers append it straight after a byte count.
std::string DigestsText(const Digests& digests) {
  return "  crc32 " + digests.crc32 + "  md5 " + digests.md5 + "  sha1 " +
         digests.sha1;
}

std::string StoredText(const DiskReport& disk) {
  // A clipped disk shows both numbers, the bytes hashed and the bytes wanted, because its digests
  // cover only the part that the file holds.
  std::string out =
      disk.stored.clipped
          ? Format("%lld of %lld bytes, the file ends first",
                   static_cast<long long>(disk.stored.bytes),
                   static_cast<long long>(disk.storedWanted))
          : Format("%lld bytes", static_cast<long long>(disk.stored.bytes));
  return out + DigestsText(disk.stored.job.digests);
}

std::string PayloadText(const DiskReport& disk) {
  std::string out = Format("%d records, %lld bytes", disk.payloadRecords,
                           static_cast<long long>(disk.payload.bytes));
  if (disk.payload.clipped) out += ", the file ends inside a record's data";
  return out + DigestsText(disk.payload.job.digests);
}

std::string MarkedText(const DiskReport& disk) {
  std::string out = Format("%d of %d records:", disk.markedRecords,
                           disk.payloadRecords);
  // Each item brings its own leading blank, and the comma goes before every item but the first: 3
  // records of one meaning and 2 of another, out of 80, give "5 of 80 records: 3 X, 2 Y".
  for (std::size_t i = 0; i < disk.marks.size(); ++i) {
    out += Format("%s %d %s", i == 0 ? "" : ",", disk.marks[i].records,
                  disk.marks[i].meaning.c_str());
  }
  return out;
}

// `game`: the rows are d88cut's, and said as what it writes; a table's are
// said as what the table reads, since d88cut never reads one.
std::string CutRowText(const HashedCutRow& report, bool game) {
  const FileRead& read = report.read;
  // The row is reached through a pointer in the read, so a report without its row set must not get
  // here.
  const DiskFile& row = *read.row;
  std::string out =
      Format("    %-8s from track %2d R %2d: %3d of %3d sectors", row.name.c_str(),
             row.Start().track, row.Start().r, read.sectorsRead, read.sectorsAsked);
  if (read.stops()) {
    out += "; " + StopText(report);
    // A row that stops early may still have delivered bytes, so the cases are worded apart: with
    // length 0 no count is given, otherwise the bytes read stand against the row's full size.
    if (read.length == 0) {
      out += game ? "; d88cut skips it" : "; none of its bytes read";
    } else {
      out += Format(game ? "; d88cut writes %d of %d bytes" : "; the table reads %d of %d bytes",
                    read.length, row.size);
    }
  }
  if (!report.markedText.empty()) out += "; " + report.markedText;
  if (report.duplicateCount > 0) {
    out += "; duplicate ID, the first record is read: " +
           JoinItems(report.duplicates, report.duplicateCount);
  }
  // Thirteen blanks put the second line under "from": four of indent, eight for the padded name
  // and one between.
  out += "\n             ";
  const char* const verb = game ? "writes" : "reads";
  // With no bytes read, the digests are left out rather than shown for empty data.
  out += read.length == 0
             ? Format("%s nothing", verb)
             : Format("%s %d bytes", verb, read.length) +
                   DigestsText(report.hashed.job.digests);
  return out + "\n";
}

// The disk's own file system: what it is, its faults, then its directory's
// files in the listings' words.
std::string FileSystemText(const FilesOfDisk& own) {
  const N88FileSystem& fs = own.fs;
  const std::vector<DiskFile>& files = own.fsFiles.files;
  const int deleted = fs.deletedEntries;
  std::string out = "  filesystem: " + N88KindText(fs) + ", " + FileCountText(files.size()) +
                    ", " +
                    (deleted == 0   ? std::string("no deleted entries")
                     : deleted == 1 ? std::string("1 deleted entry")
                                    : Format("%d deleted entries", deleted)) +
                    "\n";
  for (const N88Fault& fault : fs.faults) out += "    note: " + N88FaultText(fault, fs) + "\n";
  // The width is settled over all names before the first line is written, so the columns line up;
  // short names still get the least width.
  int width = kLeastNameWidth;
  for (const DiskFile& file : files) width = std::max(width, ShownNameWidth(file.name));
  // The directory entries and the file system's own records are matched by index, so both lists
  // must keep the same order, with an fs.files entry for each file.
  for (std::size_t i = 0; i < files.size(); ++i) {
    out += "    " +
           FileLineText(files[i], files[i].SectorCount(), width, N88FileWords(fs.files[i])) +
           "\n";
  }
  return out;
}

std::string DiskText(const DiskReport& disk, bool game) {
  std::string out = Format("\ndisk %d\n", disk.index);
  // Without a header the remaining fields hold only their defaults, so the block ends here instead
  // of listing zeros as findings.
  if (!disk.headerRead) return out + "  its header cannot be read\n";
  out += Format("  offset:     %lld (0x%llX)\n",
                static_cast<long long>(disk.offset),
                static_cast<unsigned long long>(disk.offset));
  out += "  name:       \"" + EscapeBytes(disk.name) + "\"\n";
  out += "  media:      " + MediaTypeText(disk.mediaType) + "\n";
  out += "  protected:  " + WriteProtectText(disk.writeProtect) + "\n";
  out += Format("  size:       %d (0x%X)\n", disk.size,
                static_cast<unsigned>(disk.size));
  for (const std::string& note : disk.notes) {
    out += "  note:       " + note + "\n";
  }
  out += Format("  tracks:     %d present\n", disk.tracksPresent);
  if (disk.markedRecords > 0) out += "  marked:     " + MarkedText(disk) + "\n";
  out += "  stored:     " + StoredText(disk) + "\n";
  out += "  payload:    " + PayloadText(disk) + "\n";
  out += "  recognised: " + disk.recognition + "\n";
  if (disk.fileSystem != nullptr) out += FileSystemText(*disk.fileSystem);
  // The heading depends on the recognised disk having files in its table, while the lines below it
  // come from the rows that were gathered.
  if (disk.files != nullptr && !disk.files->files.empty()) {
    out += game ? "  cut rows, as d88cut reads them:\n" : "  files, as the table reads them:\n";
    for (const HashedCutRow& row : disk.cutRows) out += CutRowText(row, game);
  }
  // Empty when tracks were not asked for and also when none is present; in the latter case usualN
  // is -1, which this test keeps out of the listing.
  if (!disk.tracks.empty()) {
    out += Format("  tracks, usual size N %d, usual %s:\n", disk.usualN,
                  DensityText(disk.usualDensity).c_str());
    out += kTrackColumns;
    for (const TrackReport& track : disk.tracks) out += TrackLine(track);
  }
  return out;
}

}  // namespace

std::string MoreDisksText() {
  // Disks are numbered from 0, so the last one read has the index kMaxDisks - 1.
  return Format("more disks follow disk %d: d88info, as d88cut, reads only the first %d",
                D88Image::kMaxDisks - 1, D88Image::kMaxDisks);
}

std::string TextReport(const ImageReport& report) {
  std::string out = Format("disks: %d\n", report.diskCount);
  for (const std::string& note : report.notes) out += "note:  " + note + "\n";
  // The comparison is by address, not by content: only a null table or the GameTable() object
  // itself gets d88cut's wording, and another table with equal rows would still be described as a
  // table.
  const bool game = report.table == nullptr || report.table == &GameTable();
  for (const DiskReport& disk : report.disks) out += DiskText(disk, game);
  if (report.moreDisks) out += "\n" + MoreDisksText() + "\n";
  return out;
}
