// The words for what a record says of how the dumping drive read it.

#include <gtest/gtest.h>

#include <string>

#include "diskfiles/sector_marks.h"

namespace {

// Pins the exact words for the status, deleted mark and density values of a sector record, then
// the text MarkText joins from a record's status and deleted mark. Both tests run through a table,
// so a changed word fails with the text it gave. A value without a name of its own falls back to
// its hex, as 0x37 gives "status 0x37".
TEST(SectorMarkWords, StatusDeletedMarkAndDensity) {
  struct WordCase {
    std::string got;
    const char* want;
  };
  const WordCase cases[] = {
      {StatusText(0x00), "normal (0x00)"},
      {StatusText(0x10), "deleted data (0x10)"},
      {StatusText(0xA0), "ID CRC error (0xA0)"},
      {StatusText(0xB0), "data CRC error (0xB0)"},
      {StatusText(0xE0), "no address mark (0xE0)"},
      {StatusText(0xF0), "no data mark (0xF0)"},
      {StatusText(0x37), "status 0x37"},
      {StatusText(0x01), "status 0x01"},
      {StatusText(0xFF), "status 0xFF"},
      {DeletedMarkText(0x00), "not deleted (0x00)"},
      {DeletedMarkText(0x10), "deleted data (0x10)"},
      {DeletedMarkText(0x01), "deleted mark 0x01"},
      {DeletedMarkText(0xFF), "deleted mark 0xFF"},
      {DensityText(0x00), "double density (MFM)"},
      {DensityText(0x40), "single density (FM)"},
      {DensityText(0x20), "density 0x20"},
  };
  for (const WordCase& c : cases) EXPECT_EQ(c.got, c.want);
}

// Every mark a record carries is named, deleted data once even where the
// status says it too.
TEST(SectorMarkWords, MarkTextNamesEachMarkOnce) {
  struct MarkCase {
    int status;
    int deleted;
    const char* text;
  };
  // A deleted mark of 0x10 beside another status adds plain "deleted data"; when the status is
  // 0x10 too, only the status words with their hex remain.
  const MarkCase cases[] = {
      {0x00, 0x00, ""},
      {0xB0, 0x00, "data CRC error (0xB0)"},
      {0x00, 0x10, "deleted data"},
      {0xB0, 0x10, "data CRC error (0xB0) and deleted data"},
      {0x10, 0x10, "deleted data (0x10)"},
      {0x10, 0x00, "deleted data (0x10)"},
      {0x00, 0x01, "deleted mark 0x01"},
      {0x37, 0x01, "status 0x37 and deleted mark 0x01"},
      {0xF0, 0x80, "no data mark (0xF0) and deleted mark 0x80"},
  };
  for (const MarkCase& c : cases) {
    SectorRecordHeader record{};
    record.status = c.status;
    record.deleted = c.deleted;
    EXPECT_EQ(MarkText(record), c.text) << c.status << " " << c.deleted;
    // IsMarked must agree with MarkText: of these rows only 0x00 with 0x00 has an empty text and
    // expects false.
    EXPECT_EQ(IsMarked(record), c.text[0] != '\0') << c.status << " " << c.deleted;
  }
}

}  // namespace
