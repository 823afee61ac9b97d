#include "output/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "output/interrupt_cleanup.h"
#include "output_platform.h"

namespace {

// The reason of the call that just failed; never 0.
int SystemError() { return errno != 0 ? errno : EIO; }

// Writes `size` bytes of `data` to `f` and flushes them: 0, or the first
// failure's error number (a full disk or a size limit can show at the
// write or the flush).
int WriteWhole(std::FILE* f, const void* data, std::size_t size) {
  errno = 0;
  if (size > 0 && std::fwrite(data, 1, size, f) != size) return SystemError();
  if (std::fflush(f) != 0 || std::ferror(f)) return SystemError();
  return 0;
}

// Tries names until one is free. Exclusive creation never opens an existing
// file or follows a link, so no other file can be overwritten. The
// file is recorded for the interrupt cleanup in the same step.
std::FILE* CreateTemporary(const std::string& path, std::string* tempPath) {
  const std::size_t slash = path.find_last_of(kPathSeparators);
  const std::string dir =
      slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base =
      slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    *tempPath = dir + "." + base + ".tmp" + std::to_string(ProcessId()) + "-" +
                std::to_string(attempt);
    const HeldInterrupts held;
    std::FILE* f = CreateExclusive(tempPath->c_str());
    if (f != nullptr) SetPendingTemporary(tempPath->c_str());
    if (f != nullptr || errno != EEXIST) return f;
  }
  return nullptr;
}

// Writes `data` to the free name `path` as a file without a name, named once
// it is whole: nothing to clean up after an interrupt, no temporary name.
enum class Unnamed { kWritten, kFailed, kNotMade };
Unnamed WriteUnnamed(const char* path, const void* data, std::size_t size, std::string* reason) {
  std::FILE* f = CreateUnnamed(path);
  if (f == nullptr) return Unnamed::kNotMade;
  int error = WriteWhole(f, data, size);
  if (error != 0) {
    std::fclose(f);
    *reason = std::strerror(error);
    return Unnamed::kFailed;
  }
  if (!NameUnnamed(f, path, &error)) {
    // A name taken meanwhile, or no way to link here: the named temporary
    // file decides, as if this had not been tried.
    std::fclose(f);
    return Unnamed::kNotMade;
  }
  if (std::fclose(f) != 0) {
    error = SystemError();
    std::remove(path);  // the name was free: this run made what stands there
    *reason = std::strerror(error);
    return Unnamed::kFailed;
  }
  return Unnamed::kWritten;
}

}  // namespace

bool ReplaceFile(const char* path, const void* data, std::size_t size,
                 std::string* reason, ReadOnlyFile readOnly) {
  if (NameIsFree(path)) {
    switch (WriteUnnamed(path, data, size, reason)) {
      case Unnamed::kWritten:
        return true;
      case Unnamed::kFailed:
        return false;
      case Unnamed::kNotMade:
        break;
    }
  }
  std::string tempPath;
  errno = 0;
  std::FILE* f = CreateTemporary(path, &tempPath);
  if (f == nullptr) {
    *reason = std::strerror(errno != 0 ? errno : EEXIST);
    return false;
  }

  // The bits are set before any byte is written, so the data of a private
  // file is never readable by others, not even in the temporary file.
  int error = KeepPermissions(f, path);
  // The close can fail too; the first failure is the one reported.
  if (error == 0) error = WriteWhole(f, data, size);
  if (std::fclose(f) != 0 && error == 0) error = SystemError();

  const HeldInterrupts held;
  if (error == 0) {
    MoveIntoPlace(tempPath.c_str(), path, readOnly == ReadOnlyFile::kReplace, &error);
  }
  if (error != 0) RemoveTemporary(tempPath.c_str());
  SetPendingTemporary(nullptr);
  if (error != 0) {
    *reason = std::strerror(error);
    return false;
  }
  return true;
}
