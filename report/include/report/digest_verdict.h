#ifndef REPORT_DIGEST_VERDICT_H_
#define REPORT_DIGEST_VERDICT_H_

// What a table's SHA-1 says of a file read whole: the words d88ls and d88get
// give it. The digest never stops a read.

#include <string>

#include "diskfiles/disk_files.h"

enum class DigestVerdict { kNone, kMatches, kDiffers };

// kNone when the table gives the file no SHA-1; `sha1` is the file's, in hex.
DigestVerdict JudgeDigest(const DiskFile& file, const std::string& sha1);

// "matches the table", "differs from the table's SHA-1 (a changed or
// damaged dump)", empty for kNone.
std::string DigestVerdictText(DigestVerdict verdict);

#endif  // REPORT_DIGEST_VERDICT_H_
