// The built d88diff on pairs of generated images: what it says differs, its
// exit status, and its JSON document against its text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "tests/e2e/d88diff/diff_e2e_support.h"
#include "tests/e2e/d88diff/diff_json_check.h"
#include "tests/support/hostile_images.h"

namespace d88test {
namespace {

// The sample's two disks, changed by `change` (which may add or drop disks).
Bytes Changed(const std::function<void(std::vector<Disk>&)>& change) {
  std::vector<Disk> disks = {MakeDiskA(1), MakeDiskB(2)};
  change(disks);
  return BuildImage(disks);
}

// The bytes in which two records' data differ.
int DifferingBytes(const Bytes& a, const Bytes& b) {
  int differing = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) differing += a[i] != b[i];
  return differing;
}

struct PairCase {
  const char* what;
  Bytes one;
  Bytes two;
  std::vector<std::string> options;
  int status;
  // Lines the text must hold, in this order; or with `whole`, the text itself.
  std::vector<std::string> lines;
  bool whole = false;
  // More to check in the JSON document.
  std::function<void(const Json&)> json = nullptr;
};

// Records of one track, each `data` bytes long, all with the ID (255, 255,
// 255, 255) and a count of 0, which never ends a listing: no count ends its
// walk within the reader's limit.
Disk EndlessTrackDisk(int records) {
  Disk disk;
  disk.name = {'L', 'O', 'N', 'G'};
  SectorRecord record;
  record.c = record.h = record.r = record.n = 255;
  record.count = 0;
  disk.tracks[0].records.assign(static_cast<std::size_t>(records), record);
  return disk;
}

// Puts `value` into byte `field` of the header of record `index` of track 0
// of EndlessTrackDisk's image.
Bytes WithRecordByte(Bytes image, int index, std::size_t field, std::uint8_t value) {
  image[static_cast<std::size_t>(kHeaderSize + index * kRecordHeaderSize) + field] = value;
  return image;
}

// `disks` tiny disks, each with its own name and one record.
std::vector<Disk> TinyDisks(int disks) {
  std::vector<Disk> out;
  for (int i = 0; i < disks; ++i) out.push_back(MakeTinyDisk(i + 1, {}));
  return out;
}

// The sample's Disk A with a record with the ID of no sector (R 17) and a
// count of 0 placed on track `track` after its R `after`: a lookup that
// comes to it stops there. Every other record of the track counts 17.
Disk WithStopRecord(int track, int after) {
  Disk disk = MakeDiskA(1);
  auto& records = disk.tracks.at(track).records;
  SectorRecord stop = records.front();
  stop.r = 17;
  stop.count = 0;
  stop.data = SectorPattern(9, track, 17, kSectorSize);
  records.insert(records.begin() + after, stop);
  for (SectorRecord& record : records) {
    if (record.r != 17) record.count = 17;
  }
  return disk;
}

std::vector<PairCase> PairCases() {
  const Bytes sample = DiffSample();
  std::vector<PairCase> cases;
  cases.push_back({"identical", sample, sample, {}, 0, {kSampleSameText}, true});
  // Track 5 stores its records last first: the same records.
  cases.push_back({"another record order",
                   sample,
                   Changed([](std::vector<Disk>& d) {
                     auto& records = d[0].tracks.at(5).records;
                     std::reverse(records.begin(), records.end());
                   }),
                   {},
                   0,
                   {kSampleSameRecordsText},
                   true});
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
  cases.push_back(
      {"a status byte",
       sample,
       Changed([](std::vector<Disk>& d) { FindRecord(d[0], 68, 3)->status = 0xB0; }),
       {},
       1,
       {"  track 68 R 3 (C 34 H 0 N 1): status: normal (0x00) vs data CRC error (0xB0)\n",
        // The stored bytes, which d88cut cuts, are the same.
        "    PROG2    same\n", "  sectors:    1280 compared, 1 differing, 0 in one image only\n"}});
  cases.push_back(
      {"a deleted mark",
       Changed([](std::vector<Disk>& d) { FindRecord(d[1], 9, 2)->deleted = 0x10; }),
       sample,
       {},
       1,
       {"\ndisk 0: same\n", "\ndisk 1: differs\n",
        "  track 9 R 2 (C 4 H 1 N 1): deleted mark: deleted data (0x10) vs not deleted "
        "(0x00)\n"}});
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
  const int dupBytes =
      DifferingBytes(dupOne.tracks.at(43).records[6].data, dupTwo.tracks.at(43).records[6].data);
  cases.push_back({"a duplicate ID's second record",
                   BuildDisk(dupOne),
                   BuildDisk(dupTwo),
                   {},
                   1,
                   {"  track 43 R 6 (C 21 H 1 N 1), record 2 with this ID: data: " +
                        std::to_string(dupBytes) + " of 256 bytes differ, first at offset 0\n",
                    "    SASURAI  same\n",
                    "  sectors:    1281 compared, 1 differing, 0 in one image only\n"}});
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
  cases.push_back(
      {"an extra disk",
       sample,
       Changed([](std::vector<Disk>& d) { d.push_back(MakeDiskB(3)); }),
       {},
       1,
       {"image 2:    \"two.d88\", 3 disks\n", "\ndisk 1: same\n", "\ndisk 2: only in image 2\n",
        "summary:    2 disk pairs, 0 differing, 1 disk in one image only; sectors 2560 "
        "compared, 0 differing, 0 in one image only\nthe images differ\n"}});
  cases.push_back({"the header's media",
                   sample,
                   Changed([](std::vector<Disk>& d) { d[1].mediaType = 0x20; }),
                   {},
                   1,
                   {"\ndisk 0: same\n", "\ndisk 1: differs\n",
                    "  media:      2D (0x00) vs 2HD (0x20)\n", "the images differ\n"}});
  cases.push_back({"the write-protect byte",
                   sample,
                   Changed([](std::vector<Disk>& d) { d[0].writeProtect = 0x10; }),
                   {},
                   1,
                   {"\ndisk 0: differs\n", "  protected:  no (0x00) vs yes (0x10)\n",
                    "  sectors:    1280 compared, 0 differing, 0 in one image only\n",
                    "the images differ\n"}});
  cases.push_back({"the header's size",
                   sample,
                   Changed([](std::vector<Disk>& d) { d[1].sizeOverride = 348848 + 16; }),
                   {},
                   1,
                   {"\ndisk 1: differs\n", "  size:       348848 (0x552B0) vs 348864 (0x552C0)\n"}});
  cases.push_back(
      {"a density byte",
       sample,
       Changed([](std::vector<Disk>& d) { FindRecord(d[1], 9, 2)->density = 0x40; }),
       {},
       1,
       {"\ndisk 1: differs\n",
        "  track 9 R 2 (C 4 H 1 N 1): density: double density (MFM) vs single density (FM)\n"}});
  // A count of 0 on a track's first record: every lookup on the track stops
  // there, while the listing walks on.
  cases.push_back(
      {"a count of 0 on track 0",
       sample,
       Changed([](std::vector<Disk>& d) { FindRecord(d[0], 0, 1)->count = 0; }),
       {},
       1,
       {"\ndisk 0: differs\n", "  track 0 R 1 (C 0 H 0 N 1): record count: 16 vs 0\n",
        "  recognised: Disk A vs neither\n",
        "  sectors:    1280 compared, 1 differing, 0 in one image only\n", "the images differ\n"}});
  cases.push_back(
      {"a count of 0 on track 68, inside PROG2",
       sample,
       Changed([](std::vector<Disk>& d) { FindRecord(d[0], 68, 1)->count = 0; }),
       {},
       1,
       {"\ndisk 0: differs\n", "  track 68 R 1 (C 34 H 0 N 1): record count: 16 vs 0\n",
        "    PROG2    differs: image 1 writes 12288 bytes, image 2 writes 3072 of 12288 bytes "
        "(stops at track 68 R 1 (C 34 H 0): not found); the 3072 bytes both write are the same\n",
        "the images differ\n"}});
  // The same records, in another order: the record that stops lookups
  // stands elsewhere, so that recognition, or a file, differs alone.
  cases.push_back({"the recognition alone",
                   BuildImage({WithStopRecord(0, 0), MakeDiskB(2)}),
                   BuildImage({WithStopRecord(0, 7), MakeDiskB(2)}),
                   {},
                   1,
                   {"\ndisk 0: differs\n", "  recognised: neither vs Disk A\n",
                    "  sectors:    1281 compared, 0 differing, 0 in one image only\n",
                    "the images differ\n"}});
  cases.push_back({"a file alone",
                   BuildImage({WithStopRecord(68, 8), MakeDiskB(2)}),
                   BuildImage({WithStopRecord(68, 15), MakeDiskB(2)}),
                   {},
                   1,
                   {"\ndisk 0: differs\n",
                    "    PROG2    differs: image 1 writes 5120 of 12288 bytes (stops at track 68 R "
                    "9 (C 34 H 0): not found), image 2 writes 6912 of 12288 bytes (stops at track "
                    "68 R 16 (C 34 H 0): not found); the 5120 bytes both write are the same\n",
                    "  sectors:    1281 compared, 0 differing, 0 in one image only\n",
                    "the images differ\n"}});
  {
    Disk one;
    one.name = {'O', 'N', 'E'};
    Disk two;
    two.name = {'T', 'W', 'O'};
    cases.push_back({"two images of a disk header each, other names",
                     BuildDisk(one),
                     BuildDisk(two),
                     {},
                     1,
                     {"\ndisk 0: differs\n", "  name:       \"ONE\" vs \"TWO\"\n",
                      "  sectors:    0 compared, 0 differing, 0 in one image only\n",
                      "the images differ\n"}});
  }
  {
    // Image 1: two disks without tracks; image 2: one without and one with a
    // track, named alike.
    Disk bare;
    bare.name = {'T', 'I', 'N', 'Y', '2'};
    const Bytes one = BuildImage({bare, bare});
    const Bytes two = BuildImage({bare, MakeTinyDisk(2, {})});
    for (const bool ignore : {false, true}) {
      cases.push_back({ignore ? "a track on a disk of image 2 only, header ignored"
                              : "a track on a disk of image 2 only",
                       one,
                       two,
                       ignore ? std::vector<std::string>{"--ignore-header"}
                              : std::vector<std::string>{},
                       1,
                       {"\ndisk 0: same\n", "\ndisk 1: differs\n",
                        "  track 0:   only in image 2 (1 records)\n",
                        "  sectors:    0 compared, 0 differing, 1 in one image only\n",
                        "the images differ\n"}});
    }
  }
  {
    Disk twice = MakeDiskA(1);
    DuplicateRecord(twice, 43, 6, 7);
    cases.push_back({"an ID twice in image 1, once in image 2",
                     BuildImage({twice, MakeDiskB(2)}),
                     sample,
                     {},
                     1,
                     {"\ndisk 0: differs\n",
                      "  track 43 R 6 (C 21 H 1 N 1), record 2 with this ID: only in image 1\n",
                      "  sectors:    1280 compared, 0 differing, 1 in one image only\n"},
                     false,
                     [](const Json& doc) {
                       const Json& sector = doc["pairs"][0]["sectors"][0];
                       EXPECT_EQ(sector["repeated"], true);
                       EXPECT_EQ(sector["occurrence"], 2);
                       EXPECT_EQ(sector["in"], "image1");
                     }});
  }
  {
    const std::vector<Disk> disks = TinyDisks(64);
    std::vector<Disk> more = disks;
    more.push_back(MakeTinyDisk(65, {}));
    cases.push_back({"64 disks against the same and a 65th",
                     BuildImage(disks),
                     BuildImage(more),
                     {},
                     1,
                     {"image 2:    \"two.d88\", 64 disks, more follow: only the first 64 are "
                      "compared\n",
                      "\ndisk 63: same\n", "\nmore than 64 disks: only in image 2\n",
                      "summary:    64 disk pairs, 0 differing; sectors 64 compared, 0 differing, 0 "
                      "in one image only\nthe images differ\n"}});
    std::vector<Disk> other = disks;
    other.push_back(MakeTinyDisk(66, {}));
    cases.push_back({"65 disks each, the 65th other",
                     BuildImage(more),
                     BuildImage(other),
                     {},
                     2,
                     {"\ndisk 63: same\n",
                      "\nmore than 64 disks: in both images, those after disk 63 not compared\n",
                      "summary:    64 disk pairs, 0 differing;",
                      "no difference found, but the images are not compared in full\n"}});
  }
  {
    // Both directories lead back to disk 0 after their 64 entries: the
    // disks after them are pairs already compared.
    Disk reordered = MakeDiskA(1);
    auto& records = reordered.tracks.at(5).records;
    std::reverse(records.begin(), records.end());
    cases.push_back({"64 entries each, listed again from disk 0",
                     MakeCyclingImage(MakeDiskA(1)),
                     MakeCyclingImage(reordered),
                     {},
                     0,
                     {"\ndisk 63: same\n", "summary:    64 disk pairs, 0 differing;",
                      "the images are the same\n"}});
  }
  {
    // Image 1's disks 0 and 2 share their tracks; image 2's hold the same
    // records apart, its disk 2 with a PROG2 byte changed.
    Disk first = MakeDiskA(1);
    first.name = {'F', 'I', 'R', 'S', 'T'};
    Disk back;
    back.name = {'B', 'A', 'C', 'K'};
    Disk second = MakeDiskA(1);
    second.name = {'S', 'E', 'C', 'O', 'N', 'D'};
    second.writeProtect = 0x10;
    FindRecord(second, 67, 5)->data[16] ^= 0x5A;
    cases.push_back(
        {"tracks that start alike in one image only",
         MakeSharedTracksImage(MakeDiskA(1)),
         BuildImage({first, back, second}),
         {"--ignore-header"},
         1,
         {"\ndisk 0: same but for the header (--ignore-header)\n", "\ndisk 2: differs\n",
          "  track 67 R 5 (C 33 H 1 N 1): data: 1 of 256 bytes differ, first at offset 16\n",
          "summary:    3 disk pairs, 1 differing;"}});
  }
  {
    // 70,000 records of one ID on a track: the walk ends at the reader's
    // limit, and what follows decides whether the track is compared in full.
    const Bytes endless = BuildDisk(EndlessTrackDisk(70000));
    // The byte that differs lies in no record a walk reaches: the files
    // differ there, though the track is not compared in full.
    cases.push_back({"a change past the walk's limit",
                     endless,
                     WithRecordByte(endless, 69000, kRecordR, 7),
                     {},
                     1,
                     {"\ndisk 0: not compared in full\n",
                      "  track 0: not compared in full: no count ends its walk within 65536 "
                      "records, and the images differ after it\n",
                      "  sectors:    65536 compared, 0 differing, 0 in one image only\n",
                      "\noutside every header and record: 71424 bytes each, they differ "
                      "at byte 55426 of them\n",
                      "summary:    1 disk pair, 0 differing, 1 not compared in full;",
                      "the images differ\n"}});
    cases.push_back({"a change within the walk's limit",
                     endless,
                     WithRecordByte(endless, 100, kRecordStatus, 0xB0),
                     {},
                     1,
                     {"\ndisk 0: differs\n",
                      "  track 0 R 255 (C 255 H 255 N 255), record 101 with this ID: status: "
                      "normal (0x00) vs data CRC error (0xB0)\n",
                      "the images differ\n"}});
    Bytes renamed = endless;
    renamed[kDiskNameOffset] = 'S';
    cases.push_back({"the same walks to the limit, the same after it",
                     endless,
                     renamed,
                     {"--ignore-header"},
                     0,
                     {"\ndisk 0: same but for the header (--ignore-header)\n",
                      "  sectors:    65536 compared, 0 differing, 0 in one image only\n",
                      "the images are the same\n"}});
  }
  {
    // 64 disks whose 164 tracks' walks all merge into one run of 64,000
    // records: far more records than a run lists. Only a name differs, and
    // does not count.
    const Bytes merging = MakeMergingWalksImage(64000, 0);
    Bytes renamed = merging;
    renamed[kDiskNameOffset] = 'N';
    cases.push_back({"walks past the budget, a name ignored",
                     merging,
                     renamed,
                     {"--ignore-header"},
                     2,
                     {"\ndisk 0: not compared in full\n",
                      ": not compared in full: d88diff lists at most 8388608 records and compares "
                      "at most 2147483648 data bytes in a run\n",
                      "\ndisk 63: not compared in full\n",
                      "no difference found, but the images are not compared in full\n"}});
    // Disk 0's last track in image 1 only, reached when the budget is spent:
    // the disk differs, though the track is not listed, and the track is
    // named among those not compared in full.
    Bytes lastTrackDropped = merging;
    PutLE32(lastTrackDropped, kTrackTableOffset + 4 * (kTrackTableEntries - 1), 0);
    cases.push_back({"a track in one image only, past the budget",
                     merging,
                     lastTrackDropped,
                     {},
                     1,
                     {"\ndisk 0: differs\n", "  track 163:   only in image 1 (not listed)\n",
                      "-163: not compared in full: d88diff lists at most 8388608 records and "
                      "compares at most 2147483648 data bytes in a run\n",
                      "\ndisk 1: not compared in full\n",
                      "summary:    64 disk pairs, 1 differing, 63 not compared in full;",
                      "the images differ\n"}});
  }
  {
    // Bytes no pair's fields show, each a line of its own that makes the
    // images differ.
    const Bytes disk = BuildDisk(MakeDiskA(1));
    Bytes withoutLastTrack = disk;
    withoutLastTrack.resize(disk.size() - 16 * (kRecordHeaderSize + kSectorSize));
    Bytes nameAfterNul = disk;
    nameAfterNul[kDiskNameOffset + 16] = 'X';
    Bytes reserved = disk;
    reserved[0x15] = 0x01;
    Bytes entry = disk;
    PutLE32(entry, kTrackTableOffset + 4 * 90, 400000);  // past the disk's size
    Bytes recordReserved = disk;
    recordReserved[kHeaderSize + 11] = 0x01;  // track 0's first record
    Bytes after = disk;
    after.insert(after.end(), {1, 2, 3, 4});
    const std::string hello = "hello\n";
    const std::string world = "world\n";
    std::string names[2] = {"SYNTH1", "SYNTH1"};
    for (int i = 6; i < 16; ++i) names[0] += "\\x00", names[1] += "\\x00";
    names[0] += "\\x00";
    names[1] += "X";
    const struct {
      const char* what;
      Bytes one, two;
      std::string line;
    } found[] = {
        {"a track in image 2 only, where image 1 ends", withoutLastTrack, disk,
         "  track 79:   only in image 2 (16 records)\n"},
        {"a name field that differs after its NUL", disk, nameAfterNul,
         "  name:       \"" + names[0] + "\" vs \"" + names[1] + "\"\n"},
        {"a reserved header byte", disk, reserved,
         "  header:     reserved bytes 0x11-0x19: 000000000000000000 vs 000000000100000000\n"},
        {"the entry of a track absent in both", disk, entry,
         "  track table: track 90: 0 vs 400000 (absent in both)\n"},
        {"a record header's byte 11", disk, recordReserved,
         "\nbytes 9-13 of the record headers: 6400 bytes each, they differ at byte 2 of "
         "them\n"},
        {"bytes after the last disk", disk, after,
         "\nafter the last disk: 4 bytes in image 2 only\n"},
        {"two files that hold no image", Bytes(hello.begin(), hello.end()),
         Bytes(world.begin(), world.end()),
         "\nnot D88 images: 6 bytes each, they differ at offset 0\n"},
    };
    for (const auto& c : found) {
      cases.push_back({c.what, c.one, c.two, {}, 1, {c.line, "the images differ\n"}});
    }
  }
  return cases;
}

// Disks stored in another order: one line and status 1, in text and JSON,
// whether they hold the same bytes or only the same records; --pair compares
// them as matched. A disk without its match is compared by place.
TEST(Diff, DisksInAnotherOrder) {
  const Disk a = MakeDiskA(1);
  const Disk b = MakeDiskB(2);
  Disk reordered = b;
  std::reverse(reordered.tracks.at(5).records.begin(), reordered.tracks.at(5).records.end());
  Disk changed = b;
  FindRecord(changed, 5, 3)->data[0] ^= 0x01;
  const std::string line = "\nthe same disks in another order: image 1's 0, 1 are image 2's 1, 0\n";
  const struct {
    const char* what;
    Bytes two;
    int status;
    std::string text;  // what the text holds; empty for a comparison by place
  } cases[] = {
      {"the same bytes", BuildImage({b, a}), 1, line},
      {"the same records", BuildImage({reordered, a}), 1, line},
      {"a disk without its match", BuildImage({changed, a}), 1, ""},
  };
  const Bytes one = BuildImage({a, b});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult r = RunDiff(dir, one, c.two);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, "");
    const RunResult json = RunDiff(dir, one, c.two, {"--json"});
    EXPECT_EQ(json.status, c.status);
    const Json doc = Json::parse(json.out);
    if (c.text.empty()) {
      EXPECT_EQ(r.out.find("another order"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("\ndisk 0: differs\n"), std::string::npos) << r.out;
      EXPECT_TRUE(doc["disk_order"].is_null());
      continue;
    }
    EXPECT_EQ(r.out, DiffStart(2, 2) + line + "\nthe images differ\n");
    EXPECT_EQ(doc["disk_order"], Json::parse("[1, 0]"));
    EXPECT_TRUE(doc["pairs"].empty());
    EXPECT_FALSE(doc["same"].get<bool>());

    const RunResult paired = RunDiff(dir, one, c.two, {"--pair"});
    EXPECT_EQ(paired.status, 1);
    ExpectLinesInOrder(paired.out, {line, "\ndisk 0: same\n", "  paired with image 2's disk 1\n",
                                    "\ndisk 1: same\n", "  paired with image 2's disk 0\n",
                                    "summary:    2 disk pairs, 0 differing;", "the images differ\n"});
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
    std::vector<std::string> jsonOptions = c.options;
    jsonOptions.push_back("--json");
    const RunResult json = RunDiff(dir, c.one, c.two, jsonOptions);
    ExpectJsonMatchesText(json, r);
    if (c.json) c.json(Json::parse(json.out, nullptr, false));
  }
}

