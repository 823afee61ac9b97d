// Writes the images the page's browser tests open, into DIR:
//   marked.d88  a Disk A whose PROG2 holds a data CRC error and a deleted
//               sector, whose NORMAL stops at a short sector, whose POCO
//               stops at a missing one and whose SASURAI at a missing
//               track, then a Disk B
//   two-a.d88   two Disk A of different bytes (the page offers a choice)
//   no-prog2.d88  a Disk A without PROG2's first sector: d88cut writes no
//               PROG2
//   65-disks.d88  a Disk A and 64 disks more of one record each: the
//               directory goes on past the 64 disks that are read
//   merging.d88  64 disks whose tracks' walks all merge into one run of
//               1,000 records: a search past the run's budget searches
//               tracks only in part, and says which
//   junk.bin    bytes that are no D88 image
//   text.d88    a Disk A whose track 0 R 1 starts with katakana and a
//               Shift_JIS text, and whose PROG2 holds "ACROSS-SECTORS"
//               across its 12th and 13th sectors
//   second.d88  the second game's image (tests/support/second_game.h), and
//   second.toml its table; bad.toml a table refused for a file named "../x"
//   second-twice.d88  two disks of the second game, to choose between
//   make-page-images DIR

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tests/support/hostile_images.h"
#include "tests/support/image_builder.h"
#include "tests/support/second_game.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argc > 0 ? argv[0] : "make-page-images");
    return 2;
  }
  using namespace d88test;
  try {
    const std::string dir = argv[1];
    Disk marked = MakeDiskA(1);
    FindRecord(marked, 68, 3)->status = 0xB0;
    FindRecord(marked, 68, 4)->deleted = 0x10;
    FindRecord(marked, 4, 3)->data.resize(100);
    RemoveRecord(marked, 72, 6);
    marked.tracks.erase(43);
    WriteFile(dir + "/marked.d88", BuildImage({marked, MakeDiskB(2)}));
    WriteFile(dir + "/two-a.d88", BuildImage({MakeDiskA(1), MakeDiskA(3)}));
    Disk noProg2 = MakeDiskA(4);
    RemoveRecord(noProg2, 67, 5);
    WriteFile(dir + "/no-prog2.d88", BuildImage({noProg2}));
    std::vector<Disk> many{MakeDiskA(5)};
    for (int i = 0; i < 64; ++i) many.push_back(MakeTinyDisk(6 + i, DiskBBanner()));
    WriteFile(dir + "/65-disks.d88", BuildImage(many));
    Disk text = MakeDiskA(7);
    PutData(text, 0, 1, 0, "TEXT \xB6\xC0\xB6\xC5 \x8A\xBF\x8E\x9A");
    PutData(text, 67, 16, 250, "ACROSS");
    PutData(text, 68, 1, 0, "-SECTORS");
    WriteFile(dir + "/text.d88", BuildImage({text}));
    WriteFile(dir + "/merging.d88", MakeMergingWalksImage(1000, 0));
    WriteFile(dir + "/second.d88", SecondGameImage(MakeSecondGameDisk()));
    WriteText(dir + "/second.toml", SecondGameTable());
    WriteFile(dir + "/second-twice.d88",
              BuildImage({MakeSecondGameDisk(), MakeSecondGameDisk(22)}));
    WriteText(dir + "/bad.toml", EscapingTable());
    const std::string junk = "This is a text file, not a floppy-disk image.\n";
    WriteFile(dir + "/junk.bin", Bytes(junk.begin(), junk.end()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-page-images: %s\n", e.what());
    return 1;
  }
  return 0;
}
