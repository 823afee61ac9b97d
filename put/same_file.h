#ifndef PUT_SAME_FILE_H_
#define PUT_SAME_FILE_H_

// True when `a` and `b` name one existing file: the same path, a hard link,
// or a symbolic link to it (by device and file number, on Windows by volume
// and file index). A name that does not exist is no file.
bool IsSameFile(const char* a, const char* b);

#endif  // PUT_SAME_FILE_H_
