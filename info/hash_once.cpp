#include "hash_once.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {

// Earlier jobs a job is compared with before it is hashed on its own.
constexpr std::size_t kComparisons = 2;
// Bytes of a job, spread over it, that pick the jobs it is compared with.
constexpr std::size_t kSampled = 16;

std::size_t Length(const HashJob& job) {
  std::size_t length = 0;
  for (const ByteRun& run : job.runs) length += run.length;
  return length;
}

// The job's length and the bytes at kSampled places spread over it.
std::string Sample(const HashJob& job) {
  const std::size_t length = Length(job);
  std::string sample(reinterpret_cast<const char*>(&length), sizeof length);
  if (length == 0) return sample;
  std::size_t place = 0;  // of the next sampled byte
  std::size_t taken = 0;
  std::size_t runStart = 0;
  for (const ByteRun& run : job.runs) {
    while (taken < kSampled && place < runStart + run.length) {
      sample += static_cast<char>(run.data[place - runStart]);
      ++taken;
      place = taken * (length - 1) / (kSampled - 1);
    }
    runStart += run.length;
  }
  return sample;
}

// Whether the two jobs' runs, each read one after another, hold the same
// bytes; their lengths are known to be equal.
bool SameBytes(const HashJob& a, const HashJob& b) {
  std::size_t ia = 0, ib = 0;  // runs
  std::size_t oa = 0, ob = 0;  // offsets into them
  for (;;) {
    while (ia < a.runs.size() && oa == a.runs[ia].length) ++ia, oa = 0;
    while (ib < b.runs.size() && ob == b.runs[ib].length) ++ib, ob = 0;
    if (ia == a.runs.size() || ib == b.runs.size()) return ia == a.runs.size() && ib == b.runs.size();
    const std::size_t n = std::min(a.runs[ia].length - oa, b.runs[ib].length - ob);
    const unsigned char* pa = a.runs[ia].data + oa;
    const unsigned char* pb = b.runs[ib].data + ob;
    if (pa != pb && std::memcmp(pa, pb, n) != 0) return false;
    oa += n;
    ob += n;
  }
}

}  // namespace

void HashEachOnce(std::vector<HashJob*>& jobs) {
  std::map<std::string, std::vector<HashJob*>> bySample;
  std::vector<HashJob*> distinct;
  std::vector<std::pair<HashJob*, const HashJob*>> copies;  // (job, same as)
  for (HashJob* job : jobs) {
    std::vector<HashJob*>& earlier = bySample[Sample(*job)];
    const auto same = std::find_if(earlier.begin(), earlier.end(),
                                   [&](const HashJob* other) { return SameBytes(*job, *other); });
    if (same != earlier.end()) {
      copies.emplace_back(job, *same);
      continue;
    }
    if (earlier.size() < kComparisons) earlier.push_back(job);
    distinct.push_back(job);
  }
  HashAll(distinct);
  for (const auto& copy : copies) copy.first->digests = copy.second->digests;
}
