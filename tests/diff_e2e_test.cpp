// The built d88diff on pairs of generated images: what it says differs, its
// exit status, and its JSON document against its text.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>

#include "tests/diff_e2e_support.h"
#include "tests/hostile_images.h"

namespace d88test {
namespace {

// The sample's two disks, changed by `change` (which may add or drop disks).
Bytes Changed(const std::function<void(std::vector<Disk>&)>& change) {
  // Seeds 1 and 2 have to stay those of the sample: a case expects only what `change` did to show
  // up, so other seeds would add differences to each of them.
  std::vector<Disk> disks = {MakeDiskA(1), MakeDiskB(2)};
  change(disks);
  return BuildImage(disks);
}

// The bytes in which two records' data differ.
int DifferingBytes(const Bytes& a, const Bytes& b) {
  int differing = 0;
  // Only the length both hold is counted, so bytes past the end of the shorter record add nothing,
  // just as the tool leaves them to its length difference.
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) differing += a[i] != b[i];
  return differing;
}

// One pair of images and what the tool must say of them. ImagePairs runs each case twice, as text
// and with --json added to `options`; `status` has to hold for both runs.
struct PairCase {
  const char* what;
  Bytes one;
  Bytes two;
  std::vector<std::string> options;
  int status;
  // Lines the text must hold, in this order; or with `whole`, the text itself.
  std::vector<std::string> lines;
  // With `whole` set only the first of `lines` is used, and it has to equal the entire output, so
  // an extra line fails the case too.
  bool whole = false;
};

std::vector<PairCase> PairCases() {
  const Bytes sample = DiffSample();
  std::vector<PairCase> cases;
  cases.push_back({"identical", sample, sample, {}, 0, {kSampleSameText}, true});
  // Track 5 stores its records last first: the same records.
  cases.push_back({"another record order",
                   sample,
                   Changed([](std::vector<Disk>& d) {
                     // Reversing keeps each record's ID and data, so matching by ID pairs them as
                     // before and even the full text stays that of identical images.
                     auto& records = d[0].tracks.at(5).records;
                     std::reverse(records.begin(), records.end());
                   }),
                   {},
                   0,
                   {kSampleSameText},
                   true});
  // Track 67 R 5 is PROG2's first sector, so offset 16 of the record is also offset 16 of the
  // file. XOR with a value other than zero is certain to change the byte.
  cases.push_back(
      {"a PROG2 byte",
       sample,
       Changed([](std::vector<Disk>& d) { FindRecord(d[0], 67, 5)->data[16] ^= 0x5A; }),
       {},
       1,
       {"\ndisk 0: differs\n",
        "  track 67 R 5 (C 33 H 1 N 1): data: 1 of 256 bytes differ, first at offset 16\n",
        "    PROG1    same\n",
        "    PROG2    differs: 1 of 12288 bytes differ, first at offset 16; 1 sector: track "
        "67 R 5 (C 33 H 1)\n",
        "    NORMAL   same\n", "    SASURAI  same\n", "    POCO     same\n",
        "  sectors:    1280 compared, 1 differing, 0 in one image only\n",
        "\ndisk 1: same\n",
        "summary:    2 disk pairs, 1 differing; sectors 2560 compared, 1 differing, 0 in "
        "one image only\nthe images differ\n"}});
  // Only the mark changes here: the sector counts as differing while PROG2, compared by the bytes
  // cut from it, stays the same.
  cases.push_back(
      {"a status byte",
       sample,
       Changed([](std::vector<Disk>& d) { FindRecord(d[0], 68, 3)->status = 0xB0; }),
       {},
       1,
       {"  track 68 R 3 (C 34 H 0 N 1): status: normal (0x00) vs data CRC error (0xB0)\n",
        // The stored bytes, which d88cut cuts, are the same.
        "    PROG2    same\n", "  sectors:    1280 compared, 1 differing, 0 in one image only\n"}});
  // The changed image comes first here, so the mark must show on the left of "vs", and disk 0 must
  // stay the same while only disk 1 differs.
  cases.push_back(
      {"a deleted mark",
       Changed([](std::vector<Disk>& d) { FindRecord(d[1], 9, 2)->deleted = 0x10; }),
       sample,
       {},
       1,
       {"\ndisk 0: same\n", "\ndisk 1: differs\n",
        "  track 9 R 2 (C 4 H 1 N 1): deleted mark: deleted data (0x10) vs not deleted "
        "(0x00)\n"}});
  // The first 128 bytes are still equal, so no "data:" part appears: the line holds just the
  // length and the status, in that order, and counts as one differing sector.
  cases.push_back({"a shorter record, also marked",
                   DiffSample(),
                   Changed([](std::vector<Disk>& d) {
                     SectorRecord* record = FindRecord(d[0], 30, 4);
                     record->data.resize(128);
                     record->status = 0xB0;
                   }),
                   {},
                   1,
                   {"  track 30 R 4 (C 15 H 0 N 1): data length: 256 vs 128; status: normal "
                    "(0x00) vs data CRC error (0xB0)\n",
                    "  sectors:    1280 compared, 1 differing, 0 in one image only\n"}});
  // The size falls by 272 bytes, a 16-byte record header and 256 bytes of data. PROG2 runs from
  // track 67 R 5, so before the gap at track 68 R 3 come 12 sectors of track 67 and 2 of track 68:
  // 14 * 256 = 3584 bytes.
  cases.push_back(
      {"a sector dropped",
       sample,
       Changed([](std::vector<Disk>& d) { RemoveRecord(d[0], 68, 3); }),
       {},
       1,
       {"  size:       348848 (0x552B0) vs 348576 (0x551A0)\n",
        "  track 68 R 3 (C 34 H 0 N 1): only in image 1\n",
        "    PROG2    differs: image 1 writes 12288 bytes, image 2 writes 3584 of 12288 bytes "
        "(stops at track 68 R 3 (C 34 H 0): not found); the 3584 bytes both write are the "
        "same\n",
        "  sectors:    1279 compared, 0 differing, 1 in one image only\n"}});
  // All 16 records of track 20 move from compared to one-sided: 1280 - 16 = 1264. --ignore-header
  // does not hide this, as missing records are no header difference, so the status stays 1.
  cases.push_back({"a track absent",
                   Changed([](std::vector<Disk>& d) { d[0].tracks.erase(20); }),
                   sample,
                   {"--ignore-header"},
                   1,
                   {"  track 20:   only in image 2 (16 records)\n",
                    "    PROG1    same\n",
                    "  sectors:    1264 compared, 0 differing, 16 in one image only\n"}});
  // Both hold two records with the ID; the second ones differ, and the cut,
  // which reads the first, does not.
  Disk dupOne = MakeDiskA(1);
  DuplicateRecord(dupOne, 43, 6, 7);
  Disk dupTwo = MakeDiskA(1);
  DuplicateRecord(dupTwo, 43, 6, 8);
  // Counted from the generated data instead of written out, because how many bytes happen to agree
  // depends on the two patterns. Index 6 holds the added record, the one the expected line calls
  // record 2.
  const int dupBytes =
      DifferingBytes(dupOne.tracks.at(43).records[6].data, dupTwo.tracks.at(43).records[6].data);
  // These images hold a single disk each, and the added record makes it 1281 sectors compared
  // instead of 1280.
  cases.push_back({"a duplicate ID's second record",
                   BuildDisk(dupOne),
                   BuildDisk(dupTwo),
                   {},
                   1,
                   {"  track 43 R 6 (C 21 H 1 N 1), record 2 with this ID: data: " +
                        std::to_string(dupBytes) + " of 256 bytes differ, first at offset 0\n",
                    "    SASURAI  same\n",
                    "  sectors:    1281 compared, 1 differing, 0 in one image only\n"}});
  // Shared by the next two cases: the same pair gives status 1 as it stands and 0 with
  // --ignore-header, though the name line is printed both times.
  const Bytes renamed = Changed([](std::vector<Disk>& d) { d[0].name = {'O', 'T', 'H', 'E', 'R'}; });
  cases.push_back({"the header's name",
                   sample,
                   renamed,
                   {},
                   1,
                   {"\ndisk 0: differs\n", "  name:       \"SYNTH1\" vs \"OTHER\"\n",
                    "  sectors:    1280 compared, 0 differing, 0 in one image only\n",
                    "summary:    2 disk pairs, 1 differing;"}});
  cases.push_back({"the header's name, ignored",
                   sample,
                   renamed,
                   {"--ignore-header"},
                   0,
                   {"\ndisk 0: same but for the header (--ignore-header)\n",
                    "  name:       \"SYNTH1\" vs \"OTHER\"\n",
                    "summary:    2 disk pairs, 0 differing;", "the images are the same\n"}});
  // Disks pair up by their index, so disk 2 has no partner. It is counted apart from the pairs and
  // its sectors enter no sector count, which stays at 2560, yet it alone makes the images differ.
  cases.push_back(
      {"an extra disk",
       sample,
       Changed([](std::vector<Disk>& d) { d.push_back(MakeDiskB(3)); }),
       {},
       1,
       {"image 2:    \"two.d88\", 3 disks\n", "\ndisk 1: same\n", "\ndisk 2: only in image 2\n",
        "summary:    2 disk pairs, 0 differing, 1 disk in one image only; sectors 2560 "
        "compared, 0 differing, 0 in one image only\nthe images differ\n"}});
  return cases;
}

// Where each of `lines` stands in `text`, in order; fails at the first
// missing one.
void ExpectLinesInOrder(const std::string& text, const std::vector<std::string>& lines) {
  // The search resumes after each match, so no text can satisfy two entries. An entry ending in a
  // newline followed by one starting with a newline therefore asks for a blank line between them,
  // as before each "disk" heading.
  std::size_t from = 0;
  for (const std::string& line : lines) {
    const std::size_t at = text.find(line, from);
    // ASSERT leaves only this function; the calling test goes on with its later checks.
    ASSERT_NE(at, std::string::npos) << "missing, in order: " << line << "\nin:\n" << text;
    from = at + line.size();
  }
}

using Json = nlohmann::json;

// The parameters turn every argument into a long long, so `format` may use %lld only, three times
// at most; unused arguments are ignored. Lines with more numbers are joined from several calls.
// Text past 255 characters would be cut off.
std::string Fmt(const char* format, long long a, long long b = 0, long long c = 0) {
  char text[256];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// Serves both a pair's summary and the document's, which use the same three keys.
std::string CountsText(const Json& counts) {
  return Fmt("%lld compared, %lld differing, %lld in one image only",
             counts["sectors_compared"].get<long long>(),
             counts["sectors_differing"].get<long long>(),
             counts["sectors_in_one_only"].get<long long>());
}

// Rebuilds from the JSON the part of a sector's text line after its ID, so the wording and the
// order here must follow the tool's text: data, length, status, deleted mark.
std::string SectorFacts(const Json& sector) {
  const std::string in = sector["in"];
  // A record in one image only has nothing to compare, so this returns before any of the two-sided
  // values are read.
  if (in != "both") return in == "image1" ? "only in image 1" : "only in image 2";
  std::string facts;
  // The total is the smaller of the two held lengths, since only bytes that both images hold can
  // be compared: 256 against 216 held gives "of 216 bytes".
  if (sector["bytes_differing"].get<int>() > 0) {
    facts = Fmt("data: %lld of %lld bytes differ, first at offset %lld",
                sector["bytes_differing"].get<int>(),
                std::min(sector["held"][0].get<int>(), sector["held"][1].get<int>()),
                sector["first_offset"].get<int>());
  }
  // Puts "; " between facts but not before the first. The caller builds `text` before the flag is
  // looked at, so the values it reads must be there even when nothing differs.
  const auto add = [&](const char* key, const std::string& text) {
    if (!sector[key].get<bool>()) return;
    facts += (facts.empty() ? "" : "; ") + text;
  };
  // Adds what the file holds only if that falls short of the stated length: 256 stated and 216
  // held gives "256 (the file holds 216)", while 256 and 256 gives "256".
  const auto length = [&](int side) {
    const int stated = sector["data_length"][side].get<int>();
    const int held = sector["held"][side].get<int>();
    return Fmt("%lld", stated) + (held < stated ? Fmt(" (the file holds %lld)", held) : "");
  };
  add("data_length_differs", "data length: " + length(0) + " vs " + length(1));
  add("status_differs", "status: " + sector["status"][0]["text"].get<std::string>() + " vs " +
                            sector["status"][1]["text"].get<std::string>());
  add("deleted_differs", "deleted mark: " + sector["deleted"][0]["text"].get<std::string>() +
                             " vs " + sector["deleted"][1]["text"].get<std::string>());
  return facts;
}

// What the document says, as fragments the text must hold in this order,
// and how many track and file lines it must have.
struct JsonFacts {
  // The order matters, as ExpectLinesInOrder searches for each fragment after the end of the one
  // before.
  std::vector<std::string> fragments;
  // Counts tracks in one image only and differing sectors together, because both kinds of line
  // start with "  track ".
  std::size_t trackLines = 0;
  std::size_t fileLines = 0;
};

// Walks the document in the order the text is printed, so a section moved in the tool's text has
// to move here too. The keys read must exist: on a const Json, operator[] cannot add a missing
// one.
JsonFacts FactsOf(const Json& doc) {
  JsonFacts facts;
  for (const Json& pair : doc["pairs"]) {
    // No newline follows the word, so "same" also matches the heading "same but for the header
    // (--ignore-header)".
    facts.fragments.push_back(Fmt("\ndisk %lld: ", pair["index"].get<int>()) +
                              (pair["same"].get<bool>() ? "same" : "differs"));
    const Json& header = pair["header"];
    // Listed in the order of the text's lines. Only the label is looked for, not the values, which
    // the ImagePairs cases spell out for the name and the size.
    const std::pair<const char*, const char*> fields[] = {{"name_differs", "  name:  "},
                                                          {"media_type_differs", "  media: "},
                                                          {"write_protect_differs", "  protected: "},
                                                          {"size_differs", "  size:  "}};
    for (const auto& [key, line] : fields) {
      if (header[key].get<bool>()) facts.fragments.push_back(line);
    }
    for (const Json& track : pair["tracks_in_one_only"]) {
      facts.fragments.push_back(Fmt("  track %lld:   only in image %lld (%lld records)\n",
                                    track["track"].get<int>(), track["image"].get<int>(),
                                    track["records"].get<long long>()));
      ++facts.trackLines;
    }
    for (const Json& sector : pair["sectors"]) {
      // Five numbers need two Fmt calls. With the ID repeated the whole line reads, for instance,
      // "  track 43 R 6 (C 21 H 1 N 1), record 2 with this ID: data: ...".
      std::string line = Fmt("  track %lld R %lld (C %lld ", sector["track"].get<int>(),
                             sector["r"].get<int>(), sector["c"].get<int>()) +
                         Fmt("H %lld N %lld)", sector["h"].get<int>(), sector["n"].get<int>());
      if (sector["repeated"].get<bool>()) {
        line += Fmt(", record %lld with this ID", sector["occurrence"].get<int>());
      }
      facts.fragments.push_back(line + ": " + SectorFacts(sector));
      ++facts.trackLines;
    }
    // A null here means the pair has no file lines, so none are added to the count and a file line
    // in the text would then fail the comparison.
    if (!pair["files"].is_null()) {
      for (const Json& file : pair["files"]) {
        char head[32];
        // Names are padded to 8 characters to match the text's columns: "PROG1" gives "    PROG1
        // " before "same" or "differs".
        std::snprintf(head, sizeof head, "    %-8s ", file["name"].get<std::string>().c_str());
        facts.fragments.push_back(head + std::string(file["same"].get<bool>() ? "same" : "differs"));
        ++facts.fileLines;
      }
    }
    facts.fragments.push_back("  sectors:    " + CountsText(pair["summary"]) + "\n");
  }
  const Json& summary = doc["summary"];
  // Only a count of exactly 1 takes the singular; 0 is written "0 disk pairs".
  const long long pairs = summary["disk_pairs"].get<int>();
  facts.fragments.push_back(Fmt("summary:    %lld disk pair", pairs) + (pairs == 1 ? "" : "s") +
                            Fmt(", %lld differing", summary["disk_pairs_differing"].get<int>()));
  // Kept apart from the fragment before it because the text may put ", 1 disk in one image only"
  // between the two, as it does for the extra disk.
  facts.fragments.push_back("; sectors " + CountsText(summary) + "\n");
  facts.fragments.push_back(doc["same"].get<bool>() ? "the images are the same\n"
                                                    : "the images differ\n");
  return facts;
}

std::size_t LinesStartingWith(const std::string& text, const std::string& start) {
  std::size_t lines = 0;
  // Looking for the newline before `start` ties the match to the beginning of a line, which leaves
  // out the very first line of the text. Stepping on by one character is enough to find the next
  // line, even directly below.
  for (std::size_t at = text.find("\n" + start); at != std::string::npos;
       at = text.find("\n" + start, at + 1)) {
    ++lines;
  }
  return lines;
}

// The document parses, is format 1 of d88diff, and says what the text says.
void ExpectJsonMatchesText(const RunResult& json, const RunResult& text) {
  EXPECT_EQ(json.status, text.status);
  EXPECT_EQ(json.err, "");
  // With exceptions turned off, bad JSON yields a discarded value instead of a throw, and the
  // check below then stops before anything is read from it.
  const Json doc = Json::parse(json.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << json.out;
  EXPECT_EQ(doc["format"], 1);
  EXPECT_EQ(doc["program"], "d88diff");
  // Ties the document's verdict to the exit status: true only for 0, false for 1.
  EXPECT_EQ(doc["same"].get<bool>(), text.status == 0);
  EXPECT_EQ(doc["images"][0]["path"]["text"], "one.d88");
  EXPECT_EQ(doc["images"][1]["path"]["text"], "two.d88");
  const JsonFacts facts = FactsOf(doc);
  // The ordered search proves that what the JSON says is in the text. The two line counts prove
  // the other direction: a track or file line that the JSON does not have makes the totals
  // unequal.
  ExpectLinesInOrder(text.out, facts.fragments);
  EXPECT_EQ(LinesStartingWith(text.out, "  track "), facts.trackLines);
  EXPECT_EQ(LinesStartingWith(text.out, "    "), facts.fileLines);
  // Looked for anywhere in the text, since these disks belong to no pair and so are not among the
  // ordered fragments.
  for (const Json& only : doc["disks_in_one_only"]) {
    EXPECT_NE(text.out.find(Fmt("\ndisk %lld: only in image %lld\n", only["index"].get<int>(),
                                only["image"].get<int>())),
              std::string::npos);
  }
}

TEST(Diff, ImagePairs) {
  for (const PairCase& c : PairCases()) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult r = RunDiff(dir, c.one, c.two, c.options);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, "");
    if (c.whole) {
      EXPECT_EQ(r.out, c.lines.front());
    } else {
      ExpectLinesInOrder(r.out, c.lines);
    }
    // The case's own options are kept, so --ignore-header affects the JSON run in the same way and
    // both runs must end with the same status.
    std::vector<std::string> jsonOptions = c.options;
    jsonOptions.push_back("--json");
    ExpectJsonMatchesText(RunDiff(dir, c.one, c.two, jsonOptions), r);
  }
}

// Either order of the images says the same, sides swapped.
TEST(Diff, SwappedImagesSwapTheSides) {
  TempDir dir;
  // Track 70 R 5 is the first sector of POCO, so the image without it writes none of the file, and
  // the bytes both write come to 0. As that image is given first, the sector has to be reported
  // for image 2.
  const Bytes two = Changed([](std::vector<Disk>& d) { RemoveRecord(d[0], 70, 5); });
  const RunResult r = RunDiff(dir, two, DiffSample());
  EXPECT_EQ(r.status, 1);
  ExpectLinesInOrder(r.out, {"  track 70 R 5 (C 35 H 0 N 1): only in image 2\n",
                             "    POCO     differs: image 1 writes nothing (stops at track 70 "
                             "R 5 (C 35 H 0): not found), image 2 writes 34816 bytes; the 0 "
                             "bytes both write are the same\n"});
}

TEST(Diff, TroubleIsStatusTwo) {
  struct TroubleCase {
    std::vector<std::string> args;
    std::string err;
  };
  // Follows the message when the arguments are wrong, but not when a well-formed command fails to
  // open a file.
  const std::string usage =
      "Usage: d88diff [--ignore-header] [--json] IMAGE1 IMAGE2 (d88diff --help for more)\n";
  const TroubleCase cases[] = {
      {{"one.d88", "missing.d88"},
       "d88diff: missing.d88: cannot open: No such file or directory\n"},
      {{"one.d88"}, "d88diff: two IMAGEs expected, 1 given\n" + usage},
      {{"one.d88", "one.d88", "one.d88"}, "d88diff: two IMAGEs expected, 3 given\n" + usage},
      {{"--tracks", "one.d88", "one.d88"}, "d88diff: unknown option: --tracks\n" + usage},
  };
  TempDir dir;
  // one.d88 has to exist, so that in the first case missing.d88 is the only file that cannot be
  // opened.
  WriteFile(dir.File("one.d88"), DiffSample());
  for (const TroubleCase& c : cases) {
    SCOPED_TRACE(c.err);
    const RunResult r = RunProgram(D88DIFF_PATH, c.args, {dir.path()});
    EXPECT_EQ(r.status, 2);
    // Trouble leaves standard output empty, so a caller cannot take a partial report for a result.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
  const RunResult help = RunProgram(D88DIFF_PATH, {"-h"}, {dir.path()});
  EXPECT_EQ(help.status, 0);
  // Searching backwards from position 0 can match only at the very start, so this checks a prefix
  // and leaves the rest of the help text free.
  EXPECT_EQ(help.out.rfind("Usage: d88diff [--ignore-header] [--json] IMAGE1 IMAGE2\n", 0), 0u);
  const RunResult version = RunProgram(D88DIFF_PATH, {"--version"}, {dir.path()});
  EXPECT_EQ(version.status, 0);
  // D88_VERSION must be a string literal: it is joined to its neighbours at compile time.
  EXPECT_EQ(version.out, "d88diff " D88_VERSION "\n");
}

// Crafted directories and tracks: disks listed again, tracks that share one
// run of records, walks no count ends. Each image is the same as itself and
// differs from its changed copy: a Disk A with a changed PROG2 byte, or the
// last byte of the file, which lies in the data of a walked record.
TEST(Diff, HostileImagesCompareWithThemselves) {
  // The first two images are built around a Disk A, so their changed copies are built anew from
  // this one; the others have their last byte flipped instead.
  Disk changedA = MakeDiskA(1);
  FindRecord(changedA, 67, 5)->data[16] ^= 0x5A;
  // Takes the image by value, so the original stays unchanged for the other side of the pair. The
  // image must not be empty.
  const auto lastByteChanged = [](Bytes image) {
    image.back() ^= 0x01;
    return image;
  };
  const Bytes longWalk = MakeLongWalkImage(std::size_t{1} << 20);
  const Bytes zigzag = MakeZigzagImage(2000);
  const Bytes manyHeaders = MakeManyHeadersImage(8, 2000);
  const struct {
    const char* what;
    Bytes image;
    Bytes changed;
  } cases[] = {
      {"cycling", MakeCyclingImage(MakeDiskA(1)), MakeCyclingImage(changedA)},
      {"shared tracks", MakeSharedTracksImage(MakeDiskA(1)), MakeSharedTracksImage(changedA)},
      {"long walk", longWalk, lastByteChanged(longWalk)},
      {"zigzag", zigzag, lastByteChanged(zigzag)},
      {"many headers", manyHeaders, lastByteChanged(manyHeaders)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult same = RunDiff(dir, c.image, c.image);
    // Only the first 2000 characters are shown on failure, as the output for these images may be
    // long.
    EXPECT_EQ(same.status, 0) << same.out.substr(0, 2000);
    EXPECT_EQ(same.err, "");
    EXPECT_NE(same.out.find("the images are the same\n"), std::string::npos);
    const RunResult differs = RunDiff(dir, c.image, c.changed);
    EXPECT_EQ(differs.status, 1);
    EXPECT_EQ(differs.err, "");
    ExpectJsonMatchesText(RunDiff(dir, c.image, c.changed, {"--json"}), differs);
  }
}

// Names are shown as d88info shows them: a name in UTF-8 as text, other
// bytes escaped, so that text and JSON read back as exactly the bytes.
TEST(Diff, NamesInUtf8AreShownAsText) {
  const Bytes game = {0xE3, 0x82, 0xB2, 0xE3, 0x83, 0xBC, 0xE3, 0x83, 0xA0};  // ゲーム
  // Not valid UTF-8, so the tool shows it byte by byte: 0x51 and 0x5B are printable ASCII and
  // appear as Q and [, while 0x83, 0x81 and 0x80 become escapes.
  const Bytes sjis = {0x83, 0x51, 0x81, 0x5B, 0x83, 0x80};  // ゲーム in Shift_JIS
  Disk one = MakeDiskA(1);
  one.name = game;
  Disk two = MakeDiskA(1);
  two.name = sjis;
  TempDir dir;
  const RunResult r = RunDiff(dir, BuildDisk(one), BuildDisk(two));
  EXPECT_EQ(r.status, 1);
  // The doubled backslashes stand for escapes the tool prints as plain characters; the single ones
  // put the raw UTF-8 bytes in the expected text.
  EXPECT_NE(r.out.find("\"\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\" vs \"\\x83Q\\x81[\\x83\\x80\"\n"),
            std::string::npos)
      << r.out;
  const RunResult json = RunDiff(dir, BuildDisk(one), BuildDisk(two), {"--json"});
  const Json doc = Json::parse(json.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << json.out;
  const Json& names = doc["pairs"][0]["header"]["name"];
  EXPECT_EQ(names[0]["text"], "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0");
  // The hex form gives the name's bytes one by one, whichever way the text form had to show them.
  EXPECT_EQ(names[0]["hex"], "e382b2e383bce383a0");
  EXPECT_EQ(names[1]["text"], "\\x83Q\\x81[\\x83\\x80");
  EXPECT_EQ(names[1]["hex"], "8351815b8380");
}

// A file that is no D88 image gets d88info's note under its image line, and
// in the JSON document's notes of that image.
TEST(Diff, FileThatIsNoD88ImageIsNoted) {
  const Bytes text = PlainTextFile();
  TempDir dir;
  const RunResult r = RunDiff(dir, text, DiffSample());
  // An unlikely image is still compared, so the status is 1 for a difference and not 2 for
  // trouble.
  EXPECT_EQ(r.status, 1);
  // Matching from position 0 up to image 2's line pins the note's place: directly below image 1's
  // line, with nothing else between the two images.
  EXPECT_EQ(r.out.rfind("image 1:    \"one.d88\", 1 disk\n"
                        "  note:     the file does not look like a D88 image: disk 0's size "
                        "field, 1763732339, is more than the file's 2000 bytes, all 164 tracks "
                        "of its track table would start inside the header or past the file's "
                        "end, and no track starts right after a track table\n"
                        "image 2:    \"two.d88\", 2 disks\n",
                        0),
            0u)
      << r.out;
  const RunResult json = RunDiff(dir, text, DiffSample(), {"--json"});
  const Json doc = Json::parse(json.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << json.out;
  ASSERT_EQ(doc["images"][0]["notes"].size(), 1u);
  // The note is taken from the JSON and looked for in the text, so both forms must use the same
  // wording.
  EXPECT_NE(r.out.find("  note:     " + doc["images"][0]["notes"][0].get<std::string>() + "\n"),
            std::string::npos);
  // An image with nothing to note has an empty array, not null or a missing key.
  EXPECT_EQ(doc["images"][1]["notes"], Json::array());
}

TEST(Diff, UnwritableOutputIsTrouble) {
  if (!kHasPosixProcesses) GTEST_SKIP() << "/dev/full as standard output is POSIX only";
  TempDir dir;
  WriteFile(dir.File("one.d88"), DiffSample());
  RunOptions options{dir.path()};
  // Every write to /dev/full fails for lack of space. The file is compared with itself, which
  // would otherwise give status 0, so the 2 can only come from the failed output.
  options.stdoutTo = StdoutTo::kFull;
  const RunResult r = RunProgram(D88DIFF_PATH, {"one.d88", "one.d88"}, options);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "d88diff: cannot write the comparison: No space left on device\n");
}

}  // namespace
}  // namespace d88test
