/*
 * Builds the line and the JSON object that describe one file of a disk, both taking the start
 * address from file.Start().
 */
#include "report/file_listing.h"

#include "diskfiles/sector_address.h"
#include "report/text.h"

std::string FileCountText(std::size_t count) {
  return count == 0 ? std::string("no files")
                    : count == 1 ? std::string("1 file") : std::to_string(count) + " files";
}

// Measured on the escaped name, because an escaped byte can take more than one column.
int ShownNameWidth(const std::string& name) { return static_cast<int>(EscapeBytes(name).size()); }

std::string FileLineText(const DiskFile& file, int sectors, int nameWidth,
                         const std::string& words) {
  // nameWidth is a minimum: a longer name is not cut but pushes the rest right.
  return Format("%-*s %8d bytes from %s, %d sectors: ", nameWidth, EscapeBytes(file.name).c_str(),
                file.size, SectorAddressText(file.Start()).c_str(), sectors) +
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
