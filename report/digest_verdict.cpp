/*
 * Compares a file's SHA-1 with the one its table row gives and words the outcome.
 */
#include "report/digest_verdict.h"

DigestVerdict JudgeDigest(const DiskFile& file, const std::string& sha1) {
  if (file.sha1.empty()) return DigestVerdict::kNone;
  // The hex is compared as text, so both sides must use the same letter case.
  return file.sha1 == sha1 ? DigestVerdict::kMatches : DigestVerdict::kDiffers;
}

std::string DigestVerdictText(DigestVerdict verdict) {
  switch (verdict) {
    case DigestVerdict::kMatches:
      return "matches the table";
    case DigestVerdict::kDiffers:
      return "differs from the table's SHA-1 (a changed or damaged dump)";
    case DigestVerdict::kNone:
      break;
  }
  return "";
}
