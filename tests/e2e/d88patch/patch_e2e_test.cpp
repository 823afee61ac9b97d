// The built d88patch beside d88cut and d88diff: a patch made from two images
// applies to every dump whose five files are the same, and every refusal
// leaves nothing written.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <utility>

#include "digest/digests.h"
#include "tests/support/e2e_support.h"

namespace d88test {
namespace {

using Json = nlohmann::json;

// Everything runs with the test's own directory as the working directory, so the cases pass bare
// file names, and the messages compared further down hold those same bare names instead of a path
// that changes from run to run.
RunResult RunPatch(const TempDir& dir, const std::vector<std::string>& args) {
  return RunProgram(D88PATCH_PATH, args, {dir.path()});
}

// The sectors of a row, stepped as d88cut reads them: R 1 to 16 on a side,
// then the next logical track.
std::pair<int, int> RowSector(const CutRow& row, int k) {
  // `k` counts sectors from the row's first one, starting at 0, and R starts at 1. For a row that
  // starts at track 67 R 5, k = 14 gives R 19; that is past 16, so it becomes track 68 R 3. The
  // loop, rather than a single step, lets a row run over several tracks.
  int track = row.track;
  int r = row.sector + k;
  while (r > kSectorsPerSide) {
    r -= kSectorsPerSide;
    ++track;
  }
  return {track, r};
}

// Writes `bytes` over the file of `row` from `offset` on, in the disk's
// records, and notes each sector written to.
void EditFile(Disk& disk, const CutRow& row, int offset, const Bytes& bytes,
              std::set<std::pair<int, int>>* sectors) {
  // The work goes byte by byte because a run may cross sectors, and neighbouring sectors of a file
  // can lie on different tracks. Offset 300, for instance, is byte 44 of the row's second sector
  // (300 / 256 = 1, 300 % 256 = 44).
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int at = offset + static_cast<int>(i);
    const std::pair<int, int> sector = RowSector(row, at / kSectorSize);
    SectorRecord* record = FindRecord(disk, sector.first, sector.second);
    // A failed ASSERT returns from this function only, so the caller goes on with a partly edited
    // disk, though the test is already marked as failed.
    ASSERT_NE(record, nullptr);
    std::uint8_t& byte = record->data[static_cast<std::size_t>(at % kSectorSize)];
    // The old byte is compared before it is overwritten. A byte that already has the wanted value
    // does not put its sector in the set, since such a write leaves d88diff nothing to find.
    if (byte != bytes[i]) sectors->insert(sector);
    byte = bytes[i];
  }
}

// Random runs of random bytes over a random subset (never empty) of the five
// files. The Disk A signature, bytes 256 to 259 of PROG1, stays.
std::set<std::pair<int, int>> RandomEdits(std::mt19937& random, Disk& disk) {
  std::set<std::pair<int, int>> sectors;
  // One pass can leave the set empty, when the coin toss skips all rows or the runs drawn are
  // dropped at the signature, so passes repeat until some sector has changed. A patch between
  // equal images is refused by make, which would fail the round trip for no good reason.
  while (sectors.empty()) {
    for (const CutRow& row : kCutRows) {
      if (random() % 2 == 0) continue;
      const int runs = 1 + static_cast<int>(random() % 6);
      for (int i = 0; i < runs; ++i) {
        const int length = 1 + static_cast<int>(random() % 600);
        // The offset stays below size minus length, so a run ends inside its file. This needs each
        // row to be larger than 600 bytes, the longest run; otherwise the modulus could be zero
        // or, from a negative number, huge.
        const int offset = static_cast<int>(random() % static_cast<unsigned>(row.size - length));
        // The row on track 0 is PROG1. The run covers offset up to, but not including, offset +
        // length, so one of 6 bytes at 250 ends just before the signature and is kept, while one
        // of 7 bytes would touch byte 256 and is dropped.
        if (row.track == 0 && offset < 260 && offset + length > 256) continue;
        Bytes bytes(static_cast<std::size_t>(length));
        for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
        EditFile(disk, row, offset, bytes, &sectors);
      }
    }
  }
  return sectors;
}

// Cuts `image` (a file in `dir`) with d88cut in a folder of its own and
// returns the five files.
std::map<std::string, Bytes> CutFiles(const TempDir& dir, const std::string& image) {
  // The cut files carry the same five names whatever the image, so a folder named after the image
  // keeps them apart from the rest of the directory. The folder is also the working directory of
  // d88cut, which is why the image is reached through "../".
  const std::string folder = dir.File("cut-" + image);
  std::filesystem::create_directory(folder);
  RunOptions inFolder;
  inFolder.cwd = folder;
  // EXPECT, not ASSERT, because ASSERT can only be used in a function that returns void.
  EXPECT_EQ(RunProgram(D88CUT_PATH, {"../" + image}, inFolder).status, 0);
  std::map<std::string, Bytes> files;
  for (const CutRow& row : kCutRows) files[row.name] = ReadFile(folder + "/" + row.name);
  return files;
}

// The sectors d88diff finds differing between two images, by (track, R), and
// whether anything else differs: a header field or a track in one only.
std::set<std::pair<int, int>> DiffSectors(const TempDir& dir, const std::string& one,
                                          const std::string& two, bool* other) {
  const RunResult r = RunProgram(D88DIFF_PATH, {"--json", one, two}, {dir.path()});
  // Images that differ are the normal case here, so status 1 is accepted as well as 0; anything
  // higher counts as a failure and shows the program's messages.
  EXPECT_LE(r.status, 1) << r.err;
  const Json document = Json::parse(r.out);
  std::set<std::pair<int, int>> sectors;
  *other = false;
  // The listing may hold several pairs of disks. The flag gathers over all of them, so one
  // differing header or unmatched track anywhere sets it, and the sectors of all pairs go into one
  // set.
  for (const Json& pair : document["pairs"]) {
    *other = *other || pair["header"]["differs"].get<bool>() ||
             !pair["tracks_in_one_only"].empty();
    for (const Json& sector : pair["sectors"]) {
      sectors.insert({sector["track"].get<int>(), sector["r"].get<int>()});
    }
  }
  return sectors;
}

// Another dump of the same Disk A: another name, write protection, a track
// outside the files with its records stored in reverse order, a marked
// sector outside the files, and a Disk B before it.
Bytes VariantDump(Disk disk) {
  // The disk is taken by value, so these changes stay out of the caller's original, which the test
  // still needs.
  disk.name = {'O', 't', 'h', 'e', 'r', ' ', 'd', 'u', 'm', 'p'};
  disk.writeProtect = 0x10;
  // The same sectors in another order: a tool that found records by position instead of by ID
  // would read this track differently.
  std::reverse(disk.tracks[20].records.begin(), disk.tracks[20].records.end());
  FindRecord(disk, 30, 3)->status = 0xB0;
  // With Disk B first, Disk A is disk 1 and starts at another offset, so apply has to look for it
  // rather than take the first disk.
  return BuildImage({MakeDiskB(7), disk});
}

// Make, then apply to the original and to another dump, over random edits:
// both give the edited files exactly, and the other dump changes in no
// sector but those the edits touched.
TEST(Patch, RoundTripOfRandomEditsFitsEveryDump) {
  // The fixed seed gives the same edits on every run, so a failing trip can be repeated. The
  // generator is shared by the 12 trips, which therefore each continue its sequence.
  std::mt19937 random(30);
  for (int trip = 0; trip < 12; ++trip) {
    SCOPED_TRACE("trip " + std::to_string(trip));
    TempDir dir;
    const Disk original = MakeDiskA(1);
    Disk edited = original;
    const std::set<std::pair<int, int>> touched = RandomEdits(random, edited);
    // Both images end in the same Disk B, so the edits to Disk A are all that sets them apart.
    WriteFile(dir.File("original.d88"), BuildImage({original, MakeDiskB(2)}));
    WriteFile(dir.File("edited.d88"), BuildImage({edited, MakeDiskB(2)}));
    WriteFile(dir.File("variant.d88"), VariantDump(original));

    const RunResult made = RunPatch(dir, {"make", "original.d88", "edited.d88", "p.d88patch"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "");
    ASSERT_EQ(RunPatch(dir, {"apply", "p.d88patch", "original.d88", "out.d88"}).status, 0);
    const RunResult applied = RunPatch(dir, {"apply", "p.d88patch", "variant.d88", "v.d88"});
    ASSERT_EQ(applied.status, 0) << applied.err;
    // The variant's marked sector lies outside the files: no warning.
    EXPECT_EQ(applied.err, "");

    // Applied to its own original, the patch must give back the whole edited image, the untouched
    // Disk B included. The variant has other bytes around the files, so for it only the cut files
    // are compared, and then the sectors that changed.
    EXPECT_TRUE(SameBytes(ReadFile(dir.File("edited.d88")), ReadFile(dir.File("out.d88"))));
    const std::map<std::string, Bytes> want = WholeFiles(edited);
    const std::map<std::string, Bytes> got = CutFiles(dir, "v.d88");
    for (const CutRow& row : kCutRows) {
      EXPECT_TRUE(SameBytes(want.at(row.name), got.at(row.name))) << row.name;
    }
    bool other = true;
    EXPECT_EQ(DiffSectors(dir, "variant.d88", "v.d88", &other), touched);
    EXPECT_FALSE(other);
  }
}

// What make says of what it left out, and what show and apply print.
TEST(Patch, MakeNamesWhatItLeavesOutAndShowListsTheChanges) {
  const Disk original = MakeDiskA(1);
  Disk edited = original;
  std::set<std::pair<int, int>> sectors;
  EditFile(edited, kCutRows[1], 100, {'H', 'E', 'L', 'L', 'O'}, &sectors);
  EditFile(edited, kCutRows[1], 12287, {0x00}, &sectors);
  const std::string header = "left out: Disk A's header differs: ";
  const std::string outside =
      "left out: bytes outside the five files differ (d88diff original.d88 edited.d88 shows "
      "them)\n";
  const std::vector<std::pair<std::function<void(Disk&)>, std::string>> leftOut = {
      {[](Disk&) {}, ""},
      {[](Disk& disk) { disk.writeProtect = 0x10; }, header + "protected\n"},
      {[](Disk& disk) {
         disk.name = {'E', 'D', 'I', 'T'};
         FindRecord(disk, 20, 1)->data[0] ^= 0xFF;
       },
       header + "name\n" + outside},
      {[](Disk& disk) {
         std::reverse(disk.tracks[20].records.begin(), disk.tracks[20].records.end());
       },
       outside},
  };
  for (const auto& [change, lines] : leftOut) {
    SCOPED_TRACE(lines);
    TempDir dir;
    Disk changed = edited;
    change(changed);
    WriteFile(dir.File("original.d88"), BuildImage({original}));
    WriteFile(dir.File("edited.d88"), BuildImage({changed}));
    const RunResult made = RunPatch(dir, {"make", "original.d88", "edited.d88", "p.d88patch"});
    EXPECT_EQ(made.status, 0);
    EXPECT_EQ(made.err, "");
    EXPECT_EQ(made.out,
              "PROG2: 6 of 12288 bytes changed, in 2 runs\n"
              "PROG1, NORMAL, SASURAI, POCO: unchanged\n" + lines);
  }

  TempDir dir;
  WriteFile(dir.File("original.d88"), BuildImage({original}));
  // The header's words are d88diff's, its reserved bytes and a name that
  // differs after its NUL included.
  Bytes reserved = BuildImage({edited});
  reserved[0x13] = 0x01;
  reserved[kDiskNameOffset + 16] = 'Z';
  WriteFile(dir.File("edited.d88"), reserved);
  const RunResult fields = RunPatch(dir, {"make", "original.d88", "edited.d88", "h.d88patch"});
  EXPECT_EQ(fields.out, "PROG2: 6 of 12288 bytes changed, in 2 runs\n"
                        "PROG1, NORMAL, SASURAI, POCO: unchanged\n"
                        "left out: Disk A's header differs: name, reserved bytes\n");
  WriteFile(dir.File("edited.d88"), BuildImage({edited}));
  ASSERT_EQ(RunPatch(dir, {"make", "original.d88", "edited.d88", "p.d88patch"}).status, 0);
  const Json patch = Json::parse(ReadFile(dir.File("p.d88patch")));
  EXPECT_EQ(patch["format"], 1);
  ASSERT_EQ(patch["files"].size(), 1u);
  EXPECT_EQ(patch["files"][0]["name"], "PROG2");
  EXPECT_EQ(patch["files"][0]["runs"],
            Json::parse(R"([{"offset":100,"bytes":"48454c4c4f"},{"offset":12287,"bytes":"00"}])"));

  const RunResult shown = RunPatch(dir, {"show", "p.d88patch"});
  EXPECT_EQ(shown.status, 0);
  const std::string before = patch["files"][0]["before"]["crc32"].get<std::string>() +
                             ", SHA-1 " + patch["files"][0]["before"]["sha1"].get<std::string>();
  const std::string after = patch["files"][0]["after"]["crc32"].get<std::string>() + ", SHA-1 " +
                            patch["files"][0]["after"]["sha1"].get<std::string>();
  EXPECT_EQ(shown.out, "p.d88patch: format 1, 1 file\n"
                       "PROG2: 6 of 12288 bytes changed, in 2 runs\n"
                       "  runs:   offset 100 (5 bytes), offset 12287 (1 byte)\n"
                       "  before: CRC32 " + before + "\n"
                       "  after:  CRC32 " + after + "\n");

  const RunResult applied = RunPatch(dir, {"apply", "p.d88patch", "original.d88", "out.d88"});
  EXPECT_EQ(applied.status, 0);
  EXPECT_EQ(applied.out, "PROG2: 6 of 12288 bytes changed, in 2 of 48 sectors\n");
  EXPECT_EQ(applied.err, "");

  // Into a dump whose patched file has marked sectors: d88cut's warning,
  // after the file's line, and the marks kept.
  const auto marked = [](Disk disk) {
    FindRecord(disk, 68, 3)->status = 0xB0;
    FindRecord(disk, 68, 4)->deleted = 0x10;
    return disk;
  };
  WriteFile(dir.File("marked.d88"), BuildImage({marked(original)}));
  const RunResult warned = RunPatch(dir, {"apply", "p.d88patch", "marked.d88", "m.d88"});
  EXPECT_EQ(warned.status, 0);
  EXPECT_EQ(warned.out, "PROG2: 6 of 12288 bytes changed, in 2 of 48 sectors\n");
  EXPECT_EQ(warned.err,
            "d88patch: PROG2: warning: 2 of 48 sectors are marked in the image: track 68 R 3 "
            "(C 34 H 0) data CRC error (0xB0), track 68 R 4 (C 34 H 0) deleted data\n");
  EXPECT_TRUE(SameBytes(BuildImage({marked(edited)}), ReadFile(dir.File("m.d88"))));
}

// What a refusal case sets up in its directory besides original.d88,
// edited.d88 (PROG2 edited) and p.d88patch made from them.
struct Refusal {
  const char* name;
  // May be null, for a case that needs nothing beyond the three standard files.
  std::function<void(const TempDir&)> setUp;
  std::vector<std::string> args;
  // The complete error output, compared exactly, so a further warning would fail the case too.
  std::string err;
};

// The patch's document with one change made to it.
void EditPatch(const TempDir& dir, const std::function<void(Json&)>& change) {
  // The change is made on the parsed document and written back, so the file stays well-formed JSON
  // and the refusal comes from the changed value, not from a syntax error.
  Json patch = Json::parse(ReadFile(dir.File("p.d88patch")));
  change(patch);
  const std::string text = patch.dump();
  WriteFile(dir.File("p.d88patch"), Bytes(text.begin(), text.end()));
}

Disk WithoutRecord(Disk disk, int track, int r) {
  RemoveRecord(disk, track, r);
  return disk;
}

Digests DigestsJob(const Bytes& bytes) {
  HashJob job;
  job.runs.push_back({bytes.data(), bytes.size()});
  std::vector<HashJob*> jobs = {&job};
  HashAll(jobs);
  return job.digests;
}

// "CRC32 c, SHA-1 s" of the bytes, as d88patch names a file.
std::string DigestsOf(const Bytes& bytes) {
  const Digests digests = DigestsJob(bytes);
  return "CRC32 " + digests.crc32 + ", SHA-1 " + digests.sha1;
}

// A patch of PROG1 of `disk` that writes `bytes` at `offset`, its digests
// true, as make could not write it: d88put's checks alone refuse it.
std::function<void(const TempDir&)> PatchOfProg1(const Disk& disk, int offset, Bytes bytes) {
  return [=](const TempDir& dir) {
    const Bytes before = WholeFiles(disk).at("PROG1");
    Bytes after = before;
    std::copy(bytes.begin(), bytes.end(), after.begin() + offset);
    const Digests was = DigestsJob(before);
    const Digests now = DigestsJob(after);
    std::string hex;
    for (const std::uint8_t byte : bytes) {
      hex += "0123456789abcdef"[byte >> 4];
      hex += "0123456789abcdef"[byte & 15];
    }
    const Json patch = {
        {"format", 1},
        {"files",
         {{{"name", "PROG1"},
           {"size", before.size()},
           {"before", {{"crc32", was.crc32}, {"sha1", was.sha1}}},
           {"after", {{"crc32", now.crc32}, {"sha1", now.sha1}}},
           {"runs", {{{"offset", offset}, {"bytes", hex}}}}}}}};
    const std::string text = patch.dump();
    WriteFile(dir.File("p.d88patch"), Bytes(text.begin(), text.end()));
  };
}

TEST(Patch, RefusalsWriteNothing) {
  ASSERT_TRUE(StartHashing("patch_e2e_tests"));
  const Disk original = MakeDiskA(1);
  Disk edited = original;
  std::set<std::pair<int, int>> sectors;
  EditFile(edited, kCutRows[1], 100, {'H', 'E', 'L', 'L', 'O'}, &sectors);
  const std::string before = DigestsOf(WholeFiles(original).at("PROG2"));
  const std::string after = DigestsOf(WholeFiles(edited).at("PROG2"));
  const std::string other = DigestsOf(WholeFiles(MakeDiskA(5)).at("PROG2"));
  const auto write = [](const char* name, const std::vector<Disk>& disks) {
    return [=](const TempDir& dir) { WriteFile(dir.File(name), BuildImage(disks)); };
  };
  const auto edit = [](std::function<void(Json&)> change) {
    return [=](const TempDir& dir) { EditPatch(dir, change); };
  };
  const std::vector<Refusal> cases = {
      {"wrong base", write("other.d88", {MakeDiskA(5)}),
       {"apply", "p.d88patch", "other.d88", "out.d88"},
       "d88patch: other.d88: PROG2: wanted " + before + ", found " + other +
           ": not the file the patch was made from\n"},
      {"already patched", nullptr, {"apply", "p.d88patch", "edited.d88", "out.d88"},
       "d88patch: edited.d88: PROG2: wanted " + before + ", found " + after +
           ": already patched\n"},
      {"patch of another size", edit([](Json& p) { p["files"][0]["size"] = 12000; }),
       {"apply", "p.d88patch", "original.d88", "out.d88"},
       "d88patch: original.d88: PROG2: 12288 bytes, but the patch is for a PROG2 of 12000 "
       "bytes\n"},
      {"unknown format number", edit([](Json& p) { p["format"] = 2; }),
       {"apply", "p.d88patch", "original.d88", "out.d88"},
       "d88patch: p.d88patch: format 2 is not known: this d88patch reads format 1\n"},
      {"unknown file system", edit([](Json& p) { p["file_system"] = "CP/M"; }),
       {"apply", "p.d88patch", "original.d88", "out.d88"},
       "d88patch: p.d88patch: \"file_system\" \"CP/M\" is not known: this d88patch reads "
       "N88-BASIC\n"},
      {"run outside the file", edit([](Json& p) { p["files"][0]["runs"][0]["offset"] = 12286; }),
       {"apply", "p.d88patch", "original.d88", "out.d88"},
       "d88patch: p.d88patch: PROG2: run 1, 5 bytes at offset 12286, ends past the file's "
       "12288 bytes\n"},
      {"runs that do not give the after digests",
       edit([](Json& p) { p["files"][0]["runs"][0]["bytes"] = "48454c4c50"; }),
       {"apply", "p.d88patch", "original.d88", "out.d88"},
       "d88patch: p.d88patch: PROG2: its runs do not give the bytes its \"after\" digests "
       "name\n"},
      {"a file cut short", write("short.d88", {WithoutRecord(original, 68, 3)}),
       {"apply", "p.d88patch", "short.d88", "out.d88"},
       "d88patch: short.d88: PROG2: d88cut cuts 3584 of 12288 bytes (stops at track 68 R 3 "
       "(C 34 H 0): not found); the patch is for all 12288 bytes\n"},
      {"several Disk A", write("two.d88", {original, original}),
       {"apply", "p.d88patch", "two.d88", "out.d88"},
       "d88patch: two.d88: 2 Disk A in the image, disks 0 and 1: choose one with --disk N\n"},
      {"existing OUTPUT", write("out.d88", {MakeDiskB(3)}),
       {"apply", "p.d88patch", "original.d88", "out.d88"},
       "d88patch: out.d88: exists; give --force to replace it\n"},
      {"OUTPUT = IMAGE", nullptr,
       {"apply", "--force", "p.d88patch", "original.d88", "original.d88"},
       "d88patch: original.d88: is the same file as original.d88; an input is never "
       "overwritten\n"},
      {"make: a file cut short in one image", write("short.d88", {WithoutRecord(edited, 68, 3)}),
       {"make", "original.d88", "short.d88", "out.d88patch"},
       "d88patch: short.d88: PROG2: d88cut cuts 3584 of 12288 bytes (stops at track 68 R 3 "
       "(C 34 H 0): not found); a patch is made of whole files only\n"},
      {"OUTPUT = PATCH", nullptr,
       {"apply", "-f", "p.d88patch", "original.d88", "./p.d88patch"},
       "d88patch: ./p.d88patch: is the same file as p.d88patch; an input is never "
       "overwritten\n"},
      // Refused by its size alone, before it is read (a sparse file here).
      {"a patch of more than 64 MiB",
       [](const TempDir& dir) {
         std::filesystem::resize_file(dir.File("p.d88patch"), (std::uintmax_t{64} << 20) + 1);
       },
       {"show", "p.d88patch"},
       "d88patch: p.d88patch: more than 67108864 bytes: too large for a patch\n"},
      {"IMAGE and PATCH swapped", nullptr, {"apply", "original.d88", "p.d88patch", "out.d88"},
       "d88patch: original.d88 looks like a D88 image: the patch comes first: d88patch apply "
       "PATCH IMAGE OUTPUT\n"},
      // The file is named, as d88put names it, though no path of it is given.
      {"a patch that breaks the Disk A signature",
       PatchOfProg1(original, 256, {'N', 'O', 'N', 'E'}),
       {"apply", "p.d88patch", "original.d88", "out.d88"},
       "d88patch: PROG1: bytes 256 to 259 are not the Disk A signature, so the new image would "
       "not be recognised\n"},
      {"make: the same files", nullptr, {"make", "original.d88", "original.d88", "out.d88patch"},
       "d88patch: original.d88: holds the same five files as original.d88; no patch written\n"},
      {"make: PATCH = EDITED", nullptr, {"make", "-f", "original.d88", "edited.d88", "edited.d88"},
       "d88patch: edited.d88: is the same file as edited.d88; an input is never overwritten\n"},
  };
  for (const Refusal& refusal : cases) {
    SCOPED_TRACE(refusal.name);
    TempDir dir;
    WriteFile(dir.File("original.d88"), BuildImage({original}));
    WriteFile(dir.File("edited.d88"), BuildImage({edited}));
    ASSERT_EQ(RunPatch(dir, {"make", "original.d88", "edited.d88", "p.d88patch"}).status, 0);
    if (refusal.setUp) refusal.setUp(dir);
    std::map<std::string, Bytes> kept;
    for (const std::string& name : dir.List()) kept[name] = ReadFile(dir.File(name));

    const RunResult r = RunPatch(dir, refusal.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, refusal.err);
    std::map<std::string, Bytes> now;
    for (const std::string& name : dir.List()) now[name] = ReadFile(dir.File(name));
    EXPECT_TRUE(now == kept) << "a file was written or changed";
  }
}

// --disk picks the Disk A of an image that holds several; the command line
// is read by the rules every tool shares.
TEST(Patch, DiskOptionAndCommandLine) {
  TempDir dir;
  const Disk original = MakeDiskA(1);
  Disk edited = original;
  std::set<std::pair<int, int>> sectors;
  EditFile(edited, kCutRows[4], 0, {1, 2, 3}, &sectors);
  WriteFile(dir.File("original.d88"), BuildImage({original, original}));
  WriteFile(dir.File("edited.d88"), BuildImage({original, edited}));
  EXPECT_EQ(RunPatch(dir, {"make", "original.d88", "edited.d88", "p"}).status, 1);
  ASSERT_EQ(RunPatch(dir, {"make", "--disk", "1", "original.d88", "edited.d88", "p"}).status, 0);
  ASSERT_EQ(RunPatch(dir, {"apply", "--disk=0", "p", "original.d88", "out.d88"}).status, 0);
  EXPECT_TRUE(SameBytes(BuildImage({edited, original}), ReadFile(dir.File("out.d88"))));
  // A Disk A before a Disk B, as the sample image: --disk 0 reads the five
  // files of disk 0, not of the disk selected last.
  WriteFile(dir.File("a.d88"), BuildImage({original, MakeDiskB(2)}));
  WriteFile(dir.File("b.d88"), BuildImage({edited, MakeDiskB(2)}));
  ASSERT_EQ(RunPatch(dir, {"make", "--disk", "0", "a.d88", "b.d88", "first.d88patch"}).status, 0);
  const RunResult first =
      RunPatch(dir, {"apply", "--disk", "0", "first.d88patch", "a.d88", "c.d88"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_TRUE(SameBytes(ReadFile(dir.File("b.d88")), ReadFile(dir.File("c.d88"))));

  // A disk past the last, in every tool's words.
  const RunResult past = RunPatch(dir, {"make", "--disk", "2", "original.d88", "edited.d88", "q"});
  EXPECT_EQ(past.status, 1);
  EXPECT_EQ(past.err, "d88patch: original.d88: no disk 2: the image holds disks 0 to 1\n");

  // The help's synopsis.
  const std::string usage =
      "Usage: d88patch make [-f] [--disk N] ORIGINAL EDITED PATCH\n"
      "       d88patch apply [-f] [--disk N] PATCH IMAGE OUTPUT\n"
      "       d88patch show PATCH (d88patch --help for more)\n";
  const std::vector<std::pair<std::vector<std::string>, std::string>> wrong = {
      {{}, "a command expected: make, apply or show"},
      {{"cut", "x"}, "no command cut: make, apply or show expected"},
      {{"make", "a", "b"}, "make: ORIGINAL, EDITED and PATCH expected"},
      {{"apply", "a", "b", "c", "d"}, "apply: only PATCH, IMAGE and OUTPUT expected"},
      {{"show", "-f", "p"}, "show takes no options"},
      {{"make", "-ff", "a", "b", "c"}, "unknown option: -ff"},
      {{"apply", "--disk", "x", "p", "i", "o"}, "--disk takes a disk number, not: x"},
  };
  for (const auto& [args, problem] : wrong) {
    const RunResult r = RunPatch(dir, args);
    EXPECT_EQ(r.status, 2) << problem;
    EXPECT_EQ(r.err, "d88patch: " + problem + "\n" + usage);
  }
  const RunResult version = RunPatch(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "d88patch " D88_VERSION "\n");
}

}  // namespace
}  // namespace d88test
