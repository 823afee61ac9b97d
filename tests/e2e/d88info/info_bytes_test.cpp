// The built d88info's --dump and --find: hexdumps of sectors, tracks and cut
// files, the places of a text, their JSON, and their usage errors.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/d88info/info_e2e_support.h"
#include "tests/support/hostile_images.h"

namespace d88test {
namespace {

// A Disk A with a second record of PROG2's track 68 R 2, a short track 4 R 7
// (NORMAL stops there), and texts: outside every file (track 20 R 1), in the
// 8-bit set in PROG1, in Shift_JIS in SASURAI, and one that PROG2 runs
// across from track 67 R 16 into track 68 R 1.
Disk TextDisk() {
  Disk disk = MakeDiskA(1);
  // The copy lands straight after the original, so track 68 holds 17 records and R 2 is found at
  // records 2 and 3. PROG2 passes through this track, so its cut also has to pick between the two.
  DuplicateRecord(disk, 68, 2, 9);
  // The record keeps N 1, which promises 256 bytes, but now holds 100, so a cut of NORMAL has to
  // stop here.
  FindRecord(disk, 4, 7)->data.resize(100);
  // The literal is split because a hex escape would otherwise swallow the digit 0 that follows it.
  // The lengths are chosen too: 8 + 4 + 1 + 2 bytes put that 0 in the 16th place, so the first
  // dump row ends on a whole character and the second starts with 123456.
  PutData(disk, 20, 1, 0, "OUTSIDE \xB6\xC0\xB6\xC5 \x82\xA0" "0123456\x8A\xBF\x8E\x9A");
  PutData(disk, 1, 3, 0x20, "\xCA\xDE\xB2\xDD\xC0\xDE\xB0");        // ﾊﾞｲﾝﾀﾞｰ in PROG1
  PutData(disk, 43, 16, 0x80, "\x90\x5E\x8E\xC0\x82\xCC\x8C\xAE");  // 真実の鍵 in SASURAI
  // Offset 250 leaves room for exactly six bytes, so ACROSS fills the sector to its end and the
  // text goes on at offset 0 of the next one.
  PutData(disk, 67, 16, 250, "ACROSS");                             // PROG2's 12th sector
  PutData(disk, 68, 1, 0, "-SECTORS");
  return disk;
}

// Writes count bytes as two-digit lower-case hex with single spaces between them and none at the
// ends, as a dump row shows them; 16 bytes give 47 characters. The range must lie inside bytes.
std::string Hex(const Bytes& bytes, std::size_t from, std::size_t count) {
  std::string hex;
  char digits[4];
  for (std::size_t i = from; i < from + count; ++i) {
    std::snprintf(digits, sizeof digits, i == from ? "%02x" : " %02x", bytes[i]);
    hex += digits;
  }
  return hex;
}

// Splits at each newline and drops it. Blank lines stay in the result as empty strings, and an
// empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The block's heading lines, and its dump lines counted.
struct BlockShape {
  std::vector<std::string> headings;
  std::size_t dumpLines = 0;
};
BlockShape Shape(const std::string& out) {
  BlockShape shape;
  for (const std::string& line : Lines(out)) {
    if (line.empty()) continue;
    // A dump row is told by its start: four hex digits of offset and two spaces, as in "0010  ". A
    // heading fails this early, since in "disk" the second letter is already no hex digit.
    if (line.size() > 6 && line.find_first_not_of("0123456789abcdef") == 4 &&
        line.compare(4, 2, "  ") == 0) {
      ++shape.dumpLines;
    } else {
      shape.headings.push_back(line);
    }
  }
  return shape;
}

TEST(InfoDump, HeadsEachBlockWithWhatItIsAndDumpsItsBytes) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> headings;
    std::size_t dumpLines;
  };
  const Case cases[] = {
      {{"--dump", "0:3"}, 0,
       {"disk 0 track 0 R 3 (C 0 H 0) N 1, record 3 of 16: 256 bytes, normal (0x00)"}, 16},
      {{"--dump", "0:0:3"}, 0,
       {"disk 0 track 0 R 3 (C 0 H 0) N 1, record 3 of 16: 256 bytes, normal (0x00)"}, 16},
      {{"--dump", "68:2"}, 0,
       {"disk 0 track 68 R 2 (C 34 H 0) N 1, record 2 of 17 (1st of 2, the one read): 256 "
        "bytes, normal (0x00)",
        "disk 0 track 68 R 2 (C 34 H 0) N 1, record 3 of 17 (2nd of 2, never read): 256 "
        "bytes, normal (0x00)"},
       32},
      {{"--dump", "4:7"}, 0,
       {"disk 0 track 4 R 7 (C 2 H 0) N 1, record 7 of 16: 100 bytes, normal (0x00), short "
        "of the 256 bytes N 1 gives"},
       7},
      {{"--dump", "79"}, 0, std::vector<std::string>(16), 256},
      {{"--dump", "*:16"}, 0, std::vector<std::string>(80), 80 * 16},
      {{"--dump", "PROG2"}, 0,
       {"disk 0 PROG2: 12288 bytes as d88cut cuts it, from track 67 R 5 (C 33 H 1)"}, 768},
      {{"--dump", "0:NORMAL"}, 0,
       {"disk 0 NORMAL: 3584 of 12288 bytes as d88cut cuts it, from track 3 R 9 (C 1 H 1); "
        "stops at track 4 R 7 (C 2 H 0): holds 100 of 256 bytes"},
       224},
      // What is not there is said in its place, and the rest is still shown.
      {{"--dump", "99", "--dump", "0:3"}, 1,
       {"disk 0 track 99: not in the disk's track table",
        "disk 0 track 0 R 3 (C 0 H 0) N 1, record 3 of 16: 256 bytes, normal (0x00)"},
       16},
      {{"--dump", "20:99"}, 1, {"disk 0 track 20: no record carries R 99"}, 0},
      {{"--dump", "1:0:3"}, 1, {"no disk 1: the image holds disk 0 only"}, 0},
      // The last track, R and disk a WHAT can name are looked for, not refused.
      {{"--dump", "163"}, 1, {"disk 0 track 163: not in the disk's track table"}, 0},
      {{"--dump", "0:255"}, 1, {"disk 0 track 0: no record carries R 255"}, 0},
      {{"--dump", "63:0:1"}, 1, {"no disk 63: the image holds disk 0 only"}, 0},
      {{"--disk", "1", "--dump", "POCO"}, 1, {"no disk 1: the image holds disk 0 only"}, 0},
  };
  TempDir dir;
  const Bytes image = BuildDisk(TextDisk());
  for (const Case& c : cases) {
    const std::string what = c.args[c.args.size() - 1];
    const RunResult r = RunInfo(dir, image, c.args);
    EXPECT_EQ(r.status, c.status) << what;
    EXPECT_EQ(r.err, "") << what;
    const BlockShape shape = Shape(r.out);
    if (!c.headings.empty() && c.headings[0].empty()) {
      EXPECT_EQ(shape.headings.size(), c.headings.size()) << what;
    } else {
      EXPECT_EQ(shape.headings, c.headings) << what;
    }
    EXPECT_EQ(shape.dumpLines, c.dumpLines) << what;
  }
}

