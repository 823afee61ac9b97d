#ifndef D88_LE_H_
#define D88_LE_H_

// Little-endian decoding of the image's multi-byte fields, byte by byte so
// the host's own byte order never matters.

// Two bytes as 0 to 65535.
int ReadLE16(const void* bytes);

// Four bytes as a signed 32-bit value (0x80000000 and up come out negative).
int ReadLE32(const void* bytes);

#endif  // D88_LE_H_
