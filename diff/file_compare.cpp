#include "file_compare.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "diskfiles/file_read.h"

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

}  // namespace

std::vector<FileDiff> CompareFiles(std::vector<CutRowReport> (&rows)[kSides]) {
  std::vector<FileDiff> files;
  for (std::size_t k = 0; k < rows[0].size() && k < rows[1].size(); ++k) {
    FileDiff file;
    file.row = rows[0][k].read.row;
    for (int s = 0; s < kSides; ++s) file.cut[s] = std::move(rows[s][k]);
    CompareWritten(&file);
    // Compared: the bytes are not kept with the report.
    for (CutRowReport& cut : file.cut) std::vector<unsigned char>().swap(cut.read.bytes);
    files.push_back(std::move(file));
  }
  return files;
}