// A file d88cut writes nothing for is said so, status 1, never an empty
// block; the files it writes are dumped beside it.
TEST(InfoDump, FileWrittenAsNothingIsSaid) {
  TempDir dir;
  const RunResult r = RunInfo(dir, BuildDisk(DamagedDiskA()), {"--dump", "POCO", "--dump", "PROG2"});
  EXPECT_EQ(r.status, 1);
  const BlockShape shape = Shape(r.out);
  EXPECT_EQ(shape.headings,
            (std::vector<std::string>{
                "disk 0 POCO: d88cut writes no file; stops at track 70 R 5 (C 35 H 0): not found",
                "disk 0 PROG2: 3584 of 12288 bytes as d88cut cuts it, from track 67 R 5 (C 33 H "
                "1); stops at track 68 R 3 (C 34 H 0): not found"}));
  EXPECT_EQ(shape.dumpLines, 3584u / 16);
}

// A record reached again, through another disk whose tracks start at the
// same records or a second --dump, is named where it was shown, not dumped
// again; the records of another track are dumped.
TEST(InfoDump, ShowsEachRecordOnceInARun) {
  TempDir dir;
  const Bytes image = MakeSharedTracksImage(MakeDiskA(1));
  const RunResult r =
      RunInfo(dir, image, {"--dump", "0:0:3", "--dump", "2:0:*", "--dump", "0:0:*"});
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> same;
  const BlockShape shape = Shape(r.out);
  for (const std::string& heading : shape.headings) {
    if (heading.find("the same") != std::string::npos) same.push_back(heading);
  }
  EXPECT_EQ(shape.headings.size(), 16u + same.size());
  EXPECT_EQ(shape.dumpLines, 16u * 16);
  EXPECT_EQ(same, (std::vector<std::string>{
                      "disk 2 track 0 R 3 (C 0 H 0) N 1, record 3 of 16: the same record as "
                      "disk 0 track 0 R 3, shown above",
                      "disk 0 track 0 records 1 to 2 of 16: the same records as disk 2 track 0 "
                      "record 1 (R 1) and those after it, shown above",
                      "disk 0 track 0 R 3 (C 0 H 0) N 1, record 3 of 16: the same record as "
                      "track 0 R 3, shown above",
                      "disk 0 track 0 records 4 to 16 of 16: the same records as disk 2 track 0 "
                      "record 4 (R 4) and those after it, shown above"}));

  const RunResult json = RunInfo(dir, image, {"--json", "--dump", "0:0:3", "--dump", "2:0:3"});
  EXPECT_EQ(json.status, 0);
  const auto again = nlohmann::json::parse(json.out)["dumps"][1]["blocks"][0];
  EXPECT_EQ(again["kind"], "same");
  EXPECT_EQ(again["record"], 2);
  EXPECT_EQ(again["same_as"], (nlohmann::json{{"disk", 0}, {"track", 0}, {"record", 2}}));
  EXPECT_TRUE(again["lines"].empty());
}

