#ifndef TESTS_E2E_D88PUT_PUT_E2E_SUPPORT_H_
#define TESTS_E2E_D88PUT_PUT_E2E_SUPPORT_H_

// Shared pieces of the end-to-end tests of the built d88put, beside d88cut.

#include <map>
#include <string>
#include <vector>

#include "tests/support/e2e_support.h"

namespace d88test {

// The line d88put prints for a file put.
inline std::string PutLine(const std::string& name, int changed, int bytes, int sectorsChanged,
                           int sectors) {
  return name + ": " + std::to_string(changed) + " of " + std::to_string(bytes) +
         " bytes changed, in " + std::to_string(sectorsChanged) + " of " +
         std::to_string(sectors) + " sectors\n";
}

// The lines of a put of the five files unchanged: the line that names them,
// and the closing line.
inline std::string UnchangedPutLines(const std::string& output = "out.d88",
                                     const std::string& image = "image.d88") {
  return "PROG1, PROG2, NORMAL, SASURAI, POCO: unchanged\nnothing changed: " + output +
         " holds the same bytes as " + image + "\n";
}

// Runs d88put in `dir` with `args`.
inline RunResult RunPut(const TempDir& dir, const std::vector<std::string>& args,
                        RunOptions options = {}) {
  options.cwd = dir.path();
  return RunProgram(D88PUT_PATH, args, options);
}

// Writes `image` as image.d88 in `dir`, cuts it there with d88cut, and puts
// the files back into out.d88.
inline RunResult CutThenPut(const TempDir& dir, const Bytes& image) {
  EXPECT_EQ(RunOnImage(dir, image).status, 0);
  return RunPut(dir, {"image.d88", "out.d88"});
}

}  // namespace d88test

#endif  // TESTS_E2E_D88PUT_PUT_E2E_SUPPORT_H_
