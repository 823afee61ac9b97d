// d88diff on disks that hold the N88-BASIC file system, which no table
// names: their files compared by host name, a file on one disk only or with
// a chain that is not whole said as such, and the verdict over the bytes.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/d88diff/diff_e2e_support.h"
#include "tests/e2e/d88diff/diff_json_check.h"
#include "tests/support/n88_crafted_disks.h"

namespace d88test {
namespace {

std::string SectorText(const N88PlacedSector& at) {
  return "track " + std::to_string(at.track) + " R " + std::to_string(at.r) + " (C " +
         std::to_string(at.c) + " H " + std::to_string(at.h) + ")";
}

// Runs d88diff as text and as JSON, checks that they agree, and gives the text.
RunResult DiffBoth(const Bytes& one, const Bytes& two, std::vector<std::string> options = {}) {
  TempDir dir;
  const RunResult text = RunDiff(dir, one, two, options);
  options.push_back("--json");
  const RunResult json = RunDiff(dir, one, two, options);
  ExpectJsonMatchesText(json, text);
  return text;
}

TEST(DiffFileSystem, NamesTheEditedFileAndOnlyIt) {
  const N88CraftedDisk crafted = CraftN88Disk(N88Media::k2D, N88Craft::kNone);
  Disk edited = crafted.disk;
  // B.BAS's second sector, byte 17: the file's byte 256 + 17.
  const N88PlacedSector& at = crafted.files[1].sectors[1];
  FindRecord(edited, at.track, at.r)->data[17] ^= 0x41;
  const RunResult r = DiffBoth(BuildDisk(crafted.disk), BuildDisk(edited));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  const std::string size = std::to_string(crafted.files[1].bytes.size());
  EXPECT_NE(r.out.find("  files of the N88-BASIC file systems:\n"
                       "    A.BIN    same\n"
                       "    B.BAS    differs: 1 of " + size + " bytes differ, first at offset 273; "
                       "1 sector: " + SectorText(at) + "\n"
                       "    C.TXT    same\n"
                       "  sectors:    1280 compared, 1 differing, 0 in one image only\n"),
            std::string::npos)
      << r.out;
}

// Pairs whose files are not all compared: each word, and the verdict the
// bytes give whatever the files' lines say.
TEST(DiffFileSystem, FilesNotComparedAreSaidNeverSame) {
  N88DiskBuilder base(N88Media::k2DD, 7);
  const std::vector<int> free = base.FreeClusters();
  base.AddFile(N88Name("KEEP", "BIN"), 0x01, Bytes(5000, 0x11), {free[4], free[2]});
  N88DiskBuilder added = base;
  added.AddFile(N88Name("NEW", "DAT"), 0x00, Bytes(100, 0x22), {free[6]});
  // Half-width katakana are a character each in the names' column.
  N88DiskBuilder kana = base;
  kana.AddFile({0xB1, 0xB2, 0xB3, ' ', ' ', ' ', 'B', 'I', 'N'}, 0x01, Bytes(10, 1), {free[7]});
  N88DiskBuilder longer = kana;
  longer.AddFile(N88Name("ABCDEF", "TXT"), 0x00, Bytes(10, 2), {free[8]});
  const N88CraftedDisk whole = CraftN88Disk(N88Media::k1D, N88Craft::kNone);
  const N88CraftedDisk loop = CraftN88Disk(N88Media::k1D, N88Craft::kLoop);
  Disk renamed = loop.disk;
  renamed.name = {'o', 't', 'h', 'e', 'r'};
  const std::string why = "A.BIN: the chain loops: cluster " + std::to_string(loop.cluster) +
                          " leads back to cluster " + std::to_string(loop.value);

  const struct {
    const char* what;
    Disk one, two;
    std::vector<std::string> options;
    int status;
    std::vector<std::string> lines;
    const char* absent = "";
  } kCases[] = {
      {"a file only in image 2", base.Build(), added.Build(), {}, 1,
       {"disk 0: differs\n", "    KEEP.BIN same\n    NEW.DAT  only in image 2\n"}},
      {"only in image 1", added.Build(), base.Build(), {}, 1,
       {"    KEEP.BIN same\n    NEW.DAT  only in image 1\n"}},
      {"a column of katakana", kana.Build(), longer.Build(), {}, 1,
       {"    KEEP.BIN   same\n"
        "    \xEF\xBD\xB1\xEF\xBD\xB2\xEF\xBD\xB3.BIN    same\n"
        "    ABCDEF.TXT only in image 2\n"}},
      {"a chain that loops in image 1", loop.disk, whole.disk, {}, 1,
       {"    A.BIN    not whole in image 1: " + why + "\n    B.BAS    same\n"}},
      // The same bodies: the verdict is the bytes', the loop still said.
      {"the same loop in both", loop.disk, renamed, {"--ignore-header"}, 0,
       {"disk 0: same but for the header (--ignore-header)\n",
        "    A.BIN    not whole in image 1: " + why + "; not whole in image 2: " + why + "\n",
        "    C.TXT    same\n", "the images are the same\n"}},
      {"a disk without one", whole.disk, MakeFormattedDisk(3, 70), {}, 1,
       {"  file system: N88-BASIC 1D vs none\n"},
       // No files listed from one side alone.
       "    A.BIN"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const RunResult r = DiffBoth(BuildDisk(c.one), BuildDisk(c.two), c.options);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, "");
    ExpectLinesInOrder(r.out, c.lines);
    if (*c.absent != '\0') {
      EXPECT_EQ(r.out.find(c.absent), std::string::npos) << r.out;
    }
  }
}

}  // namespace
}  // namespace d88test
