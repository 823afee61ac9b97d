// Putting files back into a Disk A in memory: the new image is exactly the
// old one with the files' sectors replaced, and a put that would not cut
// back to the files is refused.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "d88/d88_image.h"
#include "diskfiles/put.h"
#include "gamedisk/game_table.h"
#include "tests/support/hostile_images.h"
#include "tests/support/image_builder.h"
#include "tests/support/test_support.h"

namespace d88test {
namespace {

// The rows as the tests expect them, apart from the tool's table.
struct Row {
  const char* name;
  int track;
  int r;
  int sectors;
};
constexpr Row kRows[] = {{"PROG1", 0, 2, 55},   {"PROG2", 67, 5, 48}, {"NORMAL", 3, 9, 48},
                         {"SASURAI", 42, 1, 48}, {"POCO", 70, 5, 136}};

const DiskFile* TableRow(const std::string& name) { return GameDiskA().Named(name); }

// The first record with the sector's full ID, as the lookup finds it.
SectorRecord* Sector(Disk& disk, int track, int r) {
  auto it = disk.tracks.find(track);
  if (it == disk.tracks.end()) return nullptr;
  for (SectorRecord& s : it->second.records) {
    if (s.c == track / 2 && s.h == track % 2 && s.r == r && s.n == 1) return &s;
  }
  return nullptr;
}

// What putting `file` does to the model: each whole sector of the row, in
// read order, takes its 256 bytes.
void EditModel(Disk& disk, const Row& row, const Bytes& file) {
  int track = row.track;
  int r = row.r;
  for (std::size_t at = 0; at < file.size(); at += kSectorSize) {
    SectorRecord* s = Sector(disk, track, r);
    ASSERT_NE(s, nullptr);
    std::copy(file.begin() + static_cast<long>(at),
              file.begin() + static_cast<long>(at + kSectorSize), s->data.begin());
    if (r == kSectorsPerSide) {
      ++track;
      r = 1;
    } else {
      ++r;
    }
  }
}

struct Put {
  PutResult result;
  Bytes out;  // the new image; empty on a refusal
};

Put RunPut(const Bytes& image, int disk, const std::map<std::string, Bytes>& files) {
  D88Image reader;
  reader.OpenBytes(image.data(), static_cast<std::int64_t>(image.size()));
  std::vector<GivenFile> given;
  for (const auto& [name, bytes] : files) given.push_back({TableRow(name), bytes});
  Put put;
  ImageBytes made;
  put.result = PutFiles(reader, disk, GameDiskA(), given, &made);
  put.out.assign(made.data(), made.data() + made.size());
  return put;
}

// The five files as d88cut cuts them from disk `disk` of `image`.
std::map<std::string, Bytes> CutAll(const Bytes& image, int disk) {
  D88Image reader;
  reader.OpenBytes(image.data(), static_cast<std::int64_t>(image.size()));
  EXPECT_TRUE(reader.SelectDisk(disk));
  std::map<std::string, Bytes> files;
  for (const Row& row : kRows) {
    const FileRead cut = ReadDiskFile(reader, *TableRow(row.name));
    if (cut.length > 0) files[row.name] = cut.bytes;
  }
  return files;
}

int DifferentBytes(const Bytes& a, const Bytes& b) {
  int differ = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) differ += a[i] != b[i];
  return differ;
}

TEST(PlanWrites, EachSectorGoesToTheDataOfTheRecordTheCutRead) {
  Disk disk = MakeDiskA(3);
  DuplicateRecord(disk, 68, 2, 40);  // PROG2's 14th sector: the first copy is read
  const Bytes image = BuildDisk(disk);
  D88Image reader;
  reader.OpenBytes(image.data(), static_cast<std::int64_t>(image.size()));
  ASSERT_TRUE(reader.SelectDisk(0));
  const FileRead cut = ReadDiskFile(reader, *TableRow("PROG2"));
  const std::vector<SectorWrite> writes = PlanWrites(cut);
  ASSERT_EQ(writes.size(), 48u);
  for (std::size_t k = 0; k < writes.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(writes[k].fileOffset, static_cast<int>(k) * kSectorSize);
    EXPECT_EQ(writes[k].length, kSectorSize);
    const Bytes at(image.begin() + writes[k].imageOffset,
                   image.begin() + writes[k].imageOffset + kSectorSize);
    EXPECT_TRUE(SameBytes(Bytes(cut.bytes.begin() + writes[k].fileOffset,
                                cut.bytes.begin() + writes[k].fileOffset + kSectorSize),
                          at));
  }
}

// Cut, then put every file unchanged: the same image, byte for byte.
TEST(PutFiles, UnchangedFilesGiveTheImageBack) {
  struct RoundTrip {
    const char* what;
    std::vector<Disk> disks;
    int diskA;
  };
  Disk shortRows = MakeDiskA(4);
  RemoveRecord(shortRows, 72, 7);                    // POCO stops after 34 sectors
  Sector(shortRows, 44, 16)->data.resize(100);       // SASURAI's last sector short
  Disk marked = MakeDiskA(5);
  Sector(marked, 68, 3)->status = 0xB0;
  Sector(marked, 1, 4)->deleted = 0x10;
  Disk duplicates = MakeDiskA(6);
  DuplicateRecord(duplicates, 67, 9, 41);
  DuplicateRecord(duplicates, 0, 3, 42);  // the identification sector itself
  const RoundTrip trips[] = {
      {"sample: Disk A, Disk B", {MakeDiskA(1), MakeDiskB(2)}, 0},
      {"Disk A among other disks", {MakeDiskB(2), MakeDiskA(3), MakeFormattedDisk(9, 4)}, 1},
      {"rows that stop short", {shortRows}, 0},
      {"marked sectors", {marked}, 0},
      {"duplicate IDs", {duplicates}, 0},
  };
  for (const RoundTrip& trip : trips) {
    SCOPED_TRACE(trip.what);
    const Bytes image = BuildImage(trip.disks);
    const std::map<std::string, Bytes> files = CutAll(image, trip.diskA);
    const Put put = RunPut(image, trip.diskA, files);
    ASSERT_EQ(put.result.refusal, PutRefusal::kNone);
    EXPECT_TRUE(SameBytes(image, put.out));
    ASSERT_EQ(put.result.changes.size(), files.size());
    for (const FileChange& change : put.result.changes) {
      EXPECT_EQ(change.bytesChanged, 0) << change.row->name;
      EXPECT_EQ(change.sectorsChanged, 0) << change.row->name;
    }
  }
}

// Generated images, random subsets of the files, random edits: the new image
// is the model with exactly the edited sectors' data replaced, so nothing
// outside the disk changes and the bytes that differ are the files' own.
TEST(PutFiles, RandomEditsOfRandomSubsetsChangeExactlyTheirBytes) {
  std::mt19937 random(16);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    std::vector<Disk> disks;
    const int count = 1 + static_cast<int>(random() % 3);
    const int diskA = static_cast<int>(random() % static_cast<unsigned>(count));
    for (int i = 0; i < count; ++i) {
      disks.push_back(i == diskA ? MakeDiskA(100 + round) : MakeFormattedDisk(200 + i, 8));
    }
    Disk& a = disks[static_cast<std::size_t>(diskA)];
    if (random() % 2) RemoveRecord(a, 68 + static_cast<int>(random() % 3), 1 + static_cast<int>(random() % 16));
    if (random() % 2) Sector(a, 3, 10)->status = 0xB0;
    if (random() % 2) DuplicateRecord(a, 43, 1 + static_cast<int>(random() % 16), 300);
    const Bytes image = BuildImage(disks);
    const std::map<std::string, Bytes> old = CutAll(image, diskA);

    std::map<std::string, Bytes> given;
    int differ = 0;
    for (const Row& row : kRows) {
      if (old.count(row.name) == 0 || random() % 2 == 0) continue;
      Bytes file = old.at(row.name);
      const int edits = static_cast<int>(random() % 40);
      for (int e = 0; e < edits; ++e) {
        file[random() % file.size()] = static_cast<std::uint8_t>(random());
      }
      // PROG1's identification sector keeps its signature.
      if (std::string(row.name) == "PROG1") {
        std::copy(DiskASignature().begin(), DiskASignature().end(), file.begin() + 256);
      }
      differ += DifferentBytes(old.at(row.name), file);
      EditModel(a, row, file);
      given[row.name] = file;
    }
    if (given.empty()) continue;

    const Put put = RunPut(image, diskA, given);
    ASSERT_EQ(put.result.refusal, PutRefusal::kNone);
    EXPECT_TRUE(SameBytes(BuildImage(disks), put.out));
    EXPECT_EQ(DifferentBytes(image, put.out), differ);
    std::map<std::string, Bytes> want = old;
    for (const auto& [name, file] : given) want[name] = file;
    EXPECT_EQ(CutAll(put.out, diskA), want);
    int reported = 0;
    for (const FileChange& change : put.result.changes) reported += change.bytesChanged;
    EXPECT_EQ(reported, differ);
  }
}

