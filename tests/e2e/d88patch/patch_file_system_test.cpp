// d88patch on disks that hold the N88-BASIC file system: a file edited in
// place goes round through d88put, d88diff, d88patch make and apply and
// d88get, and
// every refusal (a chain not whole, a size change, a disk of another kind)
// leaves nothing written.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>

#include "n88/host_name.h"
#include "tests/support/e2e_support.h"
#include "tests/support/n88_crafted_disks.h"

namespace d88test {
namespace {

// Drives the built d88 tools as separate programs inside a temporary folder and compares their
// exit status, their exact output and the bytes they write. The disks come from N88DiskBuilder or
// CraftN88Disk, and WithFileBytes makes an edited twin without any tool, so the expected image
// does not depend on the code under test. The tests go from a full round trip, through a file that
// only one disk holds, to a table of refusals. In each of them p.json is made by one run and read
// by later ones, so the order of the runs matters.
RunResult RunTool(const char* tool, const TempDir& dir, const std::vector<std::string>& args) {
  return RunProgram(tool, args, {dir.path()});
}

// `disk` with the file's bytes replaced by `bytes` (of its size) in the
// sectors the builder placed it in.
Disk WithFileBytes(Disk disk, const N88PlacedFile& file, const Bytes& bytes) {
  // Sector k takes bytes k * 256 up to (k + 1) * 256, so `bytes` must hold at least 256 for each
  // placed sector. The record is used without a null check: `disk` must hold every sector that
  // `file` lists.
  for (std::size_t k = 0; k < file.sectors.size(); ++k) {
    const N88PlacedSector& at = file.sectors[k];
    SectorRecord* record = FindRecord(disk, at.track, at.r);
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(k * 256),
              bytes.begin() + static_cast<std::ptrdiff_t>((k + 1) * 256), record->data.begin());
  }
  // The disk came in by value, so the caller's original stays as it was and can be compared with
  // this one.
  return disk;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search goes on one character after the last match, so matches that overlap would be
  // counted too.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

TEST(PatchFileSystem, AnEditedFileGoesRoundThroughDiffMakeApplyAndGet) {
  N88DiskBuilder builder(N88Media::k2D, 31);
  std::mt19937 random(31);
  builder.AddRandomFiles(random, 10);
  const Disk original = builder.Build(true, 4);
  // The largest file, edited in its first and last sectors.
  const N88PlacedFile& file = *std::max_element(
      builder.Files().begin(), builder.Files().end(),
      [](const N88PlacedFile& a, const N88PlacedFile& b) {
        // `file` refers into the builder's own list, so the builder has to outlive it and take no
        // more files from here on.
        return a.bytes.size() < b.bytes.size();
      });
  // With one sector the first and last edits would share it, and the "2 sectors" expected below
  // could not come out.
  ASSERT_GE(file.sectors.size(), 2u);
  Bytes edited = file.bytes;
  // Four bytes in a row, 10 to 13, and then the last byte: 5 bytes in 2 runs, in 2 sectors. XOR
  // with a value other than zero changes a byte whatever the random content was, so these counts
  // hold for any file drawn.
  for (std::size_t i = 10; i < 14; ++i) edited[i] ^= 0xA5;
  edited[edited.size() - 1] ^= 0x01;
  const std::string name = N88HostName(file.name.data());

  TempDir dir;
  WriteFile(dir.File("original.d88"), BuildDisk(original));
  const Bytes editedImage = BuildDisk(WithFileBytes(original, file, edited));
  // The edited file put back by d88put gives the image the builder makes.
  std::filesystem::create_directory(dir.File("work"));
  // The folder holds the edited file alone, so the other files must come through the put as they
  // are on the disk.
  WriteFile(dir.File("work/" + name), edited);
  const RunResult put = RunTool(D88PUT_PATH, dir, {"-C", "work", "original.d88", "edited.d88"});
  ASSERT_EQ(put.status, 0) << put.err;
  ASSERT_TRUE(SameBytes(ReadFile(dir.File("edited.d88")), editedImage));

  const RunResult diff = RunTool(D88DIFF_PATH, dir, {"original.d88", "edited.d88"});
  // Status 1 here means that differences were found, not that the run failed.
  EXPECT_EQ(diff.status, 1);
  // That file differs, every other is the same.
  EXPECT_EQ(Count(diff.out, " differs: "), 1u) << diff.out;
  EXPECT_NE(diff.out.find(" " + name + " "), std::string::npos) << diff.out;
  EXPECT_NE(diff.out.find("differs: 5 of " + std::to_string(edited.size()) +
                          " bytes differ, first at offset 10; 2 sectors: "),
            std::string::npos)
      << diff.out;
  EXPECT_EQ(Count(diff.out, " same\n"), builder.Files().size() - 1) << diff.out;

  const RunResult made =
      RunTool(D88PATCH_PATH, dir, {"make", "original.d88", "edited.d88", "p.json"});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.err, "");
  // Only the first line is compared. If there were no line break, npos + 1 wraps to 0, the left
  // side is empty and the check fails.
  EXPECT_EQ(made.out.substr(0, made.out.find('\n') + 1),
            name + ": 5 of " + std::to_string(edited.size()) + " bytes changed, in 2 runs\n");
  const Bytes patch = ReadFile(dir.File("p.json"));
  EXPECT_NE(std::string(patch.begin(), patch.end()).find("\"file_system\": \"N88-BASIC\""),
            std::string::npos);

