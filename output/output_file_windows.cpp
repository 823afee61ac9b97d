// Output files on Windows. Paths are UTF-8, the form the tools keep names
// taken from the wide command line in; they are widened for the wide API,
// which carries every name whatever the system's code page.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "output_platform.h"

namespace {

bool Widen(const char* path, std::wstring* wide) {
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
  if (length <= 0) return false;
  wide->assign(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide->data(), length) !=
      length) {
    return false;
  }
  wide->pop_back();  // the terminator counted above
  return true;
}

// The C runtime's error number for a Windows error on `target`, so that the
// reason reads as on other systems ("Is a directory", "Permission denied").
int ErrorNumberFor(DWORD error, const std::wstring& target) {
  switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED: {
      // Windows says only "access denied" when a directory stands there.
      const DWORD attributes = GetFileAttributesW(target.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return EISDIR;
      }
      return EACCES;
    }
    case ERROR_SHARING_VIOLATION:  // another program holds the file open
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return EIO;
  }
}

}  // namespace

const char kPathSeparators[] = "/\\:";

long ProcessId() { return static_cast<long>(GetCurrentProcessId()); }

std::FILE* CreateExclusive(const char* path) {
  std::wstring wide;
  if (!Widen(path, &wide)) {
    errno = EINVAL;
    return nullptr;
  }
  // CREATE_NEW fails on any existing name, a link included. Deletion is
  // shared so that the interrupt cleanup can remove the file while it is
  // still open here. (msvcrt's fopen knows no "x" mode.)
  const HANDLE handle =
      CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = ErrorNumberFor(GetLastError(), wide);
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    DeleteFileW(wide.c_str());
    errno = EMFILE;
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) {
    const int error = errno != 0 ? errno : EMFILE;
    _close(fd);
    DeleteFileW(wide.c_str());
    errno = error;
  }
  return file;
}

// Windows files carry no permission bits: a new file takes the access rules
// of its directory. A read-only attribute at the name refuses the
// replacement unless it is asked for, which MoveIntoPlace handles.
int KeepPermissions(std::FILE*, const char*) { return 0; }

bool MoveIntoPlace(const char* from, const char* to, bool replaceReadOnly, int* error) {
  std::wstring wideFrom;
  std::wstring wideTo;
  if (!Widen(from, &wideFrom) || !Widen(to, &wideTo)) {
    *error = EINVAL;
    return false;
  }
  // Windows keeps a read-only file from being replaced. That is checked
  // here too, since not every implementation of the call below refuses it
  // (wine does not); the call still refuses if the file turns read-only now.
  const DWORD attributes = GetFileAttributesW(wideTo.c_str());
  const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES &&
                        (attributes & FILE_ATTRIBUTE_READONLY) &&
                        !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  if (readOnly && !replaceReadOnly) {
    *error = EACCES;
    return false;
  }
  // Asked to replace it: the attribute is lifted for the move, and the new
  // file carries it, as a file elsewhere keeps the permission bits.
  if (readOnly && !SetFileAttributesW(wideTo.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
    *error = ErrorNumberFor(GetLastError(), wideTo);
    return false;
  }
  // rename never replaces here. Without MOVEFILE_COPY_ALLOWED this is a
  // rename within the directory that replaces the target in one step; the
  // write-through makes it durable before it returns.
  if (MoveFileExW(wideFrom.c_str(), wideTo.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    if (readOnly) {
      const DWORD made = GetFileAttributesW(wideTo.c_str());
      if (made != INVALID_FILE_ATTRIBUTES) {
        SetFileAttributesW(wideTo.c_str(), made | FILE_ATTRIBUTE_READONLY);
      }
    }
    return true;
  }
  *error = ErrorNumberFor(GetLastError(), wideTo);
  if (readOnly) SetFileAttributesW(wideTo.c_str(), attributes);
  return false;
}

// Windows makes no file without a name: a named temporary file is written.
bool NameIsFree(const char*) { return false; }

std::FILE* CreateUnnamed(const char*) { return nullptr; }

bool NameUnnamed(std::FILE*, const char*, int* error) {
  *error = ENOSYS;
  return false;
}

void RemoveTemporary(const char* path) {
  std::wstring wide;
  if (Widen(path, &wide)) DeleteFileW(wide.c_str());
}
