// libFuzzer target for the table reader: any bytes as a table file. Checks
// that a table read holds only what format 1 allows (every disk recognised
// by bytes within its sector, sector ranges and size codes in bounds, files
// of plain names once each per disk, of 1 byte to 64 MiB, starting inside
// their first sector on a track 0-163 and a sector of the range), and that a
// refusal is one line naming the file, a line and a column.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "diskfiles/plain_name.h"
#include "fuzz/fuzz_check.h"
#include "tablefile/table_file.h"

namespace {

void CheckLayout(const SectorLayout& layout) {
  FUZZ_CHECK(layout.first >= 0 && layout.first <= layout.last && layout.last <= 255);
  FUZZ_CHECK(layout.sizeCode >= 0 && layout.sizeCode <= 7);
}

void CheckRead(const FileTable& table) {
  FUZZ_CHECK(!table.disks.empty());
  for (const DiskFiles& disk : table.disks) {
    FUZZ_CHECK(!disk.name.empty() && disk.recognisable);
    CheckLayout(disk.layout);
    const DiskMatch& match = disk.match;
    FUZZ_CHECK(match.sizeCode == disk.layout.sizeCode && !match.bytes.empty());
    FUZZ_CHECK(match.offset >= 0 &&
               match.offset + static_cast<std::int64_t>(match.bytes.size()) <= match.SectorBytes());
    FUZZ_CHECK(match.at.track >= 0 && match.at.track <= 163);
    std::set<std::string> names;
    for (const DiskFile& file : disk.files) {
      FUZZ_CHECK(WhyNotPlainName(file.name).empty());
      FUZZ_CHECK(names.insert(file.name).second);
      FUZZ_CHECK(file.size >= 1 && file.size <= kLargestTableFile);
      FUZZ_CHECK(file.offset >= 0 && file.offset < file.layout.SectorBytes());
      FUZZ_CHECK(file.runs.size() == 1);
      const SectorAddress at = file.Start();
      FUZZ_CHECK(at.track >= 0 && at.track <= 163 && at.c == at.track >> 1 && at.h == (at.track & 1));
      FUZZ_CHECK(at.r >= file.layout.first && at.r <= file.layout.last);
      const std::int64_t bytes = static_cast<std::int64_t>(file.offset) + file.size;
      FUZZ_CHECK(static_cast<std::int64_t>(file.SectorCount()) * file.layout.SectorBytes() >= bytes);
      FUZZ_CHECK(file.sha1.empty() || file.sha1.size() == 40);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  FileTable table;
  std::string problem;
  if (ReadTableText(text, "fuzz.toml", &table, &problem)) {
    CheckRead(table);
    return 0;
  }
  FUZZ_CHECK(problem.rfind("fuzz.toml:", 0) == 0);
  FUZZ_CHECK(problem.find('\n') == std::string::npos);
  FUZZ_CHECK(table.disks.empty());
  return 0;
}
