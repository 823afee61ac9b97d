#ifndef INFO_HASH_ONCE_H_
#define INFO_HASH_ONCE_H_

// Hashing each distinct run of bytes once: an image of many copies of one
// disk, as collections of dumps hold, hashes one copy.

#include <vector>

#include "digest/digests.h"

// Hashes every job (HashAll); a job whose bytes are the same as an earlier
// job's, one after another, takes that job's digests instead. Telling them
// apart costs at most two comparisons of each job's bytes.
void HashEachOnce(std::vector<HashJob*>& jobs);

#endif  // INFO_HASH_ONCE_H_
