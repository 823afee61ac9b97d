#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

void RemoveTemporary(const char* path) { std::remove(path); }
