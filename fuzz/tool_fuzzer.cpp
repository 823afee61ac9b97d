// libFuzzer target for the whole tool run: any bytes as the image, d88cut run
// in-process in a private directory. Checks that the run ends with status 0,
// prints only the tool's own lines in a possible order, and leaves nothing in
// the directory but the five outputs, each exactly as long as its cutting and
// warning lines say and never longer than its table size.
//
// The run changes into the private directory and back; give libFuzzer an
// absolute -artifact_prefix so that a crash input is not written there.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file.h"
#include "d88cut/globals.h"
#include "d88cut/messages.h"
#include "d88cut/run_d88cut.h"

namespace fs = std::filesystem;

namespace {

// The five outputs in cut order with their table sizes, kept apart from the
// tool's own table so that the check does not take its word.
struct Output {
  const char* name;
  long size;
};
constexpr Output kOutputs[] = {
    {"PROG1", 0x3700}, {"PROG2", 0x3000}, {"NORMAL", 0x3000},
    {"SASURAI", 0x3000}, {"POCO", 0x8800},
};
constexpr int kOutputCount = sizeof kOutputs / sizeof kOutputs[0];

int OutputIndex(const std::string& name) {
  for (int i = 0; i < kOutputCount; ++i) {
    if (name == kOutputs[i].name) return i;
  }
  return -1;
}

// The private directory the tool runs in, and the way back.
std::string g_workDir;
int g_workFd = -1;
int g_homeFd = -1;

void RemoveWorkDir() {
  std::error_code ec;
  fs::remove_all(g_workDir, ec);
}

// Runs d88cut on `imagePath` in the private directory with both console
// streams captured, in order, into one text.
int RunTool(const char* imagePath, std::string* console) {
  char* text = nullptr;
  std::size_t length = 0;
  std::FILE* capture = open_memstream(&text, &length);
  FUZZ_CHECK(capture != nullptr);
  // glibc's standard streams are plain variables: the tool's prints land in
  // the capture, while sanitizer and libFuzzer reports still reach fd 2.
  std::FILE* const savedOut = stdout;
  std::FILE* const savedErr = stderr;
  stdout = capture;
  stderr = capture;
  FUZZ_CHECK(fchdir(g_workFd) == 0);

  char program[] = "d88cut";
  std::string path = imagePath;
  char* argv[] = {program, path.data(), nullptr};
  const int status = RunD88Cut(2, argv);

  FUZZ_CHECK(fchdir(g_homeFd) == 0);
  stdout = savedOut;
  stderr = savedErr;
  std::fclose(capture);
  console->assign(text, length);
  std::free(text);
  return status;
}

// Reads the console text line by line and returns, for each output the run
// announced, the size its file must have: the table size, or the count of a
// warning that follows its cutting line.
std::map<std::string, long> ExpectedFiles(const std::string& console,
                                          const char* imagePath) {
  char moreDisks[512];
  std::snprintf(moreDisks, sizeof moreDisks, kMoreDisksFormat, imagePath, 64, 64);
  std::map<std::string, long> expected;
  bool moreDisksSaid = false;
  bool inDiskA = false;
  int nextRow = 0;
  std::string lastCut;
  for (std::size_t at = 0; at < console.size();) {
    const std::size_t end = console.find('\n', at);
    FUZZ_CHECK(end != std::string::npos);  // every line ends with a newline
    const std::string line = console.substr(at, end + 1 - at);
    at = end + 1;

    // Said once, after every other line.
    FUZZ_CHECK(!moreDisksSaid);
    if (line == moreDisks) {
      moreDisksSaid = true;
      continue;
    }
    if (line == kDiskARecognised) {
      inDiskA = true;
      nextRow = 0;
      lastCut.clear();
      continue;
    }
    if (line == kDiskBRecognised) {
      inDiskA = false;
      continue;
    }
    char name[32] = {};
    int got = 0;
    int size = 0;
    char again[160];
    if (std::sscanf(line.c_str(), "cutting ... %31[A-Z0-9]", name) == 1) {
      std::snprintf(again, sizeof again, kCuttingFormat, name);
      const int row = OutputIndex(name);
      // Cutting lines follow a Disk A line, in table order, each at most once.
      FUZZ_CHECK(line == again && inDiskA && row >= nextRow);
      nextRow = row + 1;
      expected[name] = kOutputs[row].size;
      lastCut = name;
      continue;
    }
    if (std::sscanf(line.c_str(), "d88cut: %31[A-Z0-9]: warning: only %d of %d bytes", name,
                    &got, &size) == 3) {
      std::snprintf(again, sizeof again, kShortCutFormat, name, got, size);
      FUZZ_CHECK(line == again && lastCut == name);
      FUZZ_CHECK(size == kOutputs[OutputIndex(name)].size && got > 0 && got < size);
      expected[name] = got;
      continue;
    }
    int marked = 0;
    int sectors = 0;
    if (std::sscanf(line.c_str(), "d88cut: %31[A-Z0-9]: warning: %d of %d sectors", name,
                    &marked, &sectors) == 3 &&
        line.find(" marked in the image: track ") != std::string::npos) {
      // After the file's cutting line (and its short warning), about its own
      // sectors only.
      FUZZ_CHECK(lastCut == name && marked > 0 && marked <= sectors);
      FUZZ_CHECK(sectors * 256L <= expected[name]);
      continue;
    }
    FuzzFailure(("a line the tool must not print: " + line).c_str(), __FILE__, __LINE__);
  }
  return expected;
}

void CheckAndClearWorkDir(const std::map<std::string, long>& expected) {
  std::size_t seen = 0;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(g_workDir, ec)) {
    const std::string name = entry.path().filename().string();
    const auto want = expected.find(name);
    if (want == expected.end()) {
      FuzzFailure(("a file the tool must not leave: " + name).c_str(), __FILE__, __LINE__);
    }
    FUZZ_CHECK(entry.is_regular_file());
    const auto size = static_cast<long>(entry.file_size());
    FUZZ_CHECK(size == want->second && size <= kOutputs[OutputIndex(name)].size);
    ++seen;
  }
  FUZZ_CHECK(!ec);
  FUZZ_CHECK(seen == expected.size());  // every announced file is there
  for (const auto& file : expected) fs::remove(fs::path(g_workDir) / file.first, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                        "/d88cut-fuzz.XXXXXX";
  FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
  g_workDir = pattern;
  g_workFd = open(g_workDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  g_homeFd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  FUZZ_CHECK(g_workFd >= 0 && g_homeFd >= 0);
  std::atexit(RemoveWorkDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFile* image = new MemoryFile;  // lives for the whole process
  image->Store(data, size);
  // Each run starts as a new process would: nothing left in the buffer.
  std::memset(g_buffer, 0, sizeof g_buffer);

  std::string console;
  const int status = RunTool(image->path(), &console);
  g_image.Open(nullptr);  // a process would close the image at its end

  // Writes in the private directory do not fail, so nothing makes it 1.
  FUZZ_CHECK(status == 0);
  CheckAndClearWorkDir(ExpectedFiles(console, image->path()));
  return 0;
}
