#ifndef DIGEST_DIGESTS_H_
#define DIGEST_DIGESTS_H_

// CRC32 (as zlib's crc32), MD5 and SHA-1 of runs of bytes, by libgcrypt.

#include <cstddef>
#include <string>
#include <vector>

struct Digests {
  std::string crc32;  // lower-case hex
  std::string md5;
  std::string sha1;
};

// A run of bytes to hash, in memory that stays put while it is hashed.
struct ByteRun {
  const unsigned char* data;
  std::size_t length;
};

// The bytes one set of digests covers: its runs one after another.
struct HashJob {
  std::vector<ByteRun> runs;
  Digests digests;  // the result
};

// Starts libgcrypt; false (and a line "PROGRAM: ..." on standard error) when
// the library in use is older than the one built against, or cannot compute
// the digests. Call once, before any hashing.
bool StartHashing(const char* program);

// Hashes every job, several at once on the machine's cores.
void HashAll(std::vector<HashJob*>& jobs);

#endif  // DIGEST_DIGESTS_H_