// The bytes of a dump are the record's, at its place in the image; the text
// column reads them in the set asked for.
TEST(InfoDump, ShowsTheRecordsBytesInEitherTextSet) {
  TempDir dir;
  const Disk disk = TextDisk();
  const Bytes image = BuildDisk(disk);
  // The first stored record of track 20 is R 1, the one that the dump of 20:1 shows.
  const Bytes& data = disk.tracks.at(20).records[0].data;
  const std::string pad(2, ' ');
  // Each pair holds the value for --text and the text column expected in the first two rows. The
  // same bytes 82 A0 read as two dots in the 8-bit set and as one character in Shift_JIS.
  for (const auto& c : {std::make_pair("8bit", std::vector<std::string>{
                                                   "OUTSIDE ｶﾀｶﾅ ..0", "123456.ｿ..", ""}),
                        std::make_pair("sjis", std::vector<std::string>{
                                                   "OUTSIDE ｶﾀｶﾅ あ0", "123456漢字", ""})}) {
    const RunResult r = RunInfo(dir, image, {"--text", c.first, "--dump", "20:1"});
    const std::vector<std::string> lines = Lines(r.out);
    // Row 0 is the heading, so the dump starts at lines[1]. The check has to stop the test,
    // because the lines below are indexed directly.
    ASSERT_GE(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[1], "0000  " + Hex(data, 0, 16) + pad + c.second[0]) << c.first;
    // The written text ends 10 bytes into this row and the sector's own data follows, so the
    // comparison stops there: 6 characters of offset, 47 of hex, 2 of padding, then the text's
    // length in UTF-8 bytes.
    EXPECT_EQ(lines[2].substr(0, 6 + 47 + 2 + c.second[1].size()),
              "0010  " + Hex(data, 16, 16) + pad + c.second[1])
        << c.first;
  }
}

TEST(InfoFind, ListsEveryPlaceWithItsFile) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"OUTSIDE",
       {"find \"OUTSIDE\" as Shift_JIS and 8-bit set 4f555453494445:",
        "  disk 0 track 20 R 1 (C 10 H 0) record 1, +0x0000",
        "  1 place"}},
      {"ﾊﾞｲﾝﾀﾞｰ",
       {"find \"ﾊﾞｲﾝﾀﾞｰ\" as Shift_JIS and 8-bit set cadeb2ddc0deb0:",
        "  disk 0 track 1 R 3 (C 0 H 1) record 3, +0x0020: PROG1 +0x1120",
        "  1 place"}},
      // Full-width: searched in Shift_JIS and, as the 8-bit set writes it,
      // in half-width bytes.
      {"バインダー",
       {"find \"バインダー\" as Shift_JIS 836f83438393835f815b or 8-bit set cadeb2ddc0deb0:",
        "  disk 0 track 1 R 3 (C 0 H 1) record 3, +0x0020: PROG1 +0x1120 (8-bit set)",
        "  1 place"}},
      {"真実の鍵",
       {"find \"真実の鍵\" as Shift_JIS 905e8ec082cc8cae:",
        "  disk 0 track 43 R 16 (C 21 H 1) record 16, +0x0080: SASURAI +0x1f80",
        "  1 place"}},
      {"hex:4143524f5353",
       {"find \"hex:4143524f5353\" as hex 4143524f5353:",
        "  disk 0 track 67 R 16 (C 33 H 1) record 16, +0x00fa: PROG2 +0x0bfa",
        "  1 place"}},
      {"ACROSS-SECTORS",
       {"find \"ACROSS-SECTORS\" as Shift_JIS and 8-bit set 4143524f53532d534543544f5253:",
        "  disk 0 track 67 R 16 (C 33 H 1) record 16, +0x00fa: PROG2 +0x0bfa, runs on into "
        "the next sector",
        "  1 place"}},
      {"NOT-ON-THE-DISK",
       {"find \"NOT-ON-THE-DISK\" as Shift_JIS and 8-bit set 4e4f542d4f4e2d5448452d4449534b:",
        "  no place"}},
  };
  TempDir dir;
  const Bytes image = BuildDisk(TextDisk());
  for (const Case& c : cases) {
    const RunResult r = RunInfo(dir, image, {"--find", c.text});
    EXPECT_EQ(r.status, 0) << c.text;
    EXPECT_EQ(Lines(r.out), c.lines) << c.text;
  }
}

