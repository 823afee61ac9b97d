#include "digest/digests.h"

#include <gcrypt.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <system_error>
#include <thread>

#include "usertext/hex_digits.h"

namespace {

constexpr int kAlgorithms[] = {GCRY_MD_CRC32, GCRY_MD_MD5, GCRY_MD_SHA1};

void Hash(HashJob* job) {
  // One handle with all three algorithms: each run is written once.
  gcry_md_hd_t handle = nullptr;
  if (gcry_md_open(&handle, 0, 0) != 0) return;
  for (const int algorithm : kAlgorithms) gcry_md_enable(handle, algorithm);
  for (const ByteRun& run : job->runs) {
    if (run.length > 0) gcry_md_write(handle, run.data, run.length);
  }
  gcry_md_final(handle);
  std::string* out[] = {&job->digests.crc32, &job->digests.md5,
                        &job->digests.sha1};
  for (int i = 0; i < 3; ++i) {
    const unsigned char* digest = gcry_md_read(handle, kAlgorithms[i]);
    if (digest != nullptr) {
      *out[i] = HexDigits(digest, gcry_md_get_algo_dlen(kAlgorithms[i]));
    }
  }
  gcry_md_close(handle);
}

}  // namespace

bool StartHashing(const char* program) {
  if (gcry_check_version(GCRYPT_VERSION) == nullptr) {
    std::fprintf(stderr, "%s: libgcrypt %s is older than %s\n", program,
                 gcry_check_version(nullptr), GCRYPT_VERSION);
    return false;
  }
  // Only digests are used: no secure memory is needed.
  gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
  gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
  // A library in FIPS mode refuses MD5 and CRC32; asking it for them anyway
  // would abort the run.
  for (const int algorithm : kAlgorithms) {
    const gcry_error_t error = gcry_md_test_algo(algorithm);
    if (error != 0) {
      std::fprintf(stderr, "%s: libgcrypt cannot compute %s: %s\n", program,
                   gcry_md_algo_name(algorithm), gcry_strerror(error));
      return false;
    }
  }
  return true;
}

void HashAll(std::vector<HashJob*>& jobs) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t workers = std::min<std::size_t>(cores, jobs.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) Hash(jobs[i]);
  };
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < workers; ++i) {
    // Without another thread the calling one does all the work.
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (std::thread& thread : threads) thread.join();
}