  const RunResult applied =
      RunTool(D88PATCH_PATH, dir, {"apply", "p.json", "original.d88", "out.d88"});
  EXPECT_EQ(applied.status, 0) << applied.err;
  // The same edit is counted in sectors here, where make counted it in runs, and this must be the
  // whole output.
  EXPECT_EQ(applied.out, name + ": 5 of " + std::to_string(edited.size()) +
                             " bytes changed, in 2 of " + std::to_string(file.sectors.size()) +
                             " sectors\n");
  EXPECT_TRUE(SameBytes(ReadFile(dir.File("out.d88")), editedImage));

  std::filesystem::create_directory(dir.File("got"));
  // Reading the file back by name shows that its directory entry and chain still lead to the
  // edited bytes.
  const RunResult got = RunTool(D88GET_PATH, dir, {"-C", "got", "out.d88", name});
  EXPECT_EQ(got.status, 0) << got.err;
  EXPECT_TRUE(SameBytes(ReadFile(dir.File("got/" + name)), edited));

  const RunResult shown = RunTool(D88PATCH_PATH, dir, {"show", "p.json"});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out.substr(0, shown.out.find('\n') + 1),
            "p.json: format 1, of an N88-BASIC file system, 1 file\n");
}

// A file on one disk only is no part of a patch, and is said to be left out.
TEST(PatchFileSystem, MakeNamesAFileOnOneDiskOnly) {
  N88DiskBuilder base(N88Media::k2HD, 9);
  const std::vector<int> free = base.FreeClusters();
  // 7000 bytes fill 27 sectors and part of a 28th, so the messages below count 28 * 256 = 7168
  // bytes. The two clusters are given in descending order of the free list, so the chain does not
  // simply run forward.
  const N88PlacedFile keep =
      base.AddFile(N88Name("KEEP", "BIN"), 0x01, Bytes(7000, 0x11), {free[3], free[1]});
  // A copy of the builder keeps KEEP.BIN in the same clusters, so `keep` describes its sectors on
  // both disks.
  N88DiskBuilder added = base;
  added.AddFile(N88Name("NEW", "DAT"), 0x00, Bytes(100, 0x22), {free[5]});
  Bytes edited = keep.bytes;
  // Offset 6999 is the last of the 7000 bytes given; 0x11 becomes 0x12, the one changed byte.
  edited[6999] = 0x12;
  // Adding NEW.DAT also changes bytes that belong to no file the disks share, hence this line in
  // the first case.
  const std::string outside =
      "left out: bytes outside the files differ (d88diff a.d88 b.d88 shows them)\n";
  const struct {
    const char* what;
    Disk b;
    int status;
    std::string out, err;
  } kCases[] = {
      {"an edit beside it", WithFileBytes(added.Build(), keep, edited), 0,
       "KEEP.BIN: 1 of 7168 bytes changed, in 1 run\nleft out: NEW.DAT: only in b.d88\n" + outside,
       ""},
      {"nothing else", added.Build(), 1, "",
       "d88patch: b.d88: no file that a.d88 also holds differs; no patch written (a patch "
       "neither adds nor removes a file)\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir.File("a.d88"), BuildDisk(base.Build()));
    WriteFile(dir.File("b.d88"), BuildDisk(c.b));
    const RunResult r = RunTool(D88PATCH_PATH, dir, {"make", "a.d88", "b.d88", "p.json"});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    // The patch file must exist exactly when the run succeeds.
    EXPECT_EQ(std::filesystem::exists(dir.File("p.json")), c.status == 0);
  }
}

// Each case first makes a good p.json, then runs one command that must fail with exactly one
// message and leave no out.d88.
TEST(PatchFileSystem, RefusalsWriteNothing) {
  const N88CraftedDisk whole = CraftN88Disk(N88Media::k2D, N88Craft::kNone);
  const N88CraftedDisk loop = CraftN88Disk(N88Media::k2D, N88Craft::kLoop);
  const N88PlacedFile& a = whole.files[0];
  const N88PlacedFile& b = whole.files[1];
  Bytes changed = a.bytes;
  // Offset 300 lies in the file's second sector, at its byte 44.
  changed[300] ^= 0xFF;
  Bytes changedB = b.bytes;
  changedB[0] ^= 0xFF;
  // B.BAS a cluster longer, A.BIN edited: the sizes differ.
  N88DiskBuilder longer(N88Media::k2D, 21);
  const std::vector<int> free = longer.FreeClusters();
  // A.BIN gets the bytes it has on the whole disk, so B.BAS, with 3 * 2048 = 6144 bytes, is the
  // file whose size the messages complain about.
  longer.AddFile(N88Name("A", "BIN"), 0x01, a.bytes, {free[9], free[3], free[6]});
  longer.AddFile(N88Name("B", "BAS"), 0x80, Bytes(3 * 2048, 0x33), {free[1], free[7], free[8]});
  // The cluster numbers are taken from the crafted disk, so the text follows it if its layout
  // changes.
  const std::string loopWhy = "A.BIN: the chain loops: cluster " + std::to_string(loop.cluster) +
                              " leads back to cluster " + std::to_string(loop.value);

  const struct {
    const char* what;
    Disk original, edited;  // made into p.json, then the case's run
    // Called inside the loop, when the case runs. The lambdas that capture by reference use `loop`
    // and `longer`, which live until the test ends.
    std::function<Bytes()> other;  // other.d88
    // The make cases also name out.d88 as their output, so one check at the end serves both
    // commands.
    std::vector<std::string> args;
    std::string err;
  } kCases[] = {
      {"apply to a chain that loops", whole.disk, WithFileBytes(whole.disk, a, changed),
       [&] { return BuildDisk(loop.disk); }, {"apply", "p.json", "other.d88", "out.d88"},
       "d88patch: other.d88: A.BIN: not patched: " + loopWhy + "\n"},
      {"make from a chain that loops", whole.disk, WithFileBytes(whole.disk, a, changed),
       [&] { return BuildDisk(loop.disk); }, {"make", "other.d88", "edited.d88", "out.d88"},
       "d88patch: other.d88: A.BIN: cannot be patched: " + loopWhy + "\n"},
      {"make across a size change", whole.disk, WithFileBytes(whole.disk, a, changed),
       [&] { return BuildDisk(longer.Build()); }, {"make", "original.d88", "other.d88", "out.d88"},
       "d88patch: B.BAS: " + std::to_string(whole.files[1].bytes.size()) +
           " bytes in original.d88, 6144 bytes in other.d88; a patch keeps each file's size\n"},
      {"apply across a size change", whole.disk, WithFileBytes(whole.disk, b, changedB),
       [&] { return BuildDisk(longer.Build()); }, {"apply", "p.json", "other.d88", "out.d88"},
       "d88patch: other.d88: B.BAS: 6144 bytes, but the patch is for a B.BAS of " +
           std::to_string(b.bytes.size()) + " bytes\n"},
      {"apply to a Disk A", whole.disk, WithFileBytes(whole.disk, a, changed),
       [] { return BuildImage({MakeDiskA(1)}); }, {"apply", "p.json", "other.d88", "out.d88"},
       "d88patch: other.d88: disk 0 is a Disk A, but the patch is of an N88-BASIC file "
       "system's files\n"},
      {"make from a Disk A", whole.disk, WithFileBytes(whole.disk, a, changed),
       [] { return BuildImage({MakeDiskA(1)}); }, {"make", "original.d88", "other.d88", "out.d88"},
       "d88patch: other.d88: disk 0 is a Disk A, but original.d88's disk 0 holds an N88-BASIC "
       "file system; a patch is of one kind of disk's files\n"},
      {"apply to a disk without the file", whole.disk, WithFileBytes(whole.disk, a, changed),
       [] {
         // A valid disk whose only file is Z.BIN; the message lists the files that the disk does
         // hold.
         N88DiskBuilder other(N88Media::k2D, 21);
         other.AddFile(N88Name("Z", "BIN"), 0x01, Bytes(256, 1), {other.FreeClusters()[0]});
         return BuildDisk(other.Build());
       },
       {"apply", "p.json", "other.d88", "out.d88"},
       "d88patch: p.json: file 1: \"A.BIN\" is none of Z.BIN\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir.File("original.d88"), BuildDisk(c.original));
    WriteFile(dir.File("edited.d88"), BuildDisk(c.edited));
    WriteFile(dir.File("other.d88"), c.other());
    const RunResult made =
        RunTool(D88PATCH_PATH, dir, {"make", "original.d88", "edited.d88", "p.json"});
    // If this make failed, the apply cases would be refused for lack of a patch and not for the
    // reason under test.
    ASSERT_EQ(made.status, 0) << made.err;
    const RunResult r = RunTool(D88PATCH_PATH, dir, c.args);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.d88")));
  }
}

}  // namespace
}  // namespace d88test
