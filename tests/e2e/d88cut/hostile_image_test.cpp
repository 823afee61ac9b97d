// The whole tool on hostile and damaged images: whatever the fields say, the
// run finishes, prints only its own messages, writes only its five names, and
// no output is longer than its table size.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/e2e_support.h"
#include "tests/support/hostile_images.h"

namespace fs = std::filesystem;

namespace d88test {
namespace {

const std::map<std::string, std::uintmax_t> kTableSizes = [] {
  std::map<std::string, std::uintmax_t> sizes;
  for (const CutRow& row : kCutRows) sizes[row.name] = static_cast<std::uintmax_t>(row.size);
  return sizes;
}();

std::string ShortWarning(const std::string& name, int got, int size) {
  return "d88cut: " + name + ": warning: only " + std::to_string(got) + " of " +
         std::to_string(size) + " bytes could be read\n";
}

// The Disk A line followed by the cutting lines of `names`, in that order.
std::string DiskAWith(const std::vector<std::string>& names) {
  std::string out = kDiskALine;
  for (const std::string& name : names) out += CuttingLine(name);
  return out;
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::int32_t SizeOf(const Disk& disk) {
  return static_cast<std::int32_t>(BuildDisk(disk).size());
}

const std::regex kWarning("d88cut: (\\w+): warning: only (\\d+) of \\d+ bytes could be read\n");

// Every line is one of the tool's own: recognition and cutting lines on
// standard output, short-read warnings on standard error.
void ExpectOnlyOwnMessages(const RunResult& r) {
  std::set<std::string> own = {kDiskALine, kDiskBLine};
  for (const auto& row : kTableSizes) own.insert(CuttingLine(row.first));
  for (std::size_t at = 0; at < r.out.size();) {
    const std::size_t end = r.out.find('\n', at);
    const std::string line = r.out.substr(at, end == std::string::npos ? end : end - at + 1);
    EXPECT_EQ(own.count(line), 1u) << line;
    at += line.size();
  }
  std::string rest = std::regex_replace(r.err, kWarning, "");
  if (rest == MoreDisksWarning()) rest.clear();
  EXPECT_EQ(rest, "");
}

// What holds after any run: only the image and the five names in the
// directory, each output a regular file, announced by a cutting line, and
// exactly as long as its table size or the count its warning gives.
void ExpectOnlyOwnFiles(const TempDir& dir, const RunResult& r) {
  std::map<std::string, std::uintmax_t> want;
  for (const auto& [name, size] : kTableSizes) {
    if (r.out.find(CuttingLine(name)) != std::string::npos) want[name] = size;
  }
  for (std::sregex_iterator it(r.err.begin(), r.err.end(), kWarning), end; it != end; ++it) {
    want[(*it)[1]] = std::stoul((*it)[2]);
  }
  for (const std::string& name : dir.List()) {
    if (name == "image.d88") continue;
    SCOPED_TRACE(name);
    ASSERT_EQ(kTableSizes.count(name), 1u) << "a file the tool must not write";
    EXPECT_TRUE(fs::is_regular_file(dir.File(name)));
    ASSERT_EQ(want.count(name), 1u) << "written without a cutting line";
    EXPECT_EQ(fs::file_size(dir.File(name)), want[name]);
    EXPECT_LE(want[name], kTableSizes.at(name));
    want.erase(name);
  }
  for (const auto& missing : want) ADD_FAILURE() << "announced, not written: " << missing.first;
}

struct HostileCase {
  const char* what;
  std::function<Bytes()> image;
  // Exact console texts; none where only the invariants are judged.
  std::optional<std::string> out;
  std::optional<std::string> err;
};

// A Disk A changed by `change`, followed by a Disk B that only a directory
// that goes on past the first disk reaches.
Bytes DiskAThenB(const std::function<void(Disk&)>& change) {
  Disk a = MakeDiskA(1);
  change(a);
  return BuildImage({a, MakeDiskB(2)});
}

// A Disk A changed by `change`, alone in the image.
Bytes OnlyDiskA(const std::function<void(Disk&)>& change) {
  Disk a = MakeDiskA(1);
  change(a);
  return BuildDisk(a);
}

void SetCounts(Disk& disk, int fromTrack, int toTrack, std::uint16_t count) {
  for (int t = fromTrack; t <= toTrack; ++t) {
    for (SectorRecord& s : disk.tracks.at(t).records) s.count = count;
  }
}

// Disk A cut down so that POCO's last sector (track 78, R 12) is the last
// record of the file.
Disk DiskAEndingInPocosLastSector() {
  Disk a = MakeDiskA(1);
  a.tracks.erase(79);
  for (int r = 13; r <= 16; ++r) RemoveRecord(a, 78, r);
  return a;
}

const std::string kAll = DiskAWith({"PROG1", "PROG2", "NORMAL", "SASURAI", "POCO"});

const HostileCase kCases[] = {
    // Size fields. 0 repeats the first header; its size then rejects every
    // track. Negative and 0x80000000 end the directory and reject every
    // track; 0x7FFFFFFF passes every track and leads past the file.
    {"size field 0", [] { return OnlyDiskA([](Disk& d) { d.sizeOverride = 0; }); }, "",
     MoreDisksWarning()},
    {"size field -1", [] { return DiskAThenB([](Disk& d) { d.sizeOverride = -1; }); }, "", ""},
    {"size field 0x80000000",
     [] { return DiskAThenB([](Disk& d) { d.sizeOverride = INT32_MIN; }); }, "", ""},
    {"size field 0x7FFFFFFF",
     [] { return DiskAThenB([](Disk& d) { d.sizeOverride = INT32_MAX; }); }, kAll, ""},

    // Track offsets.
    {"negative offset of PROG2's first track",
     [] { return DiskAThenB([](Disk& d) { d.trackOffsetOverride[67] = -1; }); },
     DiskAWith({"PROG1", "NORMAL", "SASURAI", "POCO"}) + kDiskBLine, ""},
    {"SASURAI's track beyond the end of the file",
     [] {
       return OnlyDiskA([](Disk& d) {
         d.sizeOverride = INT32_MAX;
         d.trackOffsetOverride[42] = INT32_MAX - 0x100;
       });
     },
     DiskAWith({"PROG1", "PROG2", "NORMAL", "POCO"}), ""},
    // The offset passes and leads to Disk B's header, read as records: its
    // name gives a record of no data, then the zero bytes a count of 0.
    {"track 70 at exactly the disk size",
     [] { return DiskAThenB([](Disk& d) { d.trackOffsetOverride[70] = SizeOf(d); }); },
     DiskAWith({"PROG1", "PROG2", "NORMAL", "SASURAI"}) + kDiskBLine,
     ShortWarning("PROG2", 11264, 12288)},
    {"track 3 one byte above the disk size",
     [] { return DiskAThenB([](Disk& d) { d.trackOffsetOverride[3] = SizeOf(d) + 1; }); },
     DiskAWith({"PROG1", "PROG2", "SASURAI", "POCO"}) + kDiskBLine,
     ShortWarning("PROG1", 12032, 14080)},

    // Record counts.
    {"count 0 on SASURAI's first track",
     [] { return DiskAThenB([](Disk& d) { SetCounts(d, 42, 42, 0); }); },
     DiskAWith({"PROG1", "PROG2", "NORMAL", "POCO"}) + kDiskBLine, ""},
    {"count 1 on track 70: only R 1 is found",
     [] { return DiskAThenB([](Disk& d) { SetCounts(d, 70, 70, 1); }); },
     DiskAWith({"PROG1", "PROG2", "NORMAL", "SASURAI"}) + kDiskBLine,
     ShortWarning("PROG2", 11520, 12288)},
    // The walk for the missing sector runs on over every later track, up to
    // Disk B's header, whose zero bytes give a count of 0.
    {"count 65535 from track 67 on, PROG2's first sector missing",
     [] {
       return DiskAThenB([](Disk& d) {
         RemoveRecord(d, 67, 5);
         SetCounts(d, 67, 79, 0xFFFF);
       });
     },
     DiskAWith({"PROG1", "NORMAL", "SASURAI", "POCO"}) + kDiskBLine, ""},
    {"count 65535 on track 0", [] { return DiskAThenB([](Disk& d) { SetCounts(d, 0, 0, 0xFFFF); }); },
     kAll + kDiskBLine, ""},
    {"records that never end the walk, to the end of the file",
     [] { return MakeLongWalkImage(64 * 1024); }, "", MoreDisksWarning()},
    // A walk gives up after 65,536 headers, whatever lies beyond them.
    {"16 MiB of records that never end the walk, walked from 64 entries",
     [] { return MakeLongWalkImage(16 << 20); }, "", MoreDisksWarning()},
    {"every track behind 65,536 fillers, the disk visited 32 times",
     [] { return MakeZigzagImage(65536); }, "", MoreDisksWarning()},
    {"every track behind 1,000 fillers, the disk visited 32 times",
     [] { return MakeZigzagImage(1000); }, Repeat(kAll, 32), MoreDisksWarning()},
    {"32 headers at their own offsets, every track behind one run of 1,000 fillers",
     [] { return MakeManyHeadersImage(32, 1000); }, Repeat(kAll, 32), ""},

    // No two tracks start alike and all walks merge: each lookup walks the
    // run, but the reader walks each track start once per sequential read.
    {"64 headers of 164 tracks each, every walk merging into one run of 64,000 fillers",
     [] { return MakeMergingWalksImage(64000, 0); }, Repeat(kAll, 64), ""},
    // The 235 MiB form (60,000 fillers of 4,080 bytes) scaled down to 4 MiB.
    {"64 headers of 164 tracks each, every walk merging into 1,000 fillers of 4,080 bytes",
     [] { return MakeMergingWalksImage(1000, 4080); }, Repeat(kAll, 64), ""},

    // Data and headers cut by the end of the file.
    {"POCO's last sector cut by the end of the file",
     [] {
       Bytes image = BuildDisk(DiskAEndingInPocosLastSector());
       image.resize(image.size() - 56);
       return image;
     },
     kAll, ShortWarning("POCO", 34560, 34816)},
    {"data length 65535 before POCO's last sector runs past the end of the file",
     [] {
       Disk a = DiskAEndingInPocosLastSector();
       FindRecord(a, 78, 11)->dataLength = 0xFFFF;
       return BuildDisk(a);
     },
     kAll, ShortWarning("POCO", 34560, 34816)},
    {"record header of POCO's last sector cut short",
     [] {
       Bytes image = BuildDisk(DiskAEndingInPocosLastSector());
       image.resize(image.size() - kSectorSize - 6);
       return image;
     },
     kAll, ShortWarning("POCO", 34560, 34816)},
    {"second disk header cut short by the end of the file",
     [] {
       Bytes image = BuildDisk(MakeDiskA(1));
       const Bytes second = BuildDisk(MakeDiskB(2));
       image.insert(image.end(), second.begin(), second.begin() + kHeaderSize - 1);
       return image;
     },
     kAll, ""},

    // The directory.
    {"65 disks: only the first 64 are visited",
     [] {
       std::vector<Disk> disks;
       for (int i = 0; i < 64; ++i) disks.push_back(MakeTinyDisk(i, DiskBBanner()));
       disks.push_back(MakeDiskA(1));
       return BuildImage(disks);
     },
     Repeat(kDiskBLine, 64), MoreDisksWarning()},
    {"entries cycling back to the first disk",
     [] { return MakeCyclingImage(MakeDiskA(1)); }, Repeat(kAll, 32), MoreDisksWarning()},
    // The second entry is sector data read as a header: whatever its fields.
    {"a size leading into sector data",
     [] { return DiskAThenB([](Disk& d) { d.sizeOverride = kHeaderSize + 100; }); },
     std::nullopt, std::nullopt},
};

TEST(HostileImage, RunFinishesWithOnlyItsOwnMessagesAndFiles) {
  for (const HostileCase& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult r = RunOnImage(dir, c.image());
    EXPECT_EQ(r.status, 0);
    if (c.out) {
      EXPECT_EQ(r.out, *c.out);
    }
    if (c.err) {
      EXPECT_EQ(r.err, *c.err);
    }
    ExpectOnlyOwnMessages(r);
    ExpectOnlyOwnFiles(dir, r);
  }
}

// A file larger than any D88 image is refused: the open message, then the
// reason in d88info's words, which a missing file does not get. The image is
// the merging walks' (64 Disk A headers) padded past the memory limit.
// Its name is shown with its control bytes escaped (Windows names hold none).
TEST(HostileImage, ImagePaddedPastTheMemoryLimitIsRefusedWithTheReason) {
  struct NameCase {
    std::string name;
    std::string shown;
  };
  std::vector<NameCase> names = {{"huge.d88", "huge.d88"}};
  if (kHasPosixProcesses) names.push_back({"\x1b[2Jhuge.d88", "\\x1B[2Jhuge.d88"});
  for (const NameCase& c : names) {
    SCOPED_TRACE(c.shown);
    TempDir dir;
    WriteFile(dir.File(c.name), MakeMergingWalksImage(1000, 4080));
    // Padded sparse: no byte of it is read.
    fs::resize_file(dir.File(c.name), (std::uintmax_t{256} << 20) + 1);
    const RunResult r = RunProgram(D88CUT_PATH, {c.name}, {dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, kCannotOpenLine + "d88cut: " + c.shown + ": cannot open: File too large\n");
    EXPECT_EQ(dir.List(), std::vector<std::string>{c.name});
  }
}

}  // namespace
}  // namespace d88test