// A dump cut short inside its last track: that track's walk ends at the end
// of the file, every record of it searched, and no listing is said to stop.
TEST(InfoFind, TrackCutShortByTheFilesEndIsSearchedWhole) {
  TempDir dir;
  Disk a = MakeDiskA(1);
  PutData(a, 79, 9, 0, "LAST-TRACK");
  Bytes image = BuildImage({MakeDiskB(2), a});
  image.resize(image.size() - 3 * (kRecordHeaderSize + kSectorSize) - 100);
  const RunResult r = RunInfo(dir, image, {"--find", "LAST-TRACK"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Lines(r.out),
            (std::vector<std::string>{
                "find \"LAST-TRACK\" as Shift_JIS and 8-bit set 4c4153542d545241434b:",
                "  disk 1 track 79 R 9 (C 39 H 1) record 9, +0x0000", "  1 place"}));
}

// A disk the image does not hold is said so, never searched as "no place":
// the first number past the last as well as one further on.
TEST(InfoFind, DiskPastTheLastIsSaid) {
  TempDir dir;
  const Bytes image = BuildImage({TextDisk(), MakeDiskB(2)});
  for (const char* disk : {"2", "3"}) {
    const std::string no = std::string("no disk ") + disk + ": the image holds disks 0 to 1";
    const RunResult r = RunInfo(dir, image, {"--find", "OUTSIDE", "--disk", disk});
    EXPECT_EQ(r.status, 1) << disk;
    EXPECT_EQ(Lines(r.out),
              std::vector<std::string>{
                  "find \"OUTSIDE\" as Shift_JIS and 8-bit set 4f555453494445: " + no})
        << disk;
    const RunResult json = RunInfo(dir, image, {"--json", "--find", "OUTSIDE", "--disk", disk});
    EXPECT_EQ(json.status, 1) << disk;
    const auto doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc["finds"][0]["missing"], no) << disk;
    EXPECT_EQ(doc["finds"][0]["places"].size(), 0u) << disk;
  }
}

