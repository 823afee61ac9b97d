// d88put on disks of the N88-BASIC file system, which no table names: an
// edited file of the same size goes back into exactly its sectors along its
// chain, found by its host name (katakana, %XX), and reads back as edited;
// a size change, a chain that is not whole, a host name two entries share
// and names one file stands for where case is not told apart are refused
// with nothing written; --disk chooses among such disks.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "n88/host_name.h"
#include "tests/e2e/d88put/put_e2e_support.h"
#include "tests/support/n88_crafted_disks.h"

namespace d88test {
namespace {

namespace fs = std::filesystem;

constexpr int kClusterBytes = 8 * 256;  // on a 2D disk
// The host name of the entry 0xB1 0xB2 0xB3 "BAS": half-width katakana.
const std::string kKatakana = "\xEF\xBD\xB1\xEF\xBD\xB2\xEF\xBD\xB3.BAS";  // ｱｲｳ.BAS

// A 2D disk whose files show a misplaced write: a fragmented chain stored
// out of order, names in katakana and with bytes that need %XX, a name that
// is another's with an extension, an ASCII save, an empty file.
struct TestDisk {
  Disk disk;
  std::vector<N88PlacedFile> files;

  const N88PlacedFile& Named(const std::string& host) const {
    for (const N88PlacedFile& file : files) {
      if (N88HostName(file.name.data()) == host) return file;
    }
    throw std::invalid_argument("no file " + host);
  }
};

Bytes Content(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

TestDisk MakeTestDisk(int seed) {
  N88DiskBuilder builder(N88Media::k2D, seed);
  const std::vector<int> free = builder.FreeClusters();
  const auto s = static_cast<unsigned>(seed);
  builder.AddFile(N88Name("A", "BIN"), 0x01, Content(2 * kClusterBytes + 300, s),
                  {free[20], free[4], free[40]});
  builder.AddFile(N88Name("GAME", ""), 0x80, Content(700, s + 1), {free[7]});
  builder.AddDeletedEntry(N88Name("OLD", "BAS"), free[8]);
  builder.AddFile(N88Name("GAME", "DAT"), 0x01, Content(kClusterBytes + 10, s + 2),
                  {free[31], free[30]});
  builder.AddFile(N88Name("\xB1\xB2\xB3", "BAS"), 0x80, Content(600, s + 3), {free[12]});
  builder.AddFile(N88Name("A/B%", ""), 0x01, Content(256, s + 4), {free[50]});
  builder.AddAsciiFile(N88Name("C", "TXT"), "10 PRINT 1\r\n", {free[51]});
  builder.AddFile(N88Name("E", "DAT"), 0x01, Bytes(), {free[52]});
  return {builder.Build(true, static_cast<unsigned>(seed)), builder.Files()};
}

// `disk` with `file`'s bytes at `offsets` changed as Edited changes them.
Disk WithEdit(Disk disk, const N88PlacedFile& file, const std::vector<std::size_t>& offsets) {
  for (std::size_t at : offsets) {
    const N88PlacedSector& sector = file.sectors[at / 256];
    FindRecord(disk, sector.track, sector.r)->data[at % 256] ^= 0x5A;
  }
  return disk;
}

Bytes Edited(Bytes bytes, const std::vector<std::size_t>& offsets) {
  for (std::size_t at : offsets) bytes[at] ^= 0x5A;
  return bytes;
}

RunResult RunGet(const TempDir& dir, const std::vector<std::string>& args) {
  RunOptions options;
  options.cwd = dir.path();
  return RunProgram(D88GET_PATH, args, options);
}

TEST(PutFileSystem, PutsAnEditedFileBackIntoItsSectorsAlone) {
  struct EditCase {
    const char* what;
    std::string host;
    std::vector<std::size_t> offsets;
    int sectorsChanged;
  };
  const EditCase cases[] = {
      // Its first byte, one in its second cluster, its last.
      {"a chain out of order", "A.BIN", {0, kClusterBytes + 5, 2 * kClusterBytes + 511}, 3},
      {"a katakana name", kKatakana, {10, 599}, 2},
      {"a name in %XX", "A%2FB%25", {0, 255}, 1},
      // GAME, a name GAME.DAT begins with, is not there: GAME.DAT is no
      // misnamed GAME.
      {"a name another's with an extension", "GAME.DAT", {kClusterBytes + 9}, 1},
  };
  const TestDisk test = MakeTestDisk(34);
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir.File("image.d88"), BuildDisk(test.disk));
    fs::create_directory(dir.File("work"));
    const N88PlacedFile& file = test.Named(c.host);
    const Bytes edit = Edited(file.bytes, c.offsets);
    WriteFile(dir.File("work/" + c.host), edit);

    const RunResult r = RunPut(dir, {"-C", "work", "image.d88", "out.d88"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, PutLine(c.host, static_cast<int>(c.offsets.size()),
                             static_cast<int>(file.bytes.size()), c.sectorsChanged,
                             static_cast<int>(file.sectors.size())));
    // Every other byte of the image as it was.
    EXPECT_TRUE(SameBytes(ReadFile(dir.File("out.d88")),
                          BuildDisk(WithEdit(test.disk, file, c.offsets))));

    fs::create_directory(dir.File("check"));
    const RunResult back = RunGet(dir, {"-C", "check", "out.d88", c.host});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_TRUE(SameBytes(ReadFile(dir.File("check/" + c.host)), edit));
  }
}

// Every file as d88get wrote it, the empty one too, goes back unchanged.
TEST(PutFileSystem, TheFilesD88getWroteGoBackUnchanged) {
  TempDir dir;
  const Bytes image = BuildDisk(MakeTestDisk(35).disk);
  WriteFile(dir.File("image.d88"), image);
  fs::create_directory(dir.File("work"));
  ASSERT_EQ(RunGet(dir, {"-C", "work", "image.d88"}).status, 0);

  const RunResult r = RunPut(dir, {"-C", "work", "image.d88", "out.d88"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "A.BIN, GAME, GAME.DAT, " + kKatakana +
                ", A%2FB%25, C.TXT, E.DAT: unchanged\n"
                "nothing changed: out.d88 holds the same bytes as image.d88\n");
  EXPECT_TRUE(SameBytes(ReadFile(dir.File("out.d88")), image));
}

TEST(PutFileSystem, RefusalsWriteNothing) {
  struct Refusal {
    const char* what;
    Bytes image;
    std::function<void(const TempDir&)> setUp;  // the folder work/
    std::vector<std::string> args;
    std::string err;
  };
  const TestDisk test = MakeTestDisk(36);
  const Bytes a = test.Named("A.BIN").bytes;
  const auto given = [](const std::string& name, const Bytes& bytes) {
    return [name, bytes](const TempDir& dir) { WriteFile(dir.File("work/" + name), bytes); };
  };
  const auto resized = [&a](int delta) {
    Bytes bytes = a;
    bytes.resize(bytes.size() + static_cast<std::size_t>(delta), 0x42);
    return bytes;
  };
  const auto crafted = [](N88Craft craft) { return CraftN88Disk(N88Media::k2D, craft); };
  const N88CraftedDisk loop = crafted(N88Craft::kLoop);
  const N88CraftedDisk missing = crafted(N88Craft::kMissingSector);
  const N88CraftedDisk sameName = crafted(N88Craft::kSameName);
  const N88PlacedSector gone = missing.sector;
  const std::vector<std::string> plain = {"-C", "work", "image.d88", "out.d88"};
  const Refusal refusals[] = {
      {"a byte more", BuildDisk(test.disk), given("A.BIN", resized(1)), plain,
       "d88put: work/A.BIN: 4609 bytes, 1 byte too many: it must be exactly 4608\n"},
      {"a byte fewer", BuildDisk(test.disk), given("A.BIN", resized(-1)), plain,
       "d88put: work/A.BIN: 4607 bytes, 1 byte too few: it must be exactly 4608\n"},
      {"a byte for the empty file", BuildDisk(test.disk), given("E.DAT", Bytes(1, 0x42)), plain,
       "d88put: work/E.DAT: 1 byte, 1 byte too many: it must be exactly 0\n"},
      // Of the size its sectors give, but they are not the file's.
      {"a chain that loops", BuildDisk(loop.disk), given("A.BIN", loop.files[0].bytes), plain,
       "d88put: work/A.BIN: not put back: A.BIN: the chain loops: cluster " +
           std::to_string(loop.cluster) + " leads back to cluster " +
           std::to_string(loop.value) + "\n"},
      {"a sector missing", BuildDisk(missing.disk), given("A.BIN", missing.files[0].bytes), plain,
       "d88put: work/A.BIN: not put back: A.BIN: sector C " + std::to_string(gone.c) + " H " +
           std::to_string(gone.h) + " R " + std::to_string(gone.r) + " is missing\n"},
      // One file of the folder for two entries: neither is known to be it.
      {"a host name two entries share", BuildDisk(sameName.disk),
       given("A.BIN", sameName.files[0].bytes), plain,
       "d88put: work/A.BIN: not put back: entries 0 and 3 have one host name, A.BIN\n"},
      // What is not a file of the disk is left alone.
      {"none of the disk's files", BuildDisk(test.disk), given("NOTES.TXT", a), plain,
       "d88put: work: holds none of A.BIN, GAME, GAME.DAT, " + kKatakana +
           ", A%2FB%25, C.TXT, E.DAT\n"},
      {"several such disks", BuildImage({test.disk, MakeTestDisk(37).disk}), given("A.BIN", a),
       plain, "d88put: image.d88: several disks hold an N88-BASIC file system; give --disk N\n"},
  };
  for (const Refusal& c : refusals) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir.File("image.d88"), c.image);
    fs::create_directory(dir.File("work"));
    c.setUp(dir);
    const RunResult r = RunPut(dir, c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(fs::exists(dir.File("out.d88")));
  }
}

// B.BAS and b.bas: two files where names tell case apart, else one file
// that cannot be put back as both.
TEST(PutFileSystem, NamesThatDifferInCaseAlone) {
  TempDir dir;
  const N88CraftedDisk crafted = CraftN88Disk(N88Media::k2D, N88Craft::kNamesByCase);
  WriteFile(dir.File("image.d88"), BuildDisk(crafted.disk));
  fs::create_directory(dir.File("work"));
  const N88PlacedFile& b = crafted.files[1];
  WriteFile(dir.File("work/B.BAS"), Edited(b.bytes, {3}));
  const bool oneFile = fs::exists(dir.File("work/b.bas"));

  const RunResult r = RunPut(dir, {"-C", "work", "image.d88", "out.d88"});
  if (oneFile) {
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "d88put: work/b.bas: is work/B.BAS here, where names that differ in case alone are "
              "one file; it cannot be put back as both\n");
    EXPECT_FALSE(fs::exists(dir.File("out.d88")));
  } else {
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, PutLine("B.BAS", 1, static_cast<int>(b.bytes.size()), 1,
                             static_cast<int>(b.sectors.size())));
    EXPECT_TRUE(
        SameBytes(ReadFile(dir.File("out.d88")), BuildDisk(WithEdit(crafted.disk, b, {3}))));
  }
}

TEST(PutFileSystem, DiskChoosesAmongSeveralSuchDisks) {
  TempDir dir;
  const TestDisk first = MakeTestDisk(38);
  const TestDisk second = MakeTestDisk(39);
  WriteFile(dir.File("image.d88"), BuildImage({first.disk, second.disk}));
  fs::create_directory(dir.File("work"));
  const N88PlacedFile& file = second.Named("A.BIN");
  WriteFile(dir.File("work/A.BIN"), Edited(file.bytes, {100}));

  const RunResult r = RunPut(dir, {"--disk", "1", "-C", "work", "image.d88", "out.d88"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, PutLine("A.BIN", 1, 4608, 1, 18));
  EXPECT_TRUE(SameBytes(ReadFile(dir.File("out.d88")),
                        BuildImage({first.disk, WithEdit(second.disk, file, {100})})));
}

}  // namespace
}  // namespace d88test
