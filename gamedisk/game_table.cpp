#include "gamedisk/game_table.h"

#include "gamedisk/recognition.h"

namespace {

// Each file starts at a sector of 256 bytes (size code 1), 16 sectors to a
// track side, and runs on across sides.
constexpr SectorLayout kLayout = {1, 16, 1};

constexpr unsigned char kDiskASignature[] = {0x3E, 0x03, 0xD3, 0xE6};

// ASCII up to the blank after "PC-8801", then JIS X 0201 half-width katakana.
// Compared without a terminating NUL.
constexpr char kDiskBBannerText[] =
    "*** [VERDANT LANTERNS] PC-8801 "
    "\xca\x20\xba\xc9\x20\xc3\xde\xa8\xbd\xb8\xc3\xde\xca\x20\xb7\xc4\xde\xb3"
    "\x20\xc3\xde\xb7\xcf\xbe\xdd\xa1\x20\x20\xb1\xbc\xb6\xd7\xbd\xde\xa1\x20"
    "\x2a\x2a\x2a\x2a";
constexpr int kDiskBBannerLength = sizeof kDiskBBannerText - 1;
static_assert(kDiskBBannerLength == 71, "banner is 71 bytes");

DiskFiles Recognised(const char* name, const unsigned char* bytes, int length) {
  DiskFiles disk;
  disk.name = name;
  disk.recognisable = true;
  disk.match.at = kIdSector;
  disk.match.sizeCode = kIdSizeCode;
  disk.match.bytes.assign(bytes, bytes + length);
  disk.layout = kLayout;
  return disk;
}

FileTable MakeGameTable() {
  FileTable table;
  table.game = "the game's disks";
  DiskFiles diskA = Recognised("Disk A", kDiskASignature, sizeof kDiskASignature);
  diskA.files = {
      FileFrom("PROG1", 0, 2, 0x3700, kLayout),   FileFrom("PROG2", 67, 5, 0x3000, kLayout),
      FileFrom("NORMAL", 3, 9, 0x3000, kLayout),  FileFrom("SASURAI", 42, 1, 0x3000, kLayout),
      FileFrom("POCO", 70, 5, 0x8800, kLayout),
  };
  table.disks.push_back(std::move(diskA));
  table.disks.push_back(Recognised(
      "Disk B", reinterpret_cast<const unsigned char*>(kDiskBBannerText), kDiskBBannerLength));
  return table;
}

}  // namespace

const FileTable& GameTable() {
  static const FileTable table = MakeGameTable();
  return table;
}

const DiskFiles& GameDiskA() { return GameTable().disks[0]; }
