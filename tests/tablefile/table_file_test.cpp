// The table file: the game's own table read from its file must be the rows
// compiled into d88cut, a table's every field must reach the files value,
// and a bad table must be refused with the file, line and column named.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedisk/game_table.h"
#include "tablefile/table_file.h"
#include "tests/support/image_builder.h"
#include "tests/support/test_support.h"

namespace d88test {
namespace {

// Addresses are compared as text, so a failed check prints the track, R, C and H of both sides
// instead of raw object bytes.
std::string Text(const SectorAddress& at) { return SectorAddressText(at); }

// Compares name, size, offset, sector layout and runs. The digest is not among them, so a test
// that cares about sha1 checks it on its own. The trace names the file in each failure, as the
// checks run in a loop over many files.
void ExpectSameFiles(const DiskFile& got, const DiskFile& want) {
  SCOPED_TRACE(want.name);
  EXPECT_EQ(got.name, want.name);
  EXPECT_EQ(got.size, want.size);
  EXPECT_EQ(got.offset, want.offset);
  EXPECT_EQ(got.layout.first, want.layout.first);
  EXPECT_EQ(got.layout.last, want.layout.last);
  EXPECT_EQ(got.layout.sizeCode, want.layout.sizeCode);
  // Must stop here on a mismatch, since the loop below indexes both lists by the length of the
  // wanted one. The assertion leaves this function alone; the calling test goes on.
  ASSERT_EQ(got.runs.size(), want.runs.size());
  for (std::size_t i = 0; i < want.runs.size(); ++i) {
    EXPECT_EQ(Text(got.runs[i].start), Text(want.runs[i].start));
    EXPECT_EQ(got.runs[i].count, want.runs[i].count);
  }
}

// One rule, held once: the build's transcription of the file and the reader
// every other tool uses give the same table.
TEST(GameTable, IsWhatTheReaderMakesOfItsFile) {
  FileTable read;
  std::string problem;
  // The parse problem is streamed into the failure, so a broken table file shows its line and
  // column here rather than as a wrong disk count further down.
  ASSERT_TRUE(ReadTableFile(D88_GAME_TABLE, &read, &problem)) << problem;
  const FileTable& built = GameTable();
  EXPECT_EQ(read.game, built.game);
  // The counts are asserted, not expected, because the loops index the read table by the size of
  // the built one.
  ASSERT_EQ(read.disks.size(), built.disks.size());
  for (std::size_t d = 0; d < built.disks.size(); ++d) {
    const DiskFiles& got = read.disks[d];
    const DiskFiles& want = built.disks[d];
    EXPECT_EQ(got.name, want.name);
    // Both sides must be recognisable; two tables that agree on not being so would still fail.
    EXPECT_TRUE(got.recognisable && want.recognisable);
    EXPECT_EQ(Text(got.match.at), Text(want.match.at));
    EXPECT_EQ(got.match.sizeCode, want.match.sizeCode);
    EXPECT_EQ(got.match.offset, want.match.offset);
    EXPECT_EQ(got.match.bytes, want.match.bytes);
    ASSERT_EQ(got.files.size(), want.files.size());
    for (std::size_t f = 0; f < want.files.size(); ++f) ExpectSameFiles(got.files[f], want.files[f]);
  }
  // The rows d88cut has always cut, from 256-byte sectors R 1 to 16.
  struct Row {
    const char* name;
    int track;
    int r;
    int size;
    // The size divided by 256: 0x3700 is 14080 bytes, which gives 55 sectors. It is written out so
    // that SectorCount is checked against a number it did not compute.
    int sectors;
  };
  // These rows are a second, independent record. The comparison above would still pass if the file
  // and the compiled table changed together; this one would not. The order matters too, as rows
  // are matched by index.
  const Row rows[] = {{"PROG1", 0, 2, 0x3700, 55},   {"PROG2", 67, 5, 0x3000, 48},
                      {"NORMAL", 3, 9, 0x3000, 48},  {"SASURAI", 42, 1, 0x3000, 48},
                      {"POCO", 70, 5, 0x8800, 136}};
  ASSERT_EQ(GameDiskA().files.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const DiskFile& file = GameDiskA().files[i];
    EXPECT_EQ(file.name, rows[i].name);
    // C and H follow from the track number, two sides to a cylinder: track 67 is C 33 H 1.
    EXPECT_EQ(Text(file.Start()), Text({rows[i].track, rows[i].track / 2, rows[i].track % 2, rows[i].r}));
    EXPECT_EQ(file.size, rows[i].size);
    EXPECT_EQ(file.SectorCount(), rows[i].sectors);
    EXPECT_EQ(file.layout.SectorBytes(), 256);
  }
  // Fixes the order of the disks as well as their bytes: Disk A's signature belongs to the first
  // entry and Disk B's banner to the second.
  EXPECT_EQ(GameTable().disks[0].match.bytes, DiskASignature());
  EXPECT_EQ(GameTable().disks[1].match.bytes, DiskBBanner());
}

// A disk's own sectors, a file inside a sector, blanks in the bytes, an
// upper-case digest, and a disk recognised only.
TEST(ReadTableText, TakesEveryFieldIntoTheFiles) {
  // The first disk's values fit its own sectors and not the table's. R 0 is below the table's
  // first sector 1, and four bytes at offset 500 end at 504, inside 512 bytes but far past 256.
  // The second disk does the reverse: R 16 is in the table's range and outside 0 to 8. Using the
  // wrong layout for either disk would therefore refuse the text.
  const std::string text =
      "format = 1\n"
      "game = \"Second game \xE3\x81\x82\xC3\xA9\"\n"
      "sectors = { first = 1, last = 16, n = 1 }\n"
      "[[disk]]\n"
      "name = \"Data\"\n"
      "sectors = { first = 0, last = 8, n = 2 }\n"
      "match = { track = 1, sector = 0, offset = 500, bytes = \"de ad\tbe ef\" }\n"
      "[[disk.file]]\n"
      "name = \"MAP.DAT\"\n"
      "# caf\xC3\xA9 \xE3\x81\x82 in a comment, as they stand in texts:\n"
      "track = 2\n"
      "sector = 8\n"
      "offset = 100\n"
      "size = 1000\n"
      "sha1 = \"0123456789ABCDEF0123456789abcdef01234567\"\n"
      "[[disk]]\n"
      "name = 'Caf\xC3\xA9 \xE3\x81\x82\\'\n"
      "match = { track = 0, sector = 16, bytes = \"00\" }\n";
  FileTable table;
  std::string problem;
  ASSERT_TRUE(ReadTableText(text, "t.toml", &table, &problem)) << problem;
  EXPECT_EQ(table.game, "Second game \xE3\x81\x82\xC3\xA9");
  ASSERT_EQ(table.disks.size(), 2u);
  const DiskFiles& data = table.disks[0];
  EXPECT_EQ(data.name, "Data");
  EXPECT_EQ(Text(data.match.at), "track 1 R 0 (C 0 H 1)");
  // Size code 2 comes from the disk's own sectors line, which overrides the table's n = 1 for the
  // match as well as for the files.
  EXPECT_EQ(data.match.sizeCode, 2);
  EXPECT_EQ(data.match.offset, 500);
  // The space and the tab between hex digits are dropped, leaving four bytes.
  EXPECT_EQ(data.match.bytes, (std::vector<unsigned char>{0xDE, 0xAD, 0xBE, 0xEF}));
  ASSERT_EQ(data.files.size(), 1u);
  // The file starts at R 8, the last sector of its track, so its 1100 bytes counted from the
  // sector's start cannot fit there. Comparing the runs checks where the rest is taken from.
  ExpectSameFiles(data.files[0], FileFrom("MAP.DAT", 2, 8, 1000, SectorLayout{0, 8, 2}, 100));
  // The digest was written partly in upper case and is held in lower case, so that later
  // comparisons need no case folding.
  EXPECT_EQ(data.files[0].sha1, "0123456789abcdef0123456789abcdef01234567");
  // A file without a sha1 key has an empty digest; the game's own table gives none for Disk A.
  for (const DiskFile& file : GameDiskA().files) EXPECT_EQ(file.sha1, "");
  EXPECT_EQ(data.files[0].SectorCount(), 3);  // 100 + 1000 bytes of 512-byte sectors
  const DiskFiles& other = table.disks[1];
  // The name is in single quotes, where TOML has no escapes, so the closing backslash is part of
  // the name and does not escape the quote.
  EXPECT_EQ(other.name, "Caf\xC3\xA9 \xE3\x81\x82\\");  // a literal text, as it stands
  EXPECT_EQ(other.layout.sizeCode, 1);  // the table's sectors
  EXPECT_TRUE(other.files.empty());
}

// Each case spoils one line of a good table, and the whole refusal is compared, position included.
// The line number in the refusal thus depends on the good table's layout: adding or moving a line
// there shifts the numbers expected in the cases.
TEST(ReadTableText, RefusesABadTableNamingTheFileLineAndColumn) {
  // A good table the cases change one line of.
  const std::vector<std::string> good = {
      "format = 1",                                                           // 1
      "game = \"g\"",                                                         // 2
      "sectors = { first = 1, last = 16, n = 1 }",                            // 3
      "[[disk]]",                                                             // 4
      "name = \"A\"",                                                         // 5
      "match = { track = 0, sector = 3, bytes = \"3e03\" }",                  // 6
      "[[disk.file]]",                                                        // 7
      "name = \"ONE\"",                                                       // 8
      "track = 0",                                                            // 9
      "sector = 2",                                                           // 10
      "size = 512",                                                           // 11
  };
  // Null for both text and want marks the one case whose strings are too long to write out; the
  // loop below builds them. Null in just one of the two would break that pairing.
  struct BadCase {
    int line;  // the line replaced (from 1); 0 adds `text` at the end
    const char* text;
    const char* want;  // the whole refusal
  };
  // Columns count from 1 and point at the value: after "size = " it is column 8. A missing key has
  // no place of its own, so the refusal points at the header of its table, 7:1 for a file, 4:1 for
  // a disk and 1:1 for the whole text. An empty text blanks its line but keeps it, so the lines
  // after it hold their numbers. Bounds are tried on the first value outside: size 67108865, track
  // 164, R 0 and R 17, and 2 bytes at offset 255 of 256.
  const BadCase cases[] = {
      {1, "format = ", "t.toml:1:10: Error while parsing key-value pair: expected value, saw '\\n'"},
      {1, "format = 2", "t.toml:1:10: format 2 is not known: this reads format 1"},
      // The parser quotes the input; its line end stays out of the one line.
      {1, "format = t", "t.toml:1:11: Error while parsing boolean: expected 'true', saw 't\\x0A'"},
      // Characters the parser cannot be asked about are refused before it,
      // where TOML allows none.
      {8, "name = \xC3\xA9", "t.toml:8:8: holds U+00E9 outside a text or a comment"},
      {8, "\xE3\x81\x82 = 1", "t.toml:8:1: holds U+3042 outside a text or a comment"},
      {1, "formats = 1", "t.toml:1:1: unknown key \"formats\" in the table"},
      {2, "game = 3", "t.toml:2:8: \"game\" must be a text"},
      {2, "", "t.toml:1:1: the table has no \"game\""},
      {8, "name = \"../x\"",
       "t.toml:8:8: file name \"../x\" is not one plain file name on every system: it holds \"/\""},
      {8, "name = \"..\"",
       "t.toml:8:8: file name \"..\" is not one plain file name on every system: it names a folder"},
      {8, "name = \"\"",
       "t.toml:8:8: file name \"\" is not one plain file name on every system: it is empty"},
      {8, "name = \"a\\\\b\"",
       "t.toml:8:8: file name \"a\\b\" is not one plain file name on every system: it holds \"\\\""},
      {8, "name = \"C:\"",
       "t.toml:8:8: file name \"C:\" is not one plain file name on every system: it holds \":\""},
      {8, "name = \"con.txt\"",
       "t.toml:8:8: file name \"con.txt\" is not one plain file name on every system: it is a "
       "device name"},
      {8, "name = \"COM1\"",
       "t.toml:8:8: file name \"COM1\" is not one plain file name on every system: it is a device "
       "name"},
      {8, "name = \"a\\u0001\"",
       "t.toml:8:8: file name \"a\\x01\" is not one plain file name on every system: it holds the "
       "control byte \\x01"},
      {8, "name = \"a.\"",
       "t.toml:8:8: file name \"a.\" is not one plain file name on every system: it ends in a dot "
       "or a space"},
      {8, nullptr, nullptr},  // a name of 256 bytes
      {0, "[[disk.file]]\nname = \"ONE\"\ntrack = 1\nsector = 1\nsize = 1",
       "t.toml:13:8: two files named \"ONE\" on \"A\""},
      {11, "size = 0", "t.toml:11:8: size 0 is outside 1-67108864"},
      {11, "size = 67108865", "t.toml:11:8: size 67108865 is outside 1-67108864"},
      {11, "size = \"512\"", "t.toml:11:8: \"size\" must be a whole number"},
      {11, "", "t.toml:7:1: a [[disk.file]] has no \"size\""},
      {9, "track = 164", "t.toml:9:9: track 164 is outside 0-163"},
      {10, "sector = 17", "t.toml:10:10: sector 17 is outside 1-16"},
      {10, "sector = 0", "t.toml:10:10: sector 0 is outside 1-16"},
      {3, "sectors = { first = 1, last = 16, n = 8 }", "t.toml:3:39: n 8 is outside 0-7"},
      {3, "sectors = { first = 9, last = 2, n = 1 }", "t.toml:3:31: last 2 is outside 9-255"},
      {6, "match = { track = 0, sector = 3, bytes = \"\" }", "t.toml:6:42: \"bytes\" is empty"},
      {6, "match = { track = 0, sector = 3, bytes = \"3e0\" }",
       "t.toml:6:42: \"bytes\" holds an odd number of hex digits"},
      {6, "match = { track = 0, sector = 3, bytes = \"3g\" }",
       "t.toml:6:42: \"bytes\" is not hex: it holds \"g\""},
      {6, "match = { track = 0, sector = 3, offset = 255, bytes = \"3e03\" }",
       "t.toml:6:56: \"bytes\" reaches past the sector: 2 bytes at offset 255 of a sector of 256"},
      {6, "match = { track = 0, sector = 3, size = 1, bytes = \"3e03\" }",
       "t.toml:6:34: unknown key \"size\" in \"match\""},
      {6, "", "t.toml:4:1: a [[disk]] has no \"match\""},
      {0, "sha1 = \"abc\"", "t.toml:12:8: \"sha1\" is not 40 hex digits"},
      {4, "[disk]", "t.toml:4:1: \"disk\" must be a list of tables ([[disk]])"},
  };
  for (const BadCase& c : cases) {
    std::vector<std::string> lines = good;
    if (c.line == 0) {
      lines.push_back(c.text);
    } else {
      // Case lines count from 1 and the vector from 0. The built name has 256 bytes, one more than
      // the 255 allowed.
      lines[static_cast<std::size_t>(c.line - 1)] =
          c.text != nullptr ? c.text : "name = \"" + std::string(256, 'x') + "\"";
    }
    std::string text;
    // Each line gets its line feed here, the last one too; it is the character the parser quotes
    // in the cases that end too soon.
    for (const std::string& line : lines) text += line + "\n";
    SCOPED_TRACE(text);
    FileTable table;
    // Filled beforehand, so that the last check shows the reader clearing the table on refusal and
    // not merely leaving it untouched.
    table.game = "left over";
    std::string problem;
    EXPECT_FALSE(ReadTableText(text, "t.toml", &table, &problem));
    if (c.want != nullptr) {
      EXPECT_EQ(problem, c.want);
    } else {
      EXPECT_EQ(problem, "t.toml:8:8: file name \"" + std::string(256, 'x') +
                             "\" is not one plain file name on every system: it is longer than "
                             "255 bytes");
    }
    EXPECT_TRUE(table.disks.empty() && table.game.empty()) << "a refused table is left empty";
  }
}

// Inputs the table fuzzer found: each reached the parser's undefined answer
// to whether a character is blank.
TEST(ReadTableText, RefusesWhatTheParserCannotBeAskedAbout) {
  // The refusal names the decoded character, not its bytes: E2 B6 8A is U+2D8A. Its column is one
  // past the plain characters before it, so "1" puts it at 2 and "forla" at 6.
  const std::pair<const char*, const char*> cases[] = {
      {"1\xE2\xB6\x8A", "t.toml:1:2: holds U+2D8A outside a text or a comment"},
      {"\xEF\xAC\xBF", "t.toml:1:1: holds U+FB3F outside a text or a comment"},
      {"forla\xEF\xBB\x9Fst = 16", "t.toml:1:6: holds U+FEDF outside a text or a comment"},
  };
  for (const auto& [text, want] : cases) {
    FileTable table;
    std::string problem;
    EXPECT_FALSE(ReadTableText(text, "t.toml", &table, &problem));
    EXPECT_EQ(problem, want);
  }
}

// Covers the two ways a file fails, unreadable and badly formed; both messages must start with the
// path as it was given.
TEST(ReadTableFile, NamesTheFileItCannotRead) {
  TempDir dir;
  FileTable table;
  std::string problem;
  EXPECT_FALSE(ReadTableFile(dir.File("none.toml").c_str(), &table, &problem));
  EXPECT_EQ(problem, dir.File("none.toml") + ": cannot read: No such file or directory");
  // A key with no value, the shortest text that opens well and fails in the parser.
  WriteFile(dir.File("bad.toml"), Bytes{'f', '=', '\n'});
  EXPECT_FALSE(ReadTableFile(dir.File("bad.toml").c_str(), &table, &problem));
  // Searching backwards from position 0 tests for a prefix. The column and wording are left to the
  // parser. As `problem` still held the first refusal, this also shows that it is replaced, not
  // added to.
  EXPECT_EQ(problem.rfind(dir.File("bad.toml") + ":1:", 0), 0u) << problem;
}

}  // namespace
}  // namespace d88test
