#ifndef TESTS_SUPPORT_SECOND_GAME_H_
#define TESTS_SUPPORT_SECOND_GAME_H_

// A second game, which only a table can describe: 512-byte sectors R 1 to 9
// (size code 2), recognised by "SECOND" at byte 16 of track 0 R 1, with a
// file that starts inside a sector and runs across tracks. Its disk stands
// second in the image, after a disk of no game, and before a Disk A that its
// table does not know.

#include <string>
#include <vector>

#include "tests/support/image_builder.h"
#include "tests/support/test_support.h"

namespace d88test {

constexpr int kSecondSectorBytes = 512;

// Its files, written out here rather than taken from the tools.
struct SecondFile {
  const char* name;
  int track;
  int r;
  int offset;
  int size;
  int sectors;
};
inline const SecondFile kSecondFiles[] = {
    {"START.BIN", 0, 2, 0, 1024, 2},
    // 412 bytes of track 2 R 8, R 9, track 3 R 1 and R 2, 52 bytes of R 3.
    {"MAP.DAT", 2, 8, 100, 2000, 5},
    {"TEXT.TXT", 5, 4, 0, 700, 2},
};

inline Disk MakeSecondGameDisk(int seed = 21) {
  Disk disk = MakeShapedDisk(seed, 10, 1, 9, 2);
  PutData(disk, 0, 1, 16, "SECOND");
  return disk;
}

// The image: a disk of no game, the second game's disk, a Disk A.
inline Bytes SecondGameImage(const Disk& disk) {
  return BuildImage({MakeFormattedDisk(9, 4), disk, MakeDiskA(3)});
}

// The file's bytes as the builder laid them out.
inline Bytes SecondGameFile(const Disk& disk, const SecondFile& file) {
  Bytes all;
  int track = file.track;
  int r = file.r;
  for (int k = 0; k < file.sectors; ++k) {
    const SectorRecord* record = FindRecord(const_cast<Disk&>(disk), track, r);
    all.insert(all.end(), record->data.begin(), record->data.end());
    if (++r > 9) {
      r = 1;
      ++track;
    }
  }
  return Bytes(all.begin() + file.offset, all.begin() + file.offset + file.size);
}

// Its table, with `sha1` as TEXT.TXT's digest (none when empty).
inline std::string SecondGameTable(const std::string& sha1 = "") {
  std::string text =
      "format = 1\n"
      "game = \"Second game\"\n"
      "sectors = { first = 1, last = 9, n = 2 }\n"
      "\n"
      "[[disk]]\n"
      "name = \"Data disk\"\n"
      "match = { track = 0, sector = 1, offset = 16, bytes = \"53 45 43 4f 4e 44\" }\n";
  for (const SecondFile& file : kSecondFiles) {
    text += "\n[[disk.file]]\nname = \"" + std::string(file.name) + "\"\ntrack = " +
            std::to_string(file.track) + "\nsector = " + std::to_string(file.r) +
            "\nsize = " + std::to_string(file.size) + "\n";
    if (file.offset != 0) text += "offset = " + std::to_string(file.offset) + "\n";
    if (std::string(file.name) == "TEXT.TXT" && !sha1.empty()) text += "sha1 = \"" + sha1 + "\"\n";
  }
  return text;
}

inline void WriteText(const std::string& path, const std::string& text) {
  WriteFile(path, Bytes(text.begin(), text.end()));
}

// A table refused at its line 8: a file named "../x".
inline std::string EscapingTable() {
  return "format = 1\ngame = \"g\"\nsectors = { first = 1, last = 9, n = 2 }\n[[disk]]\n"
         "name = \"Data disk\"\nmatch = { track = 0, sector = 1, offset = 16, bytes = \"5345\" }\n"
         "[[disk.file]]\nname = \"../x\"\ntrack = 0\nsector = 2\nsize = 10\n";
}
inline const char kEscapingTableRefusal[] =
    "table.toml:8:8: file name \"../x\" is not one plain file name on every system: it holds "
    "\"/\"";

}  // namespace d88test

#endif  // TESTS_SUPPORT_SECOND_GAME_H_
