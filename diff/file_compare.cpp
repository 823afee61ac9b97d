#include "file_compare.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "diskfiles/file_read.h"
#include "n88/fault_text.h"

namespace {

void CompareWritten(FileDiff* file) {
  const std::vector<unsigned char>& a = file->cut[0].read.bytes;
  const std::vector<unsigned char>& b = file->cut[1].read.bytes;
  const std::size_t common = std::min(a.size(), b.size());
  const FileRead& read = file->cut[0].read;
  // Sector by sector: a sector that is the same costs one memcmp.
  for (int k = 0;; ++k) {
    const FileRead::Share share = read.ShareOf(k);
    const auto from = static_cast<std::size_t>(share.from);
    if (share.length <= 0 || from >= common) break;
    const std::size_t to = std::min(common, from + static_cast<std::size_t>(share.length));
    if (std::memcmp(a.data() + from, b.data() + from, to - from) == 0) continue;
    for (std::size_t i = from; i < to; ++i) {
      if (a[i] == b[i]) continue;
      if (file->firstOffset < 0) file->firstOffset = static_cast<int>(i);
      ++file->bytesDiffering;
    }
    file->sectors.push_back(read.Sector(k));
  }
}

// Why the chain of `file`, one of `disk`'s files, is not whole; empty when
// it is.
std::string NotWhole(const FilesOfDisk& disk, const DiskFile& file) {
  const N88File* entry = disk.EntryOf(file);
  if (entry == nullptr || entry->whole) return std::string();
  return N88WhyNotWhole(disk.fs, *entry);
}

// The bytes are compared and dropped: the report keeps what is said of them.
void DropBytes(FileDiff* file) {
  for (CutRowReport& cut : file->cut) std::vector<unsigned char>().swap(cut.read.bytes);
}

}  // namespace

std::vector<FileDiff> CompareFileSystemFiles(const FilesOfDisk* (&disks)[kSides],
                                             std::vector<CutRowReport> (&rows)[kSides]) {
  const std::vector<DiskFile>& second = disks[1]->files->files;
  std::vector<bool> met(second.size(), false);
  std::vector<FileDiff> files;
  for (std::size_t k = 0; k < rows[0].size(); ++k) {
    FileDiff file;
    file.row = rows[0][k].read.row;
    file.cut[0] = std::move(rows[0][k]);
    file.notWhole[0] = NotWhole(*disks[0], *file.row);
    // The first file of that name not met yet: two entries of one host
    // name meet the other disk's two in order.
    std::size_t other = 0;
    while (other < second.size() && (met[other] || second[other].name != file.row->name)) ++other;
    if (other == second.size()) {
      file.presence = Presence::kFirstOnly;
    } else {
      met[other] = true;
      file.cut[1] = std::move(rows[1][other]);
      file.notWhole[1] = NotWhole(*disks[1], second[other]);
      if (file.Compared()) CompareWritten(&file);
    }
    DropBytes(&file);
    files.push_back(std::move(file));
  }
  for (std::size_t k = 0; k < second.size(); ++k) {
    if (met[k]) continue;
    FileDiff file;
    file.row = &second[k];
    file.presence = Presence::kSecondOnly;
    file.cut[1] = std::move(rows[1][k]);
    file.notWhole[1] = NotWhole(*disks[1], *file.row);
    DropBytes(&file);
    files.push_back(std::move(file));
  }
  return files;
}

std::vector<FileDiff> SameFileSystemFiles(const FilesOfDisk& disk,
                                          std::vector<CutRowReport> rows) {
  std::vector<FileDiff> files;
  for (CutRowReport& cut : rows) {
    FileDiff file;
    file.row = cut.read.row;
    std::vector<unsigned char>().swap(cut.read.bytes);
    file.notWhole[0] = file.notWhole[1] = NotWhole(disk, *file.row);
    file.cut[0] = cut;
    file.cut[1] = std::move(cut);
    files.push_back(std::move(file));
  }
  return files;
}

std::vector<FileDiff> CompareFiles(std::vector<CutRowReport> (&rows)[kSides]) {
  std::vector<FileDiff> files;
  for (std::size_t k = 0; k < rows[0].size() && k < rows[1].size(); ++k) {
    FileDiff file;
    file.row = rows[0][k].read.row;
    for (int s = 0; s < kSides; ++s) file.cut[s] = std::move(rows[s][k]);
    CompareWritten(&file);
    // Compared: the bytes are not kept with the report.
    DropBytes(&file);
    files.push_back(std::move(file));
  }
  return files;
}
