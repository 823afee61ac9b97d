#ifndef OUTPUT_SAME_FILE_H_
#define OUTPUT_SAME_FILE_H_

// What stands at an output name before a tool writes it.

// True when `a` and `b` name one existing file: the same path, a hard link,
// or a symbolic link to it (by device and file number, on Windows by volume
// and file index). A name that does not exist is no file.
bool IsSameFile(const char* a, const char* b);

// True when something that a write would replace stands at `path`: a file,
// a symbolic link (even one that leads nowhere), a device. Not for a
// directory, which no write replaces, nor when the name cannot be looked up:
// the write then says why.
bool WouldReplace(const char* path);

#endif  // OUTPUT_SAME_FILE_H_