TEST(PutFiles, CountsChangedBytesAndSectorsAndNamesMarkedSectors) {
  Disk disk = MakeDiskA(7);
  Sector(disk, 68, 3)->status = 0xB0;  // PROG2's 15th sector
  const Bytes image = BuildDisk(disk);
  Bytes prog2 = CutAll(image, 0).at("PROG2");
  for (int i : {0, 1, 255, 256 * 20 + 7}) prog2[static_cast<std::size_t>(i)] ^= 0xFF;
  const Put put = RunPut(image, 0, {{"PROG2", prog2}});
  ASSERT_EQ(put.result.refusal, PutRefusal::kNone);
  ASSERT_EQ(put.result.changes.size(), 1u);
  const FileChange& change = put.result.changes[0];
  EXPECT_EQ(change.bytesChanged, 4);
  EXPECT_EQ(change.sectorsChanged, 2);
  EXPECT_EQ(change.sectors, 48);
  EXPECT_EQ(change.marks,
            "1 of 48 sectors is marked in the image: track 68 R 3 (C 34 H 0) data CRC error (0xB0)");
}

TEST(PutFiles, RefusesWhatWouldNotCutBackAndLeavesNoImage) {
  const Bytes image = BuildImage({MakeDiskB(2), MakeDiskA(1)});
  const std::map<std::string, Bytes> old = CutAll(image, 1);

  // Each file one byte longer and one shorter than the bytes d88cut cuts.
  for (const Row& row : kRows) {
    for (int delta : {1, -1}) {
      SCOPED_TRACE(std::string(row.name) + " " + std::to_string(delta));
      Bytes file = old.at(row.name);
      file.resize(file.size() + static_cast<std::size_t>(delta), 0);
      const Put put = RunPut(image, 1, {{row.name, file}});
      EXPECT_EQ(put.result.refusal, PutRefusal::kWrongSize);
      EXPECT_EQ(put.result.row, TableRow(row.name));
      EXPECT_EQ(put.result.givenSize, static_cast<std::int64_t>(file.size()));
      EXPECT_EQ(put.result.fits, row.sectors * kSectorSize);
      EXPECT_TRUE(put.out.empty());
    }
  }

  Bytes noSignature = old.at("PROG1");
  noSignature[258] ^= 1;
  EXPECT_EQ(RunPut(image, 1, {{"PROG1", noSignature}}).result.refusal, PutRefusal::kNoSignature);
  EXPECT_EQ(RunPut(image, 0, {{"PROG2", old.at("PROG2")}}).result.refusal, PutRefusal::kNotDiskA);
  EXPECT_EQ(RunPut(image, 2, {{"PROG2", old.at("PROG2")}}).result.refusal, PutRefusal::kNoSuchDisk);

  // A row whose first sector is missing takes no file, not even an empty one.
  Disk gap = MakeDiskA(3);
  RemoveRecord(gap, 67, 5);
  const Put none = RunPut(BuildDisk(gap), 0, {{"PROG2", {}}});
  EXPECT_EQ(none.result.refusal, PutRefusal::kWrongSize);
  EXPECT_EQ(none.result.fits, 0);
}