// Either order of the images says the same, sides swapped.
TEST(Diff, SwappedImagesSwapTheSides) {
  TempDir dir;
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
  const std::string usage =
      "Usage: d88diff [--ignore-header] [--json] [--pair] IMAGE1 IMAGE2 (d88diff --help for more)\n";
  const TroubleCase cases[] = {
      {{"one.d88", "missing.d88"},
       "d88diff: missing.d88: cannot open: No such file or directory\n"},
      {{"one.d88"}, "d88diff: two IMAGEs expected, 1 given\n" + usage},
      {{"one.d88", "one.d88", "one.d88"}, "d88diff: two IMAGEs expected, 3 given\n" + usage},
      {{"--tracks", "one.d88", "one.d88"}, "d88diff: unknown option: --tracks\n" + usage},
  };
  TempDir dir;
  WriteFile(dir.File("one.d88"), DiffSample());
  for (const TroubleCase& c : cases) {
    SCOPED_TRACE(c.err);
    const RunResult r = RunProgram(D88DIFF_PATH, c.args, {dir.path()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
  const RunResult help = RunProgram(D88DIFF_PATH, {"-h"}, {dir.path()});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: d88diff [--ignore-header] [--json] [--pair] IMAGE1 IMAGE2\n", 0), 0u);
  const RunResult version = RunProgram(D88DIFF_PATH, {"--version"}, {dir.path()});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "d88diff " D88_VERSION "\n");
}

// Crafted directories and tracks: disks listed again, tracks that share one
// run of records, walks no count ends, walks that merge. Each image is the
// same as itself, from its bytes alone, and differs from its changed copy: a
// Disk A with a changed PROG2 byte, or the last byte of the file, which lies
// in the data of a walked record.
TEST(Diff, HostileImagesCompareWithThemselves) {
  Disk changedA = MakeDiskA(1);
  FindRecord(changedA, 67, 5)->data[16] ^= 0x5A;
  const auto lastByteChanged = [](Bytes image) {
    image.back() ^= 0x01;
    return image;
  };
  const Bytes longWalk = MakeLongWalkImage(std::size_t{1} << 20);
  const Bytes zigzag = MakeZigzagImage(2000);
  const Bytes manyHeaders = MakeManyHeadersImage(8, 2000);
  // Walks that merge: more records than a run lists, even to count them.
  const Bytes merging = MakeMergingWalksImage(64000, 0);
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
      // Its changed copy spends the whole budget: "walks past the budget"
      // above compares such a pair.
      {"merging walks", merging, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult same = RunDiff(dir, c.image, c.image);
    EXPECT_EQ(same.status, 0) << same.out.substr(0, 2000);
    EXPECT_EQ(same.err, "");
    EXPECT_NE(same.out.find("the images are the same\n"), std::string::npos);
    ExpectJsonMatchesText(RunDiff(dir, c.image, c.image, {"--json"}), same);
    if (c.changed.empty()) continue;
    const RunResult differs = RunDiff(dir, c.image, c.changed);
    EXPECT_EQ(differs.status, 1);
    EXPECT_EQ(differs.err, "");
    ExpectJsonMatchesText(RunDiff(dir, c.image, c.changed, {"--json"}), differs);
  }
}

// 64 disks of 164 tracks of 257 records each, without data: a record
// more on every track than d88info lists once its run has listed 64 x 164 x
// 256. Each record has an ID of its own on its track.
Bytes BudgetImage() {
  Disk disk;
  for (int track = 0; track < 164; ++track) {
    std::vector<SectorRecord>& records = disk.tracks[track].records;
    for (int i = 0; i < 257; ++i) {
      SectorRecord record;
      record.c = static_cast<std::uint8_t>(i / 256);
      record.h = static_cast<std::uint8_t>(track % 2);
      record.r = static_cast<std::uint8_t>(i % 256);
      record.count = 257;
      records.push_back(record);
    }
  }
  Bytes image;
  for (int k = 0; k < 64; ++k) {
    const std::string name = "BUDGET" + std::to_string(k);
    disk.name.assign(name.begin(), name.end());
    const Bytes one = BuildDisk(disk);
    image.insert(image.end(), one.begin(), one.end());
  }
  return image;
}

// Crafted pairs whose differences run into the millions: every one is found
// and counted, runs of them take a line each, and the output stays small.
TEST(Diff, CraftedPairsAreComparedInFullAndBriefly) {
  const Bytes budget = BudgetImage();
  Bytes budgetStatus = budget;
  // The last record of the file: track 163 of disk 63.
  budgetStatus[budgetStatus.size() - kRecordHeaderSize + kRecordStatus] = 0xB0;

  // 65,535 fillers of one ID before every track's records, which a count
  // ends at the last filler; image 2's fillers carry another ID.
  constexpr int kFillers = 65535;
  const Bytes zigzag = MakeZigzagImage(kFillers);
  Bytes otherIds = zigzag;
  for (int i = 0; i < kFillers; ++i) {
    otherIds[static_cast<std::size_t>(kHeaderSize + i * kRecordHeaderSize) + kRecordR] = 0xFE;
  }
  // 100 fillers of one data byte each, other bytes in image 2.
  const Bytes shortZigzag = MakeZigzagImage(100, 1);
  Bytes otherData = shortZigzag;
  for (int i = 0; i < 100; ++i) {
    otherData[static_cast<std::size_t>(kHeaderSize + i * (kRecordHeaderSize + 1) +
                                       kRecordHeaderSize)] = 0x77;
  }
  const struct {
    const char* what;
    const Bytes& one;
    const Bytes& two;
    int status;
    std::vector<std::string> lines;
  } cases[] = {
      {"one status byte on the last of 2,697,472 records",
       budget,
       budgetStatus,
       1,
       {"\ndisk 62: same\n", "\ndisk 63: differs\n",
        "  track 163 R 0 (C 1 H 1 N 1): status: normal (0x00) vs data CRC error (0xB0)\n",
        "summary:    64 disk pairs, 1 differing; sectors 2697472 compared, 1 differing, 0 in "
        "one image only\nthe images differ\n"}},
      {"65,535 fillers of another ID on every track",
       zigzag,
       otherIds,
       1,
       {"\ndisk 0: differs\n",
        "  track 0 R 254 (C 255 H 255 N 255), records 1 to 65535 with this ID: 65535 records "
        "only in image 2\n",
        "  track 0 R 255 (C 255 H 255 N 255), records 1 to 65535 with this ID: 65535 records "
        "only in image 1\n",
        "  track 79 R 255 (C 255 H 255 N 255), records 1 to 65535 with this ID: 65535 records "
        "only in image 1\n",
        "  sectors:    0 compared, 0 differing, 10485600 in one image only\n",
        "\ndisk 2: differs\n  as disk 0: its tracks start where disk 0's do, in both images\n",
        "summary:    64 disk pairs, 32 differing; sectors 0 compared, 0 differing, 335539200 in "
        "one image only\nthe images differ\n"}},
      {"100 fillers of other data on every track",
       shortZigzag,
       otherData,
       1,
       {"\ndisk 0: differs\n",
        "  track 0 R 255 (C 255 H 255 N 255), records 1 to 100 with this ID: 100 records differ "
        "(data 100)\n",
        // 80 tracks of 100 fillers, 1,280 sectors and two records read from
        // the header after them.
        "  sectors:    110560 compared, 8000 differing, 0 in one image only\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const RunResult r = RunDiff(dir, c.one, c.two);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, "");
    ExpectLinesInOrder(r.out, c.lines);
    EXPECT_LT(r.out.size(), 64u << 10);
    const RunResult json = RunDiff(dir, c.one, c.two, {"--json"});
    EXPECT_LT(json.out.size(), 256u << 10);
    ExpectJsonMatchesText(json, r);
  }
}

// Names are shown as d88info shows them: a name in UTF-8 as text, other
// bytes escaped, so that text and JSON read back as exactly the bytes.
TEST(Diff, NamesInUtf8AreShownAsText) {
  const Bytes game = {0xE3, 0x82, 0xB2, 0xE3, 0x83, 0xBC, 0xE3, 0x83, 0xA0};  // ゲーム
  const Bytes sjis = {0x83, 0x51, 0x81, 0x5B, 0x83, 0x80};  // ゲーム in Shift_JIS
  Disk one = MakeDiskA(1);
  one.name = game;
  Disk two = MakeDiskA(1);
  two.name = sjis;
  TempDir dir;
  const RunResult r = RunDiff(dir, BuildDisk(one), BuildDisk(two));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\"\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\" vs \"\\x83Q\\x81[\\x83\\x80\"\n"),
            std::string::npos)
      << r.out;
  const RunResult json = RunDiff(dir, BuildDisk(one), BuildDisk(two), {"--json"});
  const Json doc = Json::parse(json.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << json.out;
  const Json& names = doc["pairs"][0]["header"]["name"];
  EXPECT_EQ(names[0]["text"], "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0");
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
  EXPECT_EQ(r.status, 1);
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
  EXPECT_NE(r.out.find("  note:     " + doc["images"][0]["notes"][0].get<std::string>() + "\n"),
            std::string::npos);
  EXPECT_EQ(doc["images"][1]["notes"], Json::array());
}

TEST(Diff, UnwritableOutputIsTrouble) {
  if (!kHasPosixProcesses) GTEST_SKIP() << "/dev/full as standard output is POSIX only";
  TempDir dir;
  WriteFile(dir.File("one.d88"), DiffSample());
  RunOptions options{dir.path()};
  options.stdoutTo = StdoutTo::kFull;
  const RunResult r = RunProgram(D88DIFF_PATH, {"one.d88", "one.d88"}, options);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "d88diff: cannot write the comparison: No space left on device\n");
}

}  // namespace
}  // namespace d88test
