// The built d88put beside d88cut: the trip cut, edit, put; its messages; and
// every refusal leaving everything as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/support/hostile_images.h"
#include "tests/e2e/d88put/put_e2e_support.h"

namespace fs = std::filesystem;

namespace d88test {
namespace {

// Runs the built d88cut and d88put in a fresh temporary folder for each case and checks status,
// output and bytes. A typical test writes image.d88, lets d88cut or ExpectedFile supply the five
// files, edits some of them, puts them into a new image and counts the bytes that changed.
// RefusalsWriteNothing is a table: each entry alters the folder after a good cut, and a common
// loop compares the folder before and after the failed run. The last tests cover the command line,
// where a wrong one gives status 2 and the usage line below, while a refusal gives status 1.
const char kUsageLine[] =
    "Usage: d88put [-f] [-C DIR] [--disk N] [--verbose] IMAGE OUTPUT (d88put --help for more)\n";

// Compares up to the length of the shorter one; extra bytes at the end of the longer are not
// counted. Where the length matters, the caller has to check it separately.
int DifferentBytes(const Bytes& a, const Bytes& b) {
  int differ = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) differ += a[i] != b[i];
  return differ;
}

// The image holds one Disk A beside a Disk B, so d88put finds the disk to write without --disk,
// and the Disk B must come through byte for byte.
TEST(Put, RoundTripOfTheSampleGivesItBack) {
  TempDir dir;
  const Bytes sample = BuildImage({MakeDiskA(1), MakeDiskB(2)});
  const RunResult r = CutThenPut(dir, sample);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, UnchangedPutLines());
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(SameBytes(sample, ReadFile(dir.File("out.d88"))));
}

