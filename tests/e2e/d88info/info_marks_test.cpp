// The built d88info's words for sectors the image marks as not read cleanly,
// shared with d88cut, and for a cut sector present with too few bytes.

#include <gtest/gtest.h>

#include "tests/e2e/d88info/info_e2e_support.h"

namespace d88test {
namespace {

// PROG2's 15th sector marked: the cut row, the disk summary and the track
// line name it in the same words, and d88cut's warning too.
TEST(InfoMarks, EveryStatusAndDeletedMarkInD88cutsWords) {
  for (const MarkCase& c : kMarkCases) {
    Disk disk = MakeDiskA(1);
    SectorRecord* sector = FindRecord(disk, 68, 3);
    sector->status = c.status;
    sector->deleted = c.deleted;
    TempDir dir;
    const RunResult r = RunInfo(dir, BuildDisk(disk), {"-t"});
    EXPECT_EQ(r.status, 0);
    const std::string words = c.words;
    const std::string marked =
        "1 of 48 sectors is marked in the image: track 68 R 3 (C 34 H 0) " + words;
    EXPECT_NE(r.out.find("    PROG2    from track 67 R  5:  48 of  48 sectors; " + marked +
                         "\n"),
              std::string::npos)
        << words << "\n" << r.out;
    EXPECT_NE(r.out.find("  marked:     1 of 1280 records: 1 " + words + "\n"),
              std::string::npos)
        << words;
    EXPECT_NE(r.out.find("       68  34/0          16  1-16     1  marked: R 3 " + words + "\n"),
              std::string::npos)
        << words;
    const RunResult cut = RunProgram(D88CUT_PATH, {"image.d88"}, {dir.path()});
    EXPECT_EQ(cut.err, "d88cut: PROG2: warning: " + marked + "\n");
  }
}

// The cut reads the first record of an ID: a marked later copy is not in
// the file and the row says nothing of it, while the track line and the
// summary list it; the reverse is named. The track line says which of the
// copies is marked, and the JSON listing gives each copy its own status.
TEST(InfoMarks, OnlyTheRecordTheCutReadsCounts) {
  const struct {
    int copies;
    int marked;  // from 0
    const char* which;
  } cases[] = {
      {2, 1, "2nd of 2, never read"},
      {2, 0, "1st of 2, the one read"},
      {13, 12, "13th of 13, never read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.which);
    Disk disk = MakeDiskA(1);
    for (int k = 1; k < c.copies; ++k) DuplicateRecord(disk, 68, 3, 76 + k);
    disk.tracks.at(68).records[static_cast<std::size_t>(2 + c.marked)].status = 0xB0;
    TempDir dir;
    const RunResult r = RunInfo(dir, BuildDisk(disk), {"-t"});
    EXPECT_NE(r.out.find(std::string("; marked: R 3 (") + c.which + ") data CRC error (0xB0)\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.status, 0);
    const std::size_t row = r.out.find("    PROG2 ");
    ASSERT_NE(row, std::string::npos);
    const std::string line = r.out.substr(row, r.out.find('\n', row) - row);
    EXPECT_EQ(line.find("is marked") != std::string::npos, c.marked == 0) << line;
    EXPECT_NE(r.out.find("  marked:     1 of " + std::to_string(1279 + c.copies) +
                         " records: 1 data CRC error (0xB0)\n"),
              std::string::npos);

    std::string copies;
    for (int k = 0; k < c.copies; ++k) {
      const bool marked = k == c.marked;
      copies += std::string(k > 0 ? "," : "") +
                "{\"c\":34,\"h\":0,\"r\":3,\"n\":1,\"count\":" + std::to_string(15 + c.copies) +
                ",\"density\":0,\"deleted\":0,\"status\":" + (marked ? "176" : "0") +
                ",\"data_length\":256,\"marked\":" + (marked ? "true" : "false") +
                ",\"mark\":" + (marked ? "\"data CRC error (0xB0)\"" : "null") + "}";
    }
    const RunResult json = RunProgram(D88INFO_PATH, {"-t", "--json", "image.d88"}, {dir.path()});
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.out.find(copies), std::string::npos) << copies;
  }
}

// A cut sector whose record is there with data length 0 holds 0 bytes; it is
// never "not found".
TEST(InfoMarks, EmptyCutSectorHoldsZeroBytes) {
  Disk disk = MakeDiskA(1);
  FindRecord(disk, 1, 5)->data.clear();  // PROG1's 20th sector
  TempDir dir;
  const RunResult r = RunInfo(dir, BuildDisk(disk));
  EXPECT_NE(r.out.find("    PROG1    from track  0 R  2:  19 of  55 sectors; stops at track 1"
                       " R 5 (C 0 H 1): holds 0 of 256 bytes; d88cut writes 4864 of 14080"
                       " bytes\n"),
            std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace d88test