// In a crafted image one record's data holds another record's header: track
// 43, where SASURAI goes on, starts inside the data of PROG2's first sector,
// or of SASURAI's own first. That sector is never written, even with its own
// bytes, as a disk header is not: the file and both records are named. The
// other files still go in.
TEST(PutFiles, RefusesSectorsHoldingARecordHeader) {
  struct OverlapCase {
    const char* what;
    int track, r;        // the sector whose data track 43 starts in
    const char* edited;
  };
  const OverlapCase cases[] = {
      {"in PROG2's first sector", 67, 5, "PROG2"},
      {"in SASURAI's first sector", 42, 1, "SASURAI"},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes image = BuildDisk(MakeOverlappingDiskA(c.track, c.r));
    std::map<std::string, Bytes> old = CutAll(image, 0);
    ASSERT_EQ(old.at("SASURAI").size(), 17u * kSectorSize);
    for (const bool changed : {false, true}) {
      Bytes file = old.at(c.edited);
      if (changed) file[100] ^= 0x55;
      const Put put = RunPut(image, 0, {{c.edited, file}});
      EXPECT_EQ(put.result.refusal, PutRefusal::kOnRecordHeader);
      EXPECT_EQ(put.result.row, TableRow(c.edited));
      EXPECT_EQ(put.result.sector.track, c.track);
      EXPECT_EQ(put.result.sector.r, c.r);
      EXPECT_EQ(put.result.record.track, 43);
      EXPECT_EQ(put.result.record.r, 1);
      EXPECT_EQ(put.result.recordDisk, 0);
      EXPECT_TRUE(put.out.empty());
    }
    old.erase(c.edited);
    old.erase("SASURAI");
    const Put rest = RunPut(image, 0, old);
    EXPECT_EQ(rest.result.refusal, PutRefusal::kNone);
    EXPECT_TRUE(SameBytes(image, rest.out));
  }
}

