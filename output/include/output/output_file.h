#ifndef OUTPUT_OUTPUT_FILE_H_
#define OUTPUT_OUTPUT_FILE_H_

#include <cstddef>
#include <string>

// Puts `size` bytes at `path` as a new regular file. The bytes go to a fresh
// temporary file beside it that is renamed into place only once it is whole,
// so a failure leaves whatever stood at `path` exactly as it was, and a
// symbolic link there is replaced rather than written through. On failure
// returns false with the system's reason in `reason`.
bool ReplaceFile(const char* path, const void* data, std::size_t size,
                 std::string* reason);

#endif  // OUTPUT_OUTPUT_FILE_H_
