// Where --find's search places a text: in records and in Disk A's files,
// across two sectors of a file, in a duplicate record, outside every file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bytes/find.h"
#include "d88/d88_image.h"
#include "gamedisk/game_table.h"
#include "tests/support/image_builder.h"

namespace d88test {
namespace {

// A Disk B, then a Disk A (disk 1) with texts placed in its sectors.
Bytes PlacedTexts() {
  Disk a = MakeDiskA(1);
  PutData(a, 20, 1, 10, "OUTSIDE-FILES");
  PutData(a, 1, 3, 0x20, "\xB6\xC0\xB6\xC5\xB6\xDE");      // ｶﾀｶﾅｶﾞ in PROG1
  PutData(a, 4, 1, 0x40, "\x8A\xBF\x8E\x9A\x8C\x9F\x8D\xF5");  // 漢字検索 in NORMAL
  PutData(a, 43, 16, 0x80, "\xDE\xAD\xBE\xEF\x01");         // in SASURAI
  PutData(a, 67, 16, 253, "ACR");                           // PROG2, on into track 68
  PutData(a, 68, 1, 0, "OSS");
  // A second record of PROG2's track 68 R 2, which the cut never reads.
  DuplicateRecord(a, 68, 2, 9);
  for (const std::size_t k : {1, 2}) {
    std::copy_n("TWICE-HERE", 10, a.tracks.at(68).records[k].data.begin() + 7);
  }
  // Track 100, absent from the layout, starts where track 67 does: its walk
  // reaches PROG2's sectors there.
  PutData(a, 67, 6, 0x10, "REACHED-TWICE");
  const Bytes alone = BuildDisk(a);
  const std::size_t entry = kTrackTableOffset + 4 * 67;
  a.trackOffsetOverride[100] = static_cast<std::int32_t>(
      alone[entry] | alone[entry + 1] << 8 | alone[entry + 2] << 16 | alone[entry + 3] << 24);
  return BuildImage({MakeDiskB(2), a});
}

// Every place the search lists, none held back.
std::vector<FoundPlace> PlacesOf(D88Image& image, const std::vector<SearchForm>& forms,
                                 int onlyDisk) {
  std::vector<FoundPlace> places;
  FindInImage(image, GameTable(), forms, onlyDisk, SIZE_MAX,
              [&](const FoundPlace& place) { places.push_back(place); });
  return places;
}

std::string Shown(const FoundPlace& p) {
  char text[160];
  std::snprintf(text, sizeof text, "form %zu disk %d track %d R %d record %d +%d", p.form, p.disk,
                p.track, p.header.r, p.record, p.offset);
  std::string shown = text;
  if (!p.file.empty()) {
    std::snprintf(text, sizeof text, " %s+%d%s", p.file.c_str(), p.inFile,
                  p.crosses ? " crosses" : "");
    shown += text;
  }
  return shown;
}

TEST(FindInImage, NamesEveryPlaceAndTheFileItLiesIn) {
  struct Case {
    const char* text;
    int onlyDisk;
    std::vector<std::string> places;
  };
  const Case cases[] = {
      {"OUTSIDE-FILES", -1, {"form 0 disk 1 track 20 R 1 record 0 +10"}},
      {"ｶﾀｶﾅｶﾞ", -1, {"form 0 disk 1 track 1 R 3 record 2 +32 PROG1+4384"}},
      // Full-width: not in Shift_JIS (form 0) on the disk, but in the 8-bit set.
      {"カタカナガ", -1, {"form 1 disk 1 track 1 R 3 record 2 +32 PROG1+4384"}},
      {"漢字検索", -1, {"form 0 disk 1 track 4 R 1 record 0 +64 NORMAL+2112"}},
      {"hex:deadbeef01", -1, {"form 0 disk 1 track 43 R 16 record 15 +128 SASURAI+8064"}},
      {"ACROSS", -1, {"form 0 disk 1 track 67 R 16 record 15 +253 PROG2+3069 crosses"}},
      {"TWICE-HERE", -1,
       {"form 0 disk 1 track 68 R 2 record 1 +7 PROG2+3335",
        "form 0 disk 1 track 68 R 2 record 2 +7"}},
      // A file's bytes are its own whichever track's walk reaches them.
      {"REACHED-TWICE", -1,
       {"form 0 disk 1 track 67 R 6 record 5 +16 PROG2+272",
        "form 0 disk 1 track 100 R 6 record 5 +16 PROG2+272"}},
      {"ACROSS", 0, {}},
      {"NOWHERE-AT-ALL", -1, {}},
  };
  const Bytes image = PlacedTexts();
  D88Image reader;
  reader.OpenBytes(image.data(), static_cast<std::int64_t>(image.size()));
  for (const Case& c : cases) {
    std::vector<SearchForm> forms;
    std::string problem;
    ASSERT_TRUE(ParseSearchText(c.text, &forms, &problem)) << c.text << ": " << problem;
    std::vector<std::string> shown;
    for (const FoundPlace& place : PlacesOf(reader, forms, c.onlyDisk)) {
      shown.push_back(Shown(place));
    }
    EXPECT_EQ(shown, c.places) << c.text;
  }
}

// A match is a place in the image: its offset there is the record's data
// plus the offset in it, whichever way it was found.
TEST(FindInImage, GivesTheImageOffsetOfEachMatch) {
  const Bytes image = PlacedTexts();
  D88Image reader;
  reader.OpenBytes(image.data(), static_cast<std::int64_t>(image.size()));
  for (const char* text : {"ACROSS", "TWICE-HERE", "OUTSIDE-FILES"}) {
    std::vector<SearchForm> forms;
    std::string problem;
    ASSERT_TRUE(ParseSearchText(text, &forms, &problem));
    for (const FoundPlace& place : PlacesOf(reader, forms, -1)) {
      const auto at = static_cast<std::size_t>(place.imageOffset);
      EXPECT_EQ(place.imageOffset, place.header.dataOffset + place.offset) << text;
      EXPECT_EQ(std::string(image.begin() + at, image.begin() + at + 3),
                std::string(text, 3)) << text;
    }
  }
}

}  // namespace
}  // namespace d88test