// The JSON document holds the same: each line's bytes are the image's, and
// each place points at its bytes in the image.
TEST(InfoBytesJson, LinesAndPlacesHoldTheImagesBytes) {
  TempDir dir;
  const Disk disk = TextDisk();
  const Bytes image = BuildDisk(disk);
  const RunResult r = RunInfo(dir, image,
                              {"--json", "--text", "sjis", "--dump", "68:2", "--dump", "PROG2",
                               "--dump", "99", "--find", "ACROSS-SECTORS", "--find", "真実の鍵"});
  // Track 99 alone turns the status to 1; the other four requests are still answered in the same
  // document.
  EXPECT_EQ(r.status, 1);
  const auto doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["text_set"], "sjis");
  const auto& dumps = doc["dumps"];
  // The document is const, and indexing a const array past its end is undefined, so the sizes are
  // asserted before elements are used.
  ASSERT_EQ(dumps.size(), 3u);
  // Joins the hex of a block's lines into one string, so a whole block can be compared with hexOf
  // whatever its length.
  const auto joined = [](const nlohmann::json& block) {
    std::string hex;
    for (const auto& line : block["lines"]) hex += line["hex"].get<std::string>();
    return hex;
  };
  const auto hexOf = [](const Bytes& bytes, std::size_t from, std::size_t count) {
    std::string hex;
    char digits[3];
    for (std::size_t i = from; i < from + count; ++i) {
      std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
      hex += digits;
    }
    return hex;
  };
  ASSERT_EQ(dumps[0]["blocks"].size(), 2u);
  for (const auto& block : dumps[0]["blocks"]) {
    EXPECT_EQ(block["kind"], "record");
    // Each of the two R 2 records is checked against the image at its own data_offset, so a block
    // that showed the other record's bytes would not match.
    EXPECT_EQ(joined(block), hexOf(image, block["data_offset"].get<std::size_t>(), 256));
  }
  // The JSON counts records from 0: this is the one that the text heading calls record 3 of 17.
  EXPECT_EQ(dumps[0]["blocks"][1]["record"], 2);
  // PROG2's 48 sectors, read from the disk model independently of d88info.
  const Bytes prog2 = ReadBack(disk, 67, 5, 48);
  EXPECT_EQ(joined(dumps[1]["blocks"][0]), hexOf(prog2, 0, prog2.size()));
  EXPECT_EQ(dumps[1]["blocks"][0]["lines"][1]["offset"], 16);
  EXPECT_EQ(dumps[2]["missing"], "disk 0 track 99: not in the disk's track table");
  EXPECT_TRUE(dumps[2]["blocks"].empty());

  const auto& finds = doc["finds"];
  ASSERT_EQ(finds.size(), 2u);
  const auto& across = finds[0]["places"];
  ASSERT_EQ(across.size(), 1u);
  EXPECT_EQ(across[0]["track"], 67);
  EXPECT_EQ(across[0]["r"], 16);
  // Counted from 0, so R 16 is record 15 here, while the text listing says record 16.
  EXPECT_EQ(across[0]["record"], 15);
  EXPECT_EQ(across[0]["offset"], 250);
  EXPECT_EQ(across[0]["file"], "PROG2");
  // Eleven whole sectors of PROG2 come before this one: 11 * 256 + 250 = 3066, or 0x0bfa in the
  // text listing.
  EXPECT_EQ(across[0]["file_offset"], 3066);
  EXPECT_EQ(across[0]["crosses"], true);
  // Just ACROSS is compared, since the rest of the text belongs to the next sector and does not
  // follow directly in the image.
  EXPECT_EQ(hexOf(image, across[0]["image_offset"].get<std::size_t>(), 6), "4143524f5353");
  EXPECT_EQ(finds[1]["forms"][0]["hex"], "905e8ec082cc8cae");
  EXPECT_EQ(finds[1]["places"][0]["file"], "SASURAI");
}

TEST(InfoBytes, WrongWhatOrTextIsAUsageError) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  const std::string dumpTakes =
      "--dump takes [DISK:]TRACK:R, [DISK:]TRACK or [DISK:]NAME of a cut file, not: ";
  const Case cases[] = {
      {{"--dump", "PROG3"},
       "--dump PROG3: no such file in the table; its files are PROG1, PROG2, NORMAL, SASURAI, "
       "POCO"},
      {{"--dump", "164"}, dumpTakes + "164"},
      {{"--dump", "0:256"}, dumpTakes + "0:256"},
      {{"--dump", "64:0:1"}, dumpTakes + "64:0:1"},
      {{"--dump", "0:1:2:3"}, dumpTakes + "0:1:2:3"},
      {{"--dump", "-1"}, dumpTakes + "-1"},
      {{"--dump", ""}, dumpTakes},
      {{"--dump", "*:PROG1"}, dumpTakes + "*:PROG1"},
      {{"a.d88", "--dump"}, "--dump needs a sector, track or file"},
      {{"--find", ""}, "--find needs a text"},
      {{"--find", "hex:414"}, "--find hex:414: hex: takes pairs of hex digits"},
      {{"--find", "\xF0\x9F\x98\x80"},
       "--find \xF0\x9F\x98\x80: neither Shift_JIS nor the 8-bit set can write the text"},
      {{"--text", "euc", "--dump", "0"}, "--text takes 8bit or sjis, not: euc"},
      {{"--disk", "64", "--dump", "0"}, "--disk takes a disk number 0 to 63, not: 64"},
      {{"--disk", "0"}, "--disk and --text go with --dump or --find"},
      {{"-t", "--dump", "0"}, "-t and --map show the report, which --dump and --find replace"},
      {{"--map", "--dump", "0"}, "-t and --map show the report, which --dump and --find replace"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    if (std::find(args.begin(), args.end(), "a.d88") == args.end()) args.push_back("a.d88");
    TempDir dir;
    const RunResult r = RunProgram(D88INFO_PATH, args, {dir.path()});
    EXPECT_EQ(r.status, 2) << c.problem;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "d88info: " + c.problem);
  }
}

}  // namespace
}  // namespace d88test
