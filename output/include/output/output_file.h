#ifndef OUTPUT_OUTPUT_FILE_H_
#define OUTPUT_OUTPUT_FILE_H_

#include <cstddef>
#include <string>

// What a read-only file at the output name does to its replacement. On
// Windows it refuses it, unless kReplace: the new file is then read-only in
// turn. Elsewhere the permission bits of the file at the name never stop the
// replacement (the directory's decide), and the new file takes them.
enum class ReadOnlyFile { kRefuses, kReplace };

// Puts `size` bytes at `path` as a new regular file. The bytes go to a fresh
// temporary file beside it that is renamed into place only once it is whole,
// so a failure leaves whatever stood at `path` exactly as it was, and a
// symbolic link there is replaced rather than written through. On failure
// returns false with the system's reason in `reason`.
bool ReplaceFile(const char* path, const void* data, std::size_t size,
                 std::string* reason, ReadOnlyFile readOnly = ReadOnlyFile::kRefuses);

#endif  // OUTPUT_OUTPUT_FILE_H_
