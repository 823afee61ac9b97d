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
//   n88.d88     two N88-BASIC disks: a 2D one ("USER1") of files of each
//               type, one fragmented out of order, one named in katakana,
//               one whose name needs %XX, a deleted entry and LOOP.BIN,
//               whose chain loops; a 2HD one ("USER2") of three files whose
//               third FAT copy differs; and
//   n88.json    what the builder placed: by disk, each whole file's host
//               name and bytes, and the names of those not whole
//   make-page-images DIR

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/hostile_images.h"
#include "tests/support/image_builder.h"
#include "tests/support/n88_crafted_disks.h"
#include "tests/support/n88_disk_builder.h"
#include "tests/support/second_game.h"

namespace {

using namespace d88test;

// `size` bytes, each sector's of a pattern of its own.
Bytes Content(int seed, std::size_t size) {
  Bytes out;
  for (int r = 0; out.size() < size; ++r) {
    const Bytes sector = SectorPattern(seed, 0, r + 1, kSectorSize);
    out.insert(out.end(), sector.begin(), sector.end());
  }
  out.resize(size);
  return out;
}

nlohmann::json Placed(const std::string& host, const N88PlacedFile& file) {
  return {{"name", host}, {"bytes", file.bytes}};
}

// The two N88-BASIC disks of n88.d88, and what they hold into *placed.
std::vector<Disk> N88Disks(nlohmann::json* placed) {
  N88DiskBuilder user(N88Media::k2D, 31);
  nlohmann::json whole = nlohmann::json::array();
  whole.push_back(Placed("GAME.BAS", user.AddFile(N88Name("GAME", "BAS"), 0x80, Content(1, 5000),
                                                  {40, 12, 41})));
  whole.push_back(Placed("LOADER", user.AddFile(N88Name("LOADER", ""), 0x01, Content(2, 3000),
                                                {90, 5})));
  whole.push_back(Placed("README.TXT", user.AddAsciiFile(N88Name("README", "TXT"),
                                                         "10 PRINT \"USER1\"\r\n20 END\r\n", {7})));
  // "ｹﾞｰﾑ", written in UTF-8 for its host name.
  const Bytes katakana{0xB9, 0xDE, 0xB0, 0xD1, ' ', ' ', 'D', 'A', 'T'};
  whole.push_back(Placed("\xEF\xBD\xB9\xEF\xBE\x9E\xEF\xBD\xB0\xEF\xBE\x91.DAT",
                         user.AddFile(katakana, 0x11, Content(3, 700), {100})));
  whole.push_back(Placed("A%2FB.BIN", user.AddFile(N88Name("A/B", "BIN"), 0x01, Content(4, 256), {101})));
  user.AddDeletedEntry(N88Name("OLD", "BAS"), 102);
  user.AddFile(N88Name("LOOP", "BIN"), 0x01, Content(5, 4500), {120, 121, 122});
  for (int copy = 0; copy < 3; ++copy) user.Fat(copy)[122] = 121;
  Disk first = user.Build(true, 5);
  first.name = {'U', 'S', 'E', 'R', '1'};

  const N88CraftedDisk copies = CraftN88Disk(N88Media::k2HD, N88Craft::kFatCopiesDiffer);
  Disk second = copies.disk;
  second.name = {'U', 'S', 'E', 'R', '2'};
  nlohmann::json three = nlohmann::json::array();
  const char* names[] = {"A.BIN", "B.BAS", "C.TXT"};
  for (std::size_t i = 0; i < 3; ++i) three.push_back(Placed(names[i], copies.files[i]));
  *placed = {{"disks",
              {{{"index", 0}, {"whole", whole}, {"broken", {"LOOP.BIN"}}},
               {{"index", 1}, {"whole", three}, {"broken", nlohmann::json::array()}}}}};
  return {first, second};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argc > 0 ? argv[0] : "make-page-images");
    return 2;
  }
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
    nlohmann::json placed;
    WriteFile(dir + "/n88.d88", BuildImage(N88Disks(&placed)));
    WriteText(dir + "/n88.json", placed.dump());
    const std::string junk = "This is a text file, not a floppy-disk image.\n";
    WriteFile(dir + "/junk.bin", Bytes(junk.begin(), junk.end()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-page-images: %s\n", e.what());
    return 1;
  }
  return 0;
}
