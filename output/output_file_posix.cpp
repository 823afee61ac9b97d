#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "output_platform.h"

const char kPathSeparators[] = "/";

long ProcessId() { return static_cast<long>(getpid()); }

std::FILE* CreateExclusive(const char* path) { return std::fopen(path, "wbx"); }

int KeepPermissions(std::FILE* temp, const char* path) {
  struct stat old;
  // lstat: a symbolic link at the name is replaced, and says nothing of it.
  if (lstat(path, &old) != 0 || !S_ISREG(old.st_mode)) return 0;
  // Only the permission bits: set-user-ID and the like are not carried over.
  if (fchmod(fileno(temp), old.st_mode & 0777) != 0) return errno;
  return 0;
}

bool MoveIntoPlace(const char* from, const char* to, bool, int* error) {
  // rename(2) replaces the target atomically, whatever its permission bits.
  if (std::rename(from, to) == 0) return true;
  *error = errno;
  return false;
}

bool NameIsFree(const char* path) {
  struct stat there;
  return lstat(path, &there) != 0 && errno == ENOENT;
}

// Linux's O_TMPFILE: one inode made and then linked, instead of a temporary
// name made, renamed and its entry removed again, which is most of the time
// of writing many small files.
#if defined(__linux__) && defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)

std::FILE* CreateUnnamed(const char* path) {
  const std::string name(path);
  const std::size_t slash = name.find_last_of('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : name.substr(0, slash);
  const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) close(fd);
  return file;
}

bool NameUnnamed(std::FILE* file, const char* path, int* error) {
  // Through /proc, as linking the descriptor itself (AT_EMPTY_PATH) is
  // for privileged processes only.
  const std::string link = "/proc/self/fd/" + std::to_string(fileno(file));
  if (linkat(AT_FDCWD, link.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0) return true;
  *error = errno;
  return false;
}

#else

std::FILE* CreateUnnamed(const char*) { return nullptr; }

bool NameUnnamed(std::FILE*, const char*, int* error) {
  *error = ENOSYS;
  return false;
}

#endif

void RemoveTemporary(const char* path) { std::remove(path); }