// The trip by hand: cut into a folder, change bytes of PROG2, put from the
// folder, cut the new image again.
TEST(Put, EditedFileComesBackFromTheNewImageAndNothingElseChanges) {
  TempDir dir;
  const Bytes image = BuildImage({MakeDiskB(2), MakeDiskA(1)});
  WriteFile(dir.File("image.d88"), image);
  fs::create_directory(dir.File("work"));
  // d88cut writes the files into the directory it runs in, so it runs inside work and reaches the
  // image through "..".
  RunOptions inWork;
  inWork.cwd = dir.File("work");
  ASSERT_EQ(RunProgram(D88CUT_PATH, {"../image.d88"}, inWork).status, 0);
  Bytes prog2 = ReadFile(dir.File("work/PROG2"));
  // Offsets 0, 1 and 2 lie in the first sector, 4000 in sector 15 counted from 0 (15 * 256 =
  // 3840), and 12287 is the last byte of the 48th. That gives the 5 bytes in 3 of 48 sectors
  // expected below.
  for (std::size_t at : {0u, 1u, 2u, 4000u, 12287u}) prog2[at] ^= 0xA5;
  WriteFile(dir.File("work/PROG2"), prog2);

  const RunResult r = RunPut(dir, {"-C", "work", "image.d88", "new.d88"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            PutLine("PROG2", 5, 12288, 3, 48) + "PROG1, NORMAL, SASURAI, POCO: unchanged\n");
  const Bytes made = ReadFile(dir.File("new.d88"));
  // DifferentBytes does not see a change of length, so the size is checked first.
  ASSERT_EQ(made.size(), image.size());
  EXPECT_EQ(DifferentBytes(image, made), 5);

  // With --verbose a line for each file put; with --force over the first.
  const RunResult verbose =
      RunPut(dir, {"--verbose", "--force", "-C", "work", "image.d88", "new.d88"});
  // Unchanged files get a line of their own here, with 0 bytes in 0 sectors, in place of the one
  // line that sums them up. The sector counts are the sizes over 256: 14080 gives 55 and 34816
  // gives 136.
  EXPECT_EQ(verbose.status, 0);
  EXPECT_EQ(verbose.out, PutLine("PROG1", 0, 14080, 0, 55) + PutLine("PROG2", 5, 12288, 3, 48) +
                             PutLine("NORMAL", 0, 12288, 0, 48) +
                             PutLine("SASURAI", 0, 12288, 0, 48) +
                             PutLine("POCO", 0, 34816, 0, 136));
  // The source is still image.d88, so a second put of the same files must give the same image
  // again.
  EXPECT_TRUE(SameBytes(made, ReadFile(dir.File("new.d88"))));

  // A second cut into an empty folder, so that no file left from the first can stand in for one
  // read from the new image.
  fs::create_directory(dir.File("again"));
  RunOptions inAgain;
  inAgain.cwd = dir.File("again");
  ASSERT_EQ(RunProgram(D88CUT_PATH, {"../new.d88"}, inAgain).status, 0);
  EXPECT_TRUE(SameBytes(prog2, ReadFile(dir.File("again/PROG2"))));
  for (const char* name : {"PROG1", "NORMAL", "SASURAI", "POCO"}) {
    EXPECT_TRUE(SameBytes(ReadFile(dir.File(std::string("work/") + name)),
                          ReadFile(dir.File(std::string("again/") + name))))
        << name;
  }
}

// No cut is run here: POCO is the only one of the five files in the folder. The output names POCO
// alone, since a file that is absent is not reported as unchanged.
TEST(Put, MissingFilesStayAsTheyAreOnTheDisk) {
  TempDir dir;
  const Disk disk = MakeDiskA(3);
  const Bytes image = BuildDisk(disk);
  WriteFile(dir.File("image.d88"), image);
  Bytes poco = ExpectedFile(disk, kCutRows[4]);
  // The last byte of the file, in the last of its 136 sectors, so 1 byte in 1 sector changes.
  poco[34815] ^= 1;
  WriteFile(dir.File("POCO"), poco);
  const RunResult r = RunPut(dir, {"image.d88", "out.d88"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, PutLine("POCO", 1, 34816, 1, 136));
  const Bytes made = ReadFile(dir.File("out.d88"));
  EXPECT_EQ(DifferentBytes(image, made), 1);
}

// Marked sectors are written like any other, with d88cut's words, and keep
// their marks; a row that stops short takes a file of the bytes it holds.
TEST(Put, MarkedSectorsAreWrittenWithD88cutsWarningAndRowsStopShort) {
  TempDir dir;
  Disk disk = MakeDiskA(4);
  // Two kinds of mark in PROG2: an error status on one sector and the deleted flag on the next.
  // The warning must count and describe both.
  FindRecord(disk, 68, 3)->status = 0xB0;
  FindRecord(disk, 68, 4)->deleted = 0x10;
  RemoveRecord(disk, 72, 7);  // POCO holds 34 sectors
  const Bytes image = BuildDisk(disk);
  // The files are cut from the marked image itself, so the put has nothing to change and any
  // difference in out.d88 would be a lost mark.
  const RunResult cut = RunOnImage(dir, image);
  ASSERT_EQ(cut.status, 0);
  const RunResult r = RunPut(dir, {"--verbose", "image.d88", "out.d88"});
  EXPECT_EQ(r.status, 0);
  // 34 sectors of 256 bytes are 8704, the size d88cut gave the file and the size d88put now
  // expects.
  EXPECT_NE(r.out.find(PutLine("POCO", 0, 8704, 0, 34)), std::string::npos) << r.out;
  EXPECT_EQ(r.err,
            "d88put: PROG2: warning: 2 of 48 sectors are marked in the image: track 68 R 3 "
            "(C 34 H 0) data CRC error (0xB0), track 68 R 4 (C 34 H 0) deleted data\n");
  // The same words as d88cut's warning, after its own name.
  EXPECT_NE(cut.err.find("d88cut: PROG2: warning: 2 of 48 sectors are marked in the image: "
                         "track 68 R 3 (C 34 H 0) data CRC error (0xB0), track 68 R 4 "
                         "(C 34 H 0) deleted data\n"),
            std::string::npos);
  // Equal to the last byte, so the status and deleted flags in the record headers are kept as
  // well.
  EXPECT_TRUE(SameBytes(image, ReadFile(dir.File("out.d88"))));
  // Without --verbose the same warning, after the line that names the files.
  const RunResult summed = RunPut(dir, {"--force", "image.d88", "out.d88"});
  EXPECT_EQ(summed.status, 0);
  EXPECT_EQ(summed.out, UnchangedPutLines());
  // The warning does not depend on --verbose; only standard output differs between the two runs.
  EXPECT_EQ(summed.err, r.err);
}

// An image that ends right after POCO's last sector, whose data are then
// the file's last bytes: that sector is put like any other.
TEST(Put, SectorThatEndsTheImageIsPut) {
  TempDir dir;
  Bytes image = BuildDisk(MakeDiskA(7));
  // POCO's 136th sector is track 78 R 12, the 12th record of its track.
  const std::size_t track78 = image[kTrackTableOffset + 78 * 4] |
                              image[kTrackTableOffset + 78 * 4 + 1] << 8 |
                              image[kTrackTableOffset + 78 * 4 + 2] << 16;
  // Cuts the image right behind the 12th record of the track. The offset read from the table
  // counts from the start of the disk, which is also the start of the image here, as it holds one
  // disk. The entry's three low bytes are enough for an image this small.
  image.resize(track78 + 12 * (kRecordHeaderSize + kSectorSize));
  ASSERT_EQ(RunOnImage(dir, image).status, 0);
  Bytes poco = ReadFile(dir.File("POCO"));
  // POCO must still be cut whole, 136 * 256 = 34816 bytes, or the edit below would not reach the
  // last sector.
  ASSERT_EQ(poco.size(), 34816u);
  poco.back() ^= 0x5A;
  WriteFile(dir.File("POCO"), poco);
  const RunResult r = RunPut(dir, {"image.d88", "out.d88"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            PutLine("POCO", 1, 34816, 1, 136) + "PROG1, PROG2, NORMAL, SASURAI: unchanged\n");
  // The file's last byte is now the image's last byte, so the same XOR on the image gives the
  // expected result.
  image.back() ^= 0x5A;
  EXPECT_TRUE(SameBytes(image, ReadFile(dir.File("out.d88"))));
}

// Lines on standard output show a name's control bytes as the error lines
// do, so that no name can drive the terminal.
TEST(Put, OutputNamedWithControlBytesIsShownEscaped) {
  if (!kHasPosixProcesses) GTEST_SKIP() << "Windows refuses control bytes in names";
  TempDir dir;
  const Bytes image = BuildDisk(MakeDiskA(1));
  ASSERT_EQ(RunOnImage(dir, image).status, 0);
  // The name starts with a real escape byte, and "[2J" after it makes the terminal sequence that
  // clears the screen.
  const RunResult r = RunPut(dir, {"image.d88", "\x1B[2J.d88"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, UnchangedPutLines("\\x1B[2J.d88"));
  // Only the printed name is escaped; the file itself is created under the raw name.
  EXPECT_TRUE(SameBytes(image, ReadFile(dir.File("\x1B[2J.d88"))));
}

// Disks are counted from 0: the two Disk As are 0 and 2, with a Disk B between them. NORMAL is
// taken from the last one, with its first byte changed, so a put into disk 0 would show up in the
// checks below.
TEST(Put, DiskOptionChoosesAmongSeveralDiskAs) {
  TempDir dir;
  const Disk second = MakeDiskA(6);
  const Bytes image = BuildImage({MakeDiskA(5), MakeDiskB(2), second});
  WriteFile(dir.File("image.d88"), image);
  Bytes normal = ExpectedFile(second, kCutRows[2]);
  normal[0] ^= 0xFF;
  WriteFile(dir.File("NORMAL"), normal);
  const RunResult r = RunPut(dir, {"--disk", "2", "image.d88", "out.d88"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, PutLine("NORMAL", 1, 12288, 1, 48));
  const Bytes made = ReadFile(dir.File("out.d88"));
  EXPECT_EQ(DifferentBytes(image, made), 1);
  // The changed byte lies in the third disk.
  const std::size_t twoDisks = BuildImage({MakeDiskA(5), MakeDiskB(2)}).size();
  // Together with the single changed byte, an equal front part proves that the change fell in the
  // third disk.
  EXPECT_TRUE(SameBytes(Bytes(image.begin(), image.begin() + static_cast<long>(twoDisks)),
                        Bytes(made.begin(), made.begin() + static_cast<long>(twoDisks))));
}

// An OUTPUT that exists is replaced only with -f, also a read-only one (on
// Windows too, where that is the read-only attribute); the new file keeps
// the permission bits.
TEST(Put, ExistingOutputIsReplacedOnlyWithForce) {
  const fs::perms privateFile = fs::perms::owner_read | fs::perms::owner_write;
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  // The whole sequence runs once for a writable OUTPUT and once for a read-only one, each in its
  // own folder.
  for (const fs::perms perms : {privateFile, readOnly}) {
    SCOPED_TRACE(readOnly == perms ? "read-only" : "private");
    TempDir dir;
    const Bytes image = BuildDisk(MakeDiskA(1));
    ASSERT_EQ(RunOnImage(dir, image).status, 0);
    // Ten bytes that no image could be mistaken for, so that a kept file and a replaced one are
    // easy to tell apart.
    WriteFile(dir.File("out.d88"), Bytes(10, 7));
    fs::permissions(dir.File("out.d88"), perms);
    const RunResult refused = RunPut(dir, {"image.d88", "out.d88"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "d88put: out.d88: exists; give --force to replace it\n");
    EXPECT_TRUE(SameBytes(Bytes(10, 7), ReadFile(dir.File("out.d88"))));
    // Both spellings of the option are tried in turn. The second run replaces the image that the
    // first one wrote, which must by then have the same permissions again.
    for (const char* force : {"-f", "--force"}) {
      const RunResult r = RunPut(dir, {force, "image.d88", "out.d88"});
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      EXPECT_TRUE(SameBytes(image, ReadFile(dir.File("out.d88"))));
      const fs::perms now = fs::status(dir.File("out.d88")).permissions();
      // On POSIX all permission bits are compared. Elsewhere only the write bit is, which must be
      // missing exactly when the earlier file was read-only.
      if (kHasPosixProcesses) {
        EXPECT_EQ(now, perms);
      } else {
        EXPECT_EQ((now & fs::perms::owner_write) == fs::perms::none, perms == readOnly);
      }
    }
    fs::permissions(dir.File("out.d88"), privateFile);  // so that it can be removed
  }
}

// Every refusal: one line, status 1, no OUTPUT written (an earlier one kept
// as it was, no temporary file left), the image and the files unchanged.
TEST(Put, RefusalsWriteNothing) {
  // One entry of the table. The two flags come last and have defaults, so most entries leave them
  // out; those that end in "false, false" run on all systems without --force.
  struct Refusal {
    std::string what;
    // May be null, which leaves the folder as the cut and the earlier OUTPUT made it.
    std::function<void(const TempDir&)> setUp;  // after the cut of image.d88
    std::vector<std::string> args;
    std::string err;
    bool posixOnly = false;
    // Run with --force, so that the earlier OUTPUT is there to be kept.
    bool force = true;
  };
  // The delta may be negative: -1 cast to size_t wraps, and the sum wraps back, so 14080 becomes
  // 14079. Bytes that are added are 0x42. Name and delta are captured by value because the lambda
  // runs long after the loop below has moved on.
  const auto resize = [](const std::string& name, int delta) {
    return [name, delta](const TempDir& dir) {
      Bytes file = ReadFile(dir.File(name));
      file.resize(file.size() + static_cast<std::size_t>(delta), 0x42);
      WriteFile(dir.File(name), file);
    };
  };
  // Replaces image.d88 after the cut, so the five files still come from the plain Disk A while the
  // image is another one.
  const auto image = [](const Bytes& bytes) {
    return [bytes](const TempDir& dir) { WriteFile(dir.File("image.d88"), bytes); };
  };
  const std::vector<std::string> plain = {"image.d88", "out.d88"};
  std::vector<Refusal> refusals;
  for (const CutRow& row : kCutRows) {
    const std::string name = row.name;
    const std::string size = std::to_string(row.size);
    // Each of the five rows is tried one byte too long and one byte too short, so no row may
    // accept a size that is merely close.
    refusals.push_back({name + " one byte longer", resize(name, 1), plain,
                        "d88put: " + name + ": " + std::to_string(row.size + 1) +
                            " bytes, 1 byte too many: it must be exactly " + size + "\n"});
    refusals.push_back({name + " one byte shorter", resize(name, -1), plain,
                        "d88put: " + name + ": " + std::to_string(row.size - 1) +
                            " bytes, 1 byte too few: it must be exactly " + size + "\n"});
  }
  // Two bytes, so that the plural "bytes" is covered beside the "1 byte" of the loop above.
  refusals.push_back({"PROG2 two bytes shorter", resize("PROG2", -2), plain,
                      "d88put: PROG2: 12286 bytes, 2 bytes too few: it must be exactly 12288\n"});
  // The file was cut from a complete disk, then a sector is taken out of the image. 34816 - 8704 =
  // 26112 bytes have no place left, and the message adds why the expected size is smaller than
  // usual.
  refusals.push_back({"POCO whole, where the disk holds fewer of its sectors",
                      [](const TempDir& dir) {
                        Disk disk = MakeDiskA(1);
                        RemoveRecord(disk, 72, 7);  // POCO holds 34 sectors
                        WriteFile(dir.File("image.d88"), BuildDisk(disk));
                      },
                      plain,
                      "d88put: POCO: 34816 bytes, 26112 bytes too many: it must be exactly 8704 "
                      "(disk 0 holds only 8704 bytes of POCO)\n"});
  // Without its first sector the row has no length at all, so the message speaks of a missing
  // PROG2 and not of a wrong size.
  refusals.push_back({"a file for a row of which d88cut cuts nothing",
                      [](const TempDir& dir) {
                        Disk disk = MakeDiskA(1);
                        RemoveRecord(disk, 67, 5);  // PROG2's first sector
                        WriteFile(dir.File("image.d88"), BuildDisk(disk));
                      },
                      plain,
                      "d88put: PROG2: 12288 bytes, but disk 0 holds no PROG2 (d88cut cuts "
                      "nothing for it: its first sector cannot be read whole)\n"});
  // The path as given, with one slash before the name.
  refusals.push_back({"a wrong size in a DIR given with a slash",
                      [](const TempDir& dir) {
                        // The folder holds PROG1 alone, with 14080 + 1 = 14081 bytes. The message
                        // must read dir/PROG1, without a second slash.
                        fs::create_directory(dir.File("dir"));
                        Bytes prog1 = ReadFile(dir.File("PROG1"));
                        prog1.push_back(0);
                        WriteFile(dir.File("dir/PROG1"), prog1);
                      },
                      {"-C", "dir/", "image.d88", "out.d88"},
                      "d88put: dir/PROG1: 14081 bytes, 1 byte too many: it must be exactly "
                      "14080\n"});
  refusals.push_back({"no Disk A", image(BuildImage({MakeDiskB(2)})), plain,
                      "d88put: image.d88: no Disk A in the image\n"});
  // The choice is never made for the user: the message lists the numbers of the Disk As, skipping
  // the Disk B at 1.
  refusals.push_back({"several Disk A", image(BuildImage({MakeDiskA(1), MakeDiskB(2), MakeDiskA(3)})),
                      plain,
                      "d88put: image.d88: 2 Disk A in the image, disks 0 and 2: choose one "
                      "with --disk N\n"});
  refusals.push_back({"--disk on a Disk B", image(BuildImage({MakeDiskA(1), MakeDiskB(2)})),
                      {"--disk", "1", "image.d88", "out.d88"},
                      "d88put: image.d88: disk 1 is not a Disk A\n"});
  // With no set-up the image is the single Disk A of the cut, which is disk 0, so 1 is the first
  // number past the end.
  refusals.push_back({"--disk past the last disk", nullptr, {"--disk", "1", "image.d88", "out.d88"},
                      "d88put: image.d88: no disk 1: the image holds disk 0 only\n"});
  // Here the image really holds two disks, so the message gives their range. The same number on an
  // image of 65 disks gets a different answer further down.
  refusals.push_back({"--disk far past the last disk", image(BuildImage({MakeDiskA(1), MakeDiskB(2)})),
                      {"--disk", "64", "image.d88", "out.d88"},
                      "d88put: image.d88: no disk 64: the image holds disks 0 to 1\n"});
  // The largest number the option takes is a disk like any other.
  refusals.push_back({"--disk at the largest number", nullptr,
                      {"--disk", "2147483647", "image.d88", "out.d88"},
                      "d88put: image.d88: no disk 2147483647: the image holds disk 0 only\n"});
  // Past the 64 disks that are read, in d88cut's words.
  std::vector<Disk> moreDisks(64, Disk{});
  // Behind 64 blank disks this one has number 64, the first that is not read.
  moreDisks.push_back(MakeDiskA(1));
  refusals.push_back({"a Disk A past the 64th disk only", image(BuildImage(moreDisks)), plain,
                      "d88put: image.d88: no Disk A in the first 64 disks: the image lists more "
                      "than 64 disks; only the first 64 are read\n"});
  // Disk 64 does exist in this image, so the message speaks of the reading limit and not of what
  // the image holds.
  refusals.push_back({"--disk past the 64th disk", image(BuildImage(moreDisks)),
                      {"--disk", "64", "image.d88", "out.d88"},
                      "d88put: image.d88: no disk 64: the image lists more than 64 disks; only "
                      "the first 64 are read\n"});
  // The different spelling of the path must not hide that both are one file. --force is given by
  // the loop, so the option does not lift this rule.
  refusals.push_back({"OUTPUT is IMAGE", nullptr, {"image.d88", "./image.d88"},
                      "d88put: ./image.d88: is the same file as image.d88; the image is never "
                      "overwritten\n"});
  // Both reasons to refuse apply here, as the file also exists. The message about the same file
  // has to win, since advice to use --force would be of no help.
  refusals.push_back({"OUTPUT is IMAGE, without --force", nullptr, {"image.d88", "./image.d88"},
                      "d88put: ./image.d88: is the same file as image.d88; the image is never "
                      "overwritten\n",
                      false, false});
  // An existing OUTPUT needs --force, whatever it is.
  refusals.push_back({"an existing OUTPUT, without --force", nullptr, plain,
                      "d88put: out.d88: exists; give --force to replace it\n", false, false});
  refusals.push_back({"OUTPUT a symbolic link that leads nowhere, without --force",
                      [](const TempDir& dir) {
                        // A check that follows the link would find nothing there; the link itself
                        // must count as an existing OUTPUT.
                        fs::create_symlink("nowhere", dir.File("out.d88"));
                      },
                      plain, "d88put: out.d88: exists; give --force to replace it\n", true, false});
  // The command that would replace the only dump, the arguments swapped:
  // new.d88 is what an earlier put wrote.
  refusals.push_back({"IMAGE and OUTPUT swapped, without --force",
                      [](const TempDir& dir) {
                        fs::create_directory(dir.File("work"));
                        // The files leave the main folder for work, so the run reads them through
                        // -C as a user with a work folder would.
                        for (const CutRow& row : kCutRows) {
                          const std::string name = row.name;
                          fs::rename(dir.File(name), dir.File("work/" + name));
                        }
                        // A real copy, not a link, so the rule about the same file does not apply
                        // and the existing image.d88 is protected by the missing --force alone.
                        fs::copy_file(dir.File("image.d88"), dir.File("new.d88"));
                      },
                      {"-C", "work", "new.d88", "image.d88"},
                      "d88put: image.d88: exists; give --force to replace it\n", false, false});
  refusals.push_back({"OUTPUT is a hard link to IMAGE",
                      [](const TempDir& dir) {
                        // Two names for one file, with neither path leading to the other:
                        // comparing the path text would not find this.
                        fs::create_hard_link(dir.File("image.d88"), dir.File("out.d88"));
                      },
                      plain,
                      "d88put: out.d88: is the same file as image.d88; the image is never "
                      "overwritten\n",
                      true});
  refusals.push_back({"OUTPUT is a symbolic link to IMAGE",
                      [](const TempDir& dir) {
                        fs::create_symlink("image.d88", dir.File("out.d88"));
                      },
                      plain,
                      "d88put: out.d88: is the same file as image.d88; the image is never "
                      "overwritten\n",
                      true});
  refusals.push_back({"no files",
                      [](const TempDir& dir) {
                        // All five are removed, as a single one left behind would be enough for a
                        // put.
                        for (const CutRow& row : kCutRows) fs::remove(dir.File(row.name));
                      },
                      plain,
                      "d88put: the current directory: holds none of PROG1, PROG2, NORMAL, "
                      "SASURAI, POCO\n"});
  refusals.push_back({"no files in DIR", [](const TempDir& dir) { fs::create_directory(dir.File("empty")); },
                      {"-C", "empty", "image.d88", "out.d88"},
                      "d88put: empty: holds none of PROG1, PROG2, NORMAL, SASURAI, POCO\n"});
  refusals.push_back({"a DIR that does not exist", nullptr,
                      {"-C", "nosuchdir", "image.d88", "out.d88"},
                      "d88put: nosuchdir: no such directory\n"});
  // The image itself serves as an existing path that is not a directory, so the message differs
  // from the one for a missing path.
  refusals.push_back({"a file given as DIR", nullptr, {"-C", "image.d88", "image.d88", "out.d88"},
                      "d88put: image.d88: not a directory\n"});
  // Names are matched exactly: a file named in other letter case is not
  // taken and not ignored (Windows matches names in any case).
  refusals.push_back({"a file named in other letter case",
                      [](const TempDir& dir) {
                        // PROG1 is copied under its right name, so the folder is not empty of
                        // files to put. The run must still stop at prog2 and not quietly leave
                        // PROG2 out.
                        fs::create_directory(dir.File("work"));
                        fs::copy_file(dir.File("PROG1"), dir.File("work/PROG1"));
                        fs::copy_file(dir.File("PROG2"), dir.File("work/prog2"));
                      },
                      {"-C", "work", "image.d88", "out.d88"},
                      "d88put: work: holds prog2: names are matched exactly, rename it PROG2\n",
                      true});
  // As a browser or an editor names a copy: told, in any system. An image
  // named after a file is an image, not the file (POCO.d88 beside them).
  for (const std::string held : {"PROG2 (1)", "PROG2.bin"}) {
    // The folder gets PROG1.d88 too, but the message names only the other file, so an image beside
    // the files does not stop a put. The set-up copies `held` by value because it runs after this
    // loop has ended.
    refusals.push_back({"a file named " + held,
                        [=](const TempDir& dir) {
                          fs::create_directory(dir.File("work"));
                          fs::copy_file(dir.File("image.d88"), dir.File("work/PROG1.d88"));
                          fs::copy_file(dir.File("PROG2"), dir.File("work/" + held));
                        },
                        {"-C", "work", "image.d88", "out.d88"},
                        "d88put: work: holds " + held +
                            ": names are matched exactly, rename it PROG2\n"});
  }
  refusals.push_back({"PROG1 without the signature",
                      [](const TempDir& dir) {
                        Bytes prog1 = ReadFile(dir.File("PROG1"));
                        // Offset 259 is the last byte of the signature, so all four bytes have to
                        // be compared to notice the change. The size stays right, which leaves the
                        // signature as the reason for the refusal.
                        prog1[259] ^= 0x01;
                        WriteFile(dir.File("PROG1"), prog1);
                      },
                      plain,
                      "d88put: PROG1: bytes 256 to 259 are not the Disk A signature, so the new "
                      "image would not be recognised\n"});
  // Crafted: track 43, where SASURAI goes on after its 16th sector, starts
  // inside the data of PROG2's first sector, or of SASURAI's own first.
  const auto overlapping = [](int track, int r, const char* edited, std::size_t at) {
    // The set-up runs after the loop's own cut and replaces both the image and the cut files with
    // those of the crafted disk.
    return [=](const TempDir& dir) {
      ASSERT_EQ(RunOnImage(dir, BuildDisk(MakeOverlappingDiskA(track, r))).status, 0);
      // 16 sectors from track 42 and one from track 43: this proves that the track which starts
      // inside other data was really followed.
      ASSERT_EQ(ReadFile(dir.File("SASURAI")).size(), 17u * kSectorSize);
      // Only the edited file stays, so the message can be about no other.
      for (const CutRow& row : kCutRows) {
        if (std::string(row.name) != edited) fs::remove(dir.File(row.name));
      }
      Bytes file = ReadFile(dir.File(edited));
      file[at] ^= 0x55;
      WriteFile(dir.File(edited), file);
    };
  };
  // A sector whose data holds another record's header is never written,
  // as a disk header is not: both are named.
  refusals.push_back({"a sector holding another file's record header",
                      overlapping(67, 5, "PROG2", 100), plain,
                      "d88put: PROG2: its sector at track 67 R 5 holds the record header of "
                      "track 43 R 1; the image is never rewritten there\n"});
  // The overlap is within one file: SASURAI's first sector contains the header of the record that
  // holds its 17th, so writing the first would damage the way to the last.
  refusals.push_back({"a sector holding its own file's record header",
                      overlapping(42, 1, "SASURAI", 20), plain,
                      "d88put: SASURAI: its sector at track 42 R 1 holds the record header of "
                      "track 43 R 1; the image is never rewritten there\n"});
  // Crafted: a track that starts inside a disk header, or a disk header in a
  // sector's data. Only `kept` is given, with bytes `edits` changed.
  const auto onHeader = [](const Bytes& crafted, const char* kept,
                           std::map<std::size_t, std::uint8_t> edits) {
    // Like the set-up above, but the crafted image comes in ready made and any number of bytes can
    // be changed, none included.
    return [=](const TempDir& dir) {
      ASSERT_EQ(RunOnImage(dir, crafted).status, 0);
      for (const CutRow& row : kCutRows) {
        if (std::string(row.name) != kept) fs::remove(dir.File(row.name));
      }
      Bytes file = ReadFile(dir.File(kept));
      // The keys are offsets in the cut file, not in the image.
      for (const auto& [at, value] : edits) file[at] = value;
      WriteFile(dir.File(kept), file);
    };
  };
  // PROG1's bytes 9 and 10 are the header's write protection and media.
  refusals.push_back({"PROG1 on disk 0's header",
                      onHeader(MakeTrackInHeaderDiskA(1), "PROG1", {{9, 0x10}, {10, 0x20}}), plain,
                      "d88put: PROG1: its sector at track 0 R 2 overlaps disk 0's header; the "
                      "image is never rewritten there\n"});
  // No byte is edited here, and the put is refused all the same: where the sector lies decides,
  // not whether its content would change.
  refusals.push_back({"PROG1 on disk 0's track table",
                      onHeader(MakeTrackInHeaderDiskA(416), "PROG1", {}), plain,
                      "d88put: PROG1: its sector at track 0 R 2 overlaps disk 0's track table; "
                      "the image is never rewritten there\n"});
  // The header in the way is that of disk 1, so the check has to cover the headers of other disks
  // in the image. Again the file is unedited.
  refusals.push_back({"PROG2 on disk 1's header",
                      onHeader(MakeHeaderInDataImage(70, 4, 200), "PROG2", {}), plain,
                      "d88put: PROG2: its sector at track 70 R 4 overlaps disk 1's header; the "
                      "image is never rewritten there\n"});
  refusals.push_back({"a file that cannot be read",
                      [](const TempDir& dir) {
                        fs::remove(dir.File("NORMAL"));
                        // A directory under the file's name: the name is found in the folder, but
                        // reading it fails, and it must not be passed over as a missing file.
                        fs::create_directory(dir.File("NORMAL"));
                      },
                      plain, "d88put: NORMAL: cannot read: Is a directory\n"});
  // With --force the run gets past the check for an existing OUTPUT and has to fail at the
  // writing. The loop removes the earlier out.d88 first, which leaves the name free for the
  // directory.
  refusals.push_back({"OUTPUT that cannot be written",
                      [](const TempDir& dir) { fs::create_directory(dir.File("out.d88")); },
                      plain, "d88put: out.d88: cannot write: Is a directory\n"});
  refusals.push_back({"OUTPUT in no directory", nullptr, {"image.d88", "none/out.d88"},
                      "d88put: none/out.d88: cannot write: No such file or directory\n"});
  // OUTPUT is a good name here and an earlier file stands under it, so this also shows that a
  // failed open does not touch it.
  refusals.push_back({"IMAGE that cannot be opened", nullptr, {"absent.d88", "out.d88"},
                      "d88put: absent.d88: cannot open: No such file or directory\n"});
  // A name cannot drive the terminal: its control bytes are shown escaped.
  refusals.push_back({"IMAGE named with control bytes", nullptr, {"\x1B[2J\x7F.d88", "out.d88"},
                      "d88put: \\x1B[2J\\x7F.d88: cannot open: No such file or directory\n",
                      true});

  for (const Refusal& c : refusals) {
    SCOPED_TRACE(c.what);
    // Such cases need links, names in another letter case or control bytes in names, which the
    // tests do not rely on elsewhere.
    if (c.posixOnly && !kHasPosixProcesses) continue;
    TempDir dir;
    // The common start of every case: a good Disk A and its five files, from which a plain put
    // would succeed. What the set-up or the arguments change is then the cause of the refusal.
    ASSERT_EQ(RunOnImage(dir, BuildDisk(MakeDiskA(1))).status, 0);
    // An earlier OUTPUT, unless the case puts something else there.
    WriteFile(dir.File("out.d88"), Bytes{9, 8, 7});
    // With a null set-up the earlier out.d88 stays even if the name of the case speaks of OUTPUT.
    // The case of an existing OUTPUT without --force relies on this.
    if (c.setUp) {
      // The text of `what` decides: a case that places its own out.d88 must have OUTPUT in
      // capitals in its name, or its link or directory would collide with the earlier file.
      const bool keepsEarlier = c.what.find("OUTPUT") == std::string::npos;
      if (!keepsEarlier) fs::remove(dir.File("out.d88"));
      c.setUp(dir);
    }
    // Taken after the set-up, so it records what the run finds. Directories and links that lead
    // nowhere have no bytes to read and are covered by the list of names alone.
    std::map<std::string, Bytes> before;
    for (const std::string& name : dir.List()) {
      if (fs::is_regular_file(dir.File(name))) before[name] = ReadFile(dir.File(name));
    }
    const std::vector<std::string> names = dir.List();

    std::vector<std::string> args = c.args;
    // Goes in front of the case's own arguments, so it cannot land between an option and its
    // value.
    if (c.force) args.insert(args.begin(), "--force");
    const RunResult r = RunPut(dir, args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The whole of standard error is compared, so a second line or an extra warning would fail the
    // case.
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(dir.List(), names);  // nothing new, no temporary file
    for (const auto& [name, bytes] : before) {
      // With --force given, the earlier out.d88 is among these files, so a run that emptied it
      // before failing would be caught here.
      EXPECT_TRUE(SameBytes(bytes, ReadFile(dir.File(name)))) << name;
    }
  }
}

TEST(PutCommandLine, WrongCommandLinesAreStatus2) {
  struct UsageCase {
    std::vector<std::string> args;
    std::string problem;
  };
  // The table covers the number of operands, unknown options and bad or missing values. Short
  // options cannot be joined (-ff is unknown), and an unknown option is reported even beside
  // --help. After "--" the -C is a plain operand, which makes three and so one too many.
  const UsageCase cases[] = {
      {{}, "IMAGE and OUTPUT expected"},
      {{"image.d88"}, "IMAGE and OUTPUT expected"},
      {{"a.d88", "b.d88", "c.d88"}, "only IMAGE and OUTPUT expected"},
      {{"-x", "a.d88", "b.d88"}, "unknown option: -x"},
      {{"-ff", "a.d88", "b.d88"}, "unknown option: -ff"},
      {{"a.d88", "b.d88", "--disc=1"}, "unknown option: --disc=1"},
      {{"--\x1B[2J", "a.d88", "b.d88"}, "unknown option: --\\x1B[2J"},
      {{"--help", "-v"}, "unknown option: -v"},
      {{"--disk", "x", "a.d88", "b.d88"}, "--disk takes a disk number, not: x"},
      {{"--disk=-1", "a.d88", "b.d88"}, "--disk takes a disk number, not: -1"},
      {{"a.d88", "b.d88", "--disk"}, "--disk needs a number"},
      {{"a.d88", "b.d88", "-C"}, "-C needs a directory"},
      {{"-C", "", "a.d88", "b.d88"}, "-C needs a directory"},
      {{"--", "-C", "a.d88", "b.d88"}, "only IMAGE and OUTPUT expected"},
      // A lone "-" is an operand, and options after it are read.
      {{"-", "b.d88", "--disk", "x"}, "--disk takes a disk number, not: x"},
      {{"a.d88", ""}, "OUTPUT needs a file name"},
  };
  for (const UsageCase& c : cases) {
    // The folder is empty, so none of the named images exists. Status 2 therefore also shows that
    // the command line is judged before any file is opened.
    TempDir dir;
    const RunResult r = RunPut(dir, c.args);
    EXPECT_EQ(r.status, 2) << c.problem;
    EXPECT_EQ(r.out, "");
    // The problem comes first and the usage line after it, with nothing else.
    EXPECT_EQ(r.err, "d88put: " + c.problem + "\n" + kUsageLine);
  }
}

TEST(PutCommandLine, HelpAndVersion) {
  // The first element is spelled out as a vector to give the list its type. In the last command
  // line -h wins over the --version before it, and the lone operand is no error.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-h"}, {"--help"}, {"a.d88", "--version", "-h"}}) {
    TempDir dir;
    const RunResult r = RunPut(dir, args);
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 can match at the start only, so this asks whether the help begins with
    // the usage line and leaves the rest of the text open.
    EXPECT_EQ(r.out.rfind("Usage: d88put [-f] [-C DIR] [--disk N] [--verbose] IMAGE OUTPUT\n", 0),
              0u)
        << r.out;
    EXPECT_EQ(r.err, "");
  }
  TempDir dir;
  // One operand is too few for a put, but --version is answered without counting them.
  const RunResult r = RunPut(dir, {"--version", "a.d88"});
  EXPECT_EQ(r.status, 0);
  // D88_VERSION is a string literal from the build, joined to its neighbours by the compiler, so
  // the test follows the version by itself.
  EXPECT_EQ(r.out, "d88put " D88_VERSION "\n");
}

}  // namespace
}  // namespace d88test