// A crafted track table can start a track inside a disk header, or a size
// field a disk inside another's sector data: a file's sector then holds a
// header's fields or track offsets, which no put rewrites, even unchanged.
TEST(PutFiles, RefusesSectorsOnADiskHeaderOrTrackTable) {
  struct HeaderCase {
    const char* what;
    Bytes image;
    const char* file;
    int track, r;  // its sector on the header
    int disk;      // whose header
    bool onTrackTable;
    // Files refused besides: a sector of each holds what a track's walk
    // takes for a record header, there from the crafted table on.
    std::vector<std::string> alsoRefused = {};
  };
  const Bytes insideData = MakeHeaderInDataImage(70, 4, 200);
  const HeaderCase cases[] = {
      {"track 0 from byte 1 of the header", MakeTrackInHeaderDiskA(1), "PROG1", 0, 2, 0, false},
      // Track 97's entry lies in the record written over the table, and its
      // walk from there reaches into SASURAI's and POCO's data.
      {"track 0 in the track table", MakeTrackInHeaderDiskA(416), "PROG1", 0, 2, 0, true,
       {"SASURAI", "POCO"}},
      {"a second header's fields in PROG2", insideData, "PROG2", 70, 4, 1, false},
      {"a second header's track table in POCO", insideData, "POCO", 70, 5, 1, true},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::map<std::string, Bytes> old = CutAll(c.image, 0);
    ASSERT_EQ(old.count(c.file), 1u);
    const Put put = RunPut(c.image, 0, {{c.file, old.at(c.file)}});
    EXPECT_EQ(put.result.refusal, PutRefusal::kOnDiskHeader);
    EXPECT_EQ(put.result.row, TableRow(c.file));
    EXPECT_EQ(put.result.sector.track, c.track);
    EXPECT_EQ(put.result.sector.r, c.r);
    EXPECT_EQ(put.result.headerDisk, c.disk);
    EXPECT_EQ(put.result.onTrackTable, c.onTrackTable);
    EXPECT_TRUE(put.out.empty());
    // The files whose sectors lie clear of every header still go in.
    std::map<std::string, Bytes> others = old;
    others.erase(c.file);
    if (c.disk == 1) others.erase(std::string(c.file) == "PROG2" ? "POCO" : "PROG2");
    for (const std::string& refused : c.alsoRefused) {
      const Put put = RunPut(c.image, 0, others);
      EXPECT_EQ(put.result.refusal, PutRefusal::kOnRecordHeader);
      EXPECT_EQ(put.result.row, TableRow(refused));
      others.erase(refused);
    }
    const Put rest = RunPut(c.image, 0, others);
    EXPECT_EQ(rest.result.refusal, PutRefusal::kNone);
    EXPECT_TRUE(SameBytes(c.image, rest.out));
  }
}

// Every record header a track's walk reaches is checked, each start once: a
// Disk A whose tracks all start at one run of 64,000 records is put; one
// whose walks hold more records than a put checks is refused, unwritten.
TEST(PutFiles, ChecksEveryWalkedRecordWithinItsBound) {
  const Bytes shared = MakeZigzagImage(64000);
  const std::map<std::string, Bytes> old = CutAll(shared, 0);
  ASSERT_EQ(old.count("PROG2"), 1u);
  Bytes file = old.at("PROG2");
  file[7] ^= 0x01;
  EXPECT_EQ(RunPut(shared, 0, {{"PROG2", file}}).result.refusal, PutRefusal::kNone);

  const Bytes merging = MakeMergingWalksImage(64000, 0);
  const Put put = RunPut(merging, 0, {{"PROG2", CutAll(merging, 0).at("PROG2")}});
  EXPECT_EQ(put.result.refusal, PutRefusal::kTooManyRecords);
  EXPECT_TRUE(put.out.empty());
}

TEST(PutFiles, NeedsAnOpenImage) {
  D88Image closed;
  ImageBytes out;
  EXPECT_EQ(PutFiles(closed, 0, GameDiskA(), {}, &out).refusal, PutRefusal::kNoImage);
  EXPECT_EQ(out.size(), 0);
}

}  // namespace
}  // namespace d88test
