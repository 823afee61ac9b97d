#ifndef OUTPUT_OUTPUT_PLATFORM_H_
#define OUTPUT_OUTPUT_PLATFORM_H_

// What putting an output file in place needs from the operating system; one
// source file per platform defines these. Paths are as the tools keep names:
// UTF-8 on Windows, bytes elsewhere.

#include <cstdio>

// What ends a path's folder part: '/', and on Windows also '\\' and the ':'
// of a drive ("C:name"). In UTF-8 these bytes are never part of another
// character.
extern const char kPathSeparators[];

// A number that tells this process's temporary names from another's.
long ProcessId();

// Creates `path` as a new file open for binary writing; nullptr with errno set
// when the name is taken (EEXIST) or it cannot be made. Never opens an
// existing file or follows a link.
std::FILE* CreateExclusive(const char* path);

// Gives the new file `temp` the permission bits of the regular file that
// stands at `path`, if one does, so that replacing a private file keeps it
// private. Returns 0, or the system's error number.
int KeepPermissions(std::FILE* temp, const char* path);

// Puts the file `from` in place of `to` in one step, replacing whatever stands
// there (a symbolic link itself, never its target). A read-only file there
// refuses it on Windows unless `replaceReadOnly`. False with the system's
// error number in `error`.
bool MoveIntoPlace(const char* from, const char* to, bool replaceReadOnly, int* error);

// Whether nothing at all stands at `path` (not even a link to nothing).
bool NameIsFree(const char* path);

// Opens a new file without a name, in the folder `path` names its file in,
// for binary writing: no one sees it, and nothing of it stays when the run
// ends, until NameUnnamed gives it `path`. nullptr where the system or the
// file system makes no such file; a named temporary file is written then.
std::FILE* CreateUnnamed(const char* path);

// Gives the unnamed file `file` the name `path`, which must be free: the
// whole file appears at once, as a rename would put it. False with the
// system's error number in `error` (EEXIST: a name stands there now).
bool NameUnnamed(std::FILE* file, const char* path, int* error);

// Removes the temporary file `path` again; a failure leaves it.
void RemoveTemporary(const char* path);

#endif  // OUTPUT_OUTPUT_PLATFORM_H_
