#include "report/file_listing.h"

#include <algorithm>

#include "diskfiles/sector_address.h"
#include "report/text.h"

std::string FileCountText(std::size_t count) {
  return count == 0 ? std::string("no files")
                    : count == 1 ? std::string("1 file") : std::to_string(count) + " files";
}

namespace {

// Characters of a shown name, which is UTF-8: its bytes but the continuation
// bytes, so that a half-width katakana or the yen sign of a host name takes
// one column, as it does on a terminal.
int Columns(const std::string& shown) {
  int columns = 0;
  for (const char c : shown) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

}  // namespace

int ShownNameWidth(const std::string& name) { return Columns(EscapeBytes(name)); }

std::string FileLineText(const DiskFile& file, int sectors, int nameWidth,
                         const std::string& words) {
  const std::string shown = EscapeBytes(file.name);
  const int pad = std::max(0, nameWidth - Columns(shown));
  return shown + std::string(static_cast<std::size_t>(pad), ' ') +
         Format(" %8d bytes from %s, %d sectors: ", file.size,
                SectorAddressText(file.Start()).c_str(), sectors) +
         words;
}

Json FileLineJson(const DiskFile& file, int sectors) {
  const SectorAddress at = file.Start();
  Json out;
  out["name"] = file.name;
  out["size"] = file.size;
  out["track"] = at.track;
  out["c"] = at.c;
  out["h"] = at.h;
  out["sector"] = at.r;
  out["sectors"] = sectors;
  return out;
}
