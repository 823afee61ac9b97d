// The digests in a WebAssembly build, where there is no libgcrypt: the
// module's host (the page, or the node launcher) supplies CRC32, MD5 and
// SHA-1 hashers from npm's hash-wasm as Module.d88Hashing before main runs.

#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "digest/digests.h"

namespace {

// clang-format off
EM_JS(int, HashersReady, (), {
  return Module.d88Hashing ? 1 : 0;
});
EM_JS(void, HashBegin, (), {
  Module.d88Hashing.begin();
});
EM_JS(void, HashWrite, (const unsigned char* data, std::size_t length), {
  Module.d88Hashing.write(HEAPU8.subarray(data, data + length));
});
// Writes "crc32 md5 sha1" (lower-case hex, spaces between) into `out`.
EM_JS(void, HashEnd, (char* out, int capacity), {
  stringToUTF8(Module.d88Hashing.end(), out, capacity);
});
// clang-format on

// Runs are gathered into writes of about this size: a payload is thousands
// of runs of a sector each, and every write is a call out of the module.
constexpr std::size_t kWriteSize = 256 * 1024;

void Hash(HashJob* job) {
  static std::vector<unsigned char> pending;
  pending.clear();
  HashBegin();
  for (const ByteRun& run : job->runs) {
    if (run.length >= kWriteSize) {
      if (!pending.empty()) HashWrite(pending.data(), pending.size());
      pending.clear();
      HashWrite(run.data, run.length);
      continue;
    }
    pending.insert(pending.end(), run.data, run.data + run.length);
    if (pending.size() >= kWriteSize) {
      HashWrite(pending.data(), pending.size());
      pending.clear();
    }
  }
  if (!pending.empty()) HashWrite(pending.data(), pending.size());
  char text[8 + 1 + 32 + 1 + 40 + 1] = {};
  HashEnd(text, static_cast<int>(sizeof text));
  char crc32[9] = {}, md5[33] = {}, sha1[41] = {};
  if (std::sscanf(text, "%8s %32s %40s", crc32, md5, sha1) == 3) {
    job->digests = Digests{crc32, md5, sha1};
  }
}

}  // namespace

bool StartHashing(const char* program) {
  if (HashersReady() == 0) {
    std::fprintf(stderr, "%s: no CRC32, MD5 and SHA-1 hashers were given to the module\n",
                 program);
    return false;
  }
  return true;
}

// One after another: the module has a single thread and one set of hashers.
void HashAll(std::vector<HashJob*>& jobs) {
  for (HashJob* job : jobs) Hash(job);
}
