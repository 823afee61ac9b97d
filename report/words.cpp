/*
 * Turns values from a disk's header and disk kinds into the words that reports show. Fixed tables
 * hold the known values, and each lookup has its own answer for a value outside them.
 */
#include "report/words.h"

#include "d88/d88_image.h"
#include "report/text.h"

namespace {

struct MediaType {
  int value;
  const char* word;
};

constexpr MediaType kMediaTypes[] = {
    {D88Image::kMedia2D, "2D"},   {D88Image::kMedia2DD, "2DD"}, {D88Image::kMedia2HD, "2HD"},
    {D88Image::kMedia1D, "1D"},   {D88Image::kMedia1DD, "1DD"},
};

struct KindWords {
  DiskKind kind;
  const char* word;
  const char* name;
};

constexpr KindWords kKindWords[] = {
    {DiskKind::kDiskA, "Disk A", "disk_a"},
    {DiskKind::kDiskB, "Disk B", "disk_b"},
};

// Null for a kind without a row; both callers test for that.
const KindWords* WordsOf(DiskKind kind) {
  for (const KindWords& known : kKindWords) {
    if (known.kind == kind) return &known;
  }
  return nullptr;
}

}  // namespace

std::string MediaTypeText(int mediaType) {
  // Stands unless a row matches. The hex value is printed either way, so an unknown type can still
  // be told.
  const char* word = "unknown";
  for (const MediaType& known : kMediaTypes) {
    if (known.value == mediaType) word = known.word;
  }
  return Format("%s (0x%02X)", word, mediaType);
}

// Any value but 0 counts as protected: 0x01 gives "yes (0x01)".
std::string WriteProtectText(int value) {
  return Format("%s (0x%02X)", value == 0 ? "no" : "yes", value);
}

// Null for a kind without words, unlike KindName, which answers "unknown".
const char* DiskKindWord(DiskKind kind) {
  const KindWords* words = WordsOf(kind);
  return words != nullptr ? words->word : nullptr;
}

const char* KindName(DiskKind kind) {
  const KindWords* words = WordsOf(kind);
  return words != nullptr ? words->name : "unknown";
}
