// ReplaceFile, in process, where the names of its temporary files are known:
// a temporary file is always a new one, so nothing that already stands at
// such a name (a symbolic link, a stale file) is ever written.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <process.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "output/output_file.h"
#include "tests/support/image_builder.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace d88test {
namespace {

long ThisProcess() {
#ifdef _WIN32
  return static_cast<long>(_getpid());
#else
  return static_cast<long>(getpid());
#endif
}

// The name of this process's temporary file for `name` at `attempt`.
std::string TemporaryName(const std::string& name, int attempt) {
  return "." + name + ".tmp" + std::to_string(ThisProcess()) + "-" + std::to_string(attempt);
}

TEST(OutputFile, NothingAtATemporaryNameIsWrittenThrough) {
  TempDir dir;
  const Bytes victim(300, 0x5A);
  const Bytes stale(200, 0x3C);
  const Bytes data = SectorPattern(7, 1, 2, 1000);
  WriteFile(dir.File("victim"), victim);
  // OUT stands already: a free name is written, where the system can,
  // without a name at all, and the temporary names are for a replacing.
  WriteFile(dir.File("OUT"), stale);
  // The first names the write would try: a link to another file, a link to
  // nothing, then an old temporary file left by a run that died (only that
  // on Windows, where the tool never meets links it did not make).
  std::vector<std::string> names = {"OUT", "victim"};
#ifndef _WIN32
  fs::create_symlink(dir.File("victim"), dir.File(TemporaryName("OUT", 0)));
  fs::create_symlink(dir.File("absent"), dir.File(TemporaryName("OUT", 1)));
  names.push_back(TemporaryName("OUT", 0));
  names.push_back(TemporaryName("OUT", 1));
#endif
  const std::string staleName = TemporaryName("OUT", kHasPosixProcesses ? 2 : 0);
  WriteFile(dir.File(staleName), stale);
  names.push_back(staleName);
  std::sort(names.begin(), names.end());

  std::string reason;
  ASSERT_TRUE(ReplaceFile(dir.File("OUT").c_str(), data.data(), data.size(), &reason)) << reason;

  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.File("OUT"))));
  EXPECT_TRUE(SameBytes(data, ReadFile(dir.File("OUT"))));
  EXPECT_TRUE(SameBytes(victim, ReadFile(dir.File("victim"))));
  EXPECT_TRUE(SameBytes(stale, ReadFile(dir.File(staleName))));
#ifndef _WIN32
  std::error_code ec;
  EXPECT_EQ(fs::read_symlink(dir.File(TemporaryName("OUT", 0)), ec), fs::path(dir.File("victim")));
  EXPECT_FALSE(fs::exists(dir.File("absent")));
#endif
  EXPECT_EQ(dir.List(), names);  // and no temporary file of this write left
}

#ifndef _WIN32
// A file at a free name comes whole, alone and with the bits every new file
// of the user's gets (the umask's), however it is made.
TEST(OutputFile, AFreeNameGetsAWholeFileWithTheUsersBits) {
  TempDir dir;
  const Bytes data = SectorPattern(9, 0, 4, 70000);
  const mode_t saved = umask(027);
  std::string reason;
  const bool written = ReplaceFile(dir.File("NEW").c_str(), data.data(), data.size(), &reason);
  umask(saved);
  ASSERT_TRUE(written) << reason;
  struct stat made;
  ASSERT_EQ(lstat(dir.File("NEW").c_str(), &made), 0);
  EXPECT_TRUE(S_ISREG(made.st_mode));
  EXPECT_EQ(made.st_mode & 0777, 0640u);
  EXPECT_TRUE(SameBytes(data, ReadFile(dir.File("NEW"))));
  EXPECT_EQ(dir.List(), std::vector<std::string>{"NEW"});
}

// A folder that is a symbolic link to another file system takes the
// temporary file itself: made anywhere else, it could not be renamed across.
TEST(OutputFile, FolderLinkedToAnotherFileSystemTakesTheTemporaryFile) {
  TempDir dir;
  struct stat here;
  struct stat shm;
  if (stat(dir.path().c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 ||
      here.st_dev == shm.st_dev) {
    GTEST_SKIP() << "no other file system at /dev/shm";
  }
  std::string other = "/dev/shm/d88test.XXXXXX";
  ASSERT_NE(mkdtemp(other.data()), nullptr);
  struct Removed {
    std::string path;
    ~Removed() { fs::remove_all(path); }
  } removed{other};
  fs::create_symlink(other, dir.File("folder"));
  const Bytes data = SectorPattern(8, 2, 3, 5000);

  std::string reason;
  EXPECT_TRUE(ReplaceFile(dir.File("folder/OUT").c_str(), data.data(), data.size(), &reason))
      << reason;
  ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(other + "/OUT")));
  EXPECT_TRUE(SameBytes(data, ReadFile(other + "/OUT")));
  std::vector<std::string> there;
  for (const auto& entry : fs::directory_iterator(other)) {
    there.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(there, std::vector<std::string>{"OUT"});
  EXPECT_EQ(dir.List(), std::vector<std::string>{"folder"});
}
#endif

}  // namespace
}  // namespace d88test
