// libFuzzer target for the patch reader: any bytes as a patch document.
// Checks that a document read holds only what format 1 allows (known files
// in table order, once each, runs in order, apart and within the size, hex
// digests of their lengths), that its runs write within a file of its size,
// and that what PatchText writes for it reads back as the same document;
// ReadPatchSource, on the same bytes, agrees with what was read.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "gamedisk/game_table.h"
#include "patchfile/file_patch.h"
#include "patchfile/patch_json.h"

namespace {

bool LowerHex(const std::string& text, std::size_t digits) {
  if (text.size() != digits) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

void CheckRead(const Patch& patch) {
  const DiskFile* last = nullptr;
  for (const FilePatch& file : patch.files) {
    const std::vector<DiskFile>& known = GameDiskA().files;
    FUZZ_CHECK(file.row != nullptr && file.row >= known.data() &&
               file.row < known.data() + known.size());
    FUZZ_CHECK(last == nullptr || file.row > last);
    last = file.row;
    FUZZ_CHECK(file.size >= 1);
    FUZZ_CHECK(LowerHex(file.before.crc32, 8) && LowerHex(file.after.crc32, 8));
    FUZZ_CHECK(LowerHex(file.before.sha1, 40) && LowerHex(file.after.sha1, 40));
    std::int64_t end = 0;
    for (const ChangedRun& run : file.runs) {
      FUZZ_CHECK(!run.bytes.empty());
      FUZZ_CHECK(run.offset >= end);
      end = static_cast<std::int64_t>(run.offset) + static_cast<std::int64_t>(run.bytes.size());
      FUZZ_CHECK(end <= file.size);
    }
    // Applied to a file of the patch's size, only the runs' bytes change.
    if (file.size <= 1 << 20) {
      const std::vector<unsigned char> zeros(static_cast<std::size_t>(file.size), 0);
      const std::vector<unsigned char> patched = WithRuns(zeros, file.runs);
      FUZZ_CHECK(patched.size() == zeros.size());
      int changed = 0;
      for (const unsigned char byte : patched) changed += byte != 0;
      FUZZ_CHECK(changed <= file.BytesChanged());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // What a document says before its files are known is read from any bytes.
  PatchSource source;
  const bool sourceRead = ReadPatchSource(text, &source);
  Patch patch;
  std::string problem;
  if (!ReadPatchText(text, GameDiskA(), &patch, &problem)) {
    FUZZ_CHECK(!problem.empty() && problem.find('\n') == std::string::npos);
    FUZZ_CHECK(patch.files.empty());
    return 0;
  }
  CheckRead(patch);
  // A document read whole says the file system and the names it was read by.
  FUZZ_CHECK(sourceRead && source.fileSystem == patch.fileSystem &&
             source.names.size() == patch.files.size());
  const std::string written = PatchText(patch);
  Patch again;
  FUZZ_CHECK(ReadPatchText(written, GameDiskA(), &again, &problem));
  FUZZ_CHECK(PatchText(again) == written);
  return 0;
}
