// Writes the worst cases of the reader's cost, built by the tests' hostile
// image makers:
//   make-worst-case zigzag FILLERS DATA_BYTES OUT.d88
//     a Disk A visited 32 times whose every lookup walks FILLERS records of
//     DATA_BYTES data each before the sectors;
//   make-worst-case long-walk RUN_BYTES OUT.d88
//     64 directory entries whose identification lookups each walk RUN_BYTES
//     of 32-byte records towards the end of the file;
//   make-worst-case many-headers HEADERS FILLERS OUT.d88
//     HEADERS Disk A headers at their own offsets whose tracks all start at
//     one zigzag run of FILLERS records;
//   make-worst-case merging FILLERS DATA_BYTES [PAD_TO] OUT.d88
//     64 disk headers whose 164 tracks each start at a record of their own,
//     all leading through a few jump records into one zigzag run of FILLERS
//     records of DATA_BYTES data each, then a Disk A's sectors; padded with
//     zero bytes up to PAD_TO bytes when given;
//   make-worst-case other-ids IN.d88 OUT.d88
//     IN with the ID of every record that a track's listing walks changed
//     (R xor 0x80), once each however many walks pass it: the same records,
//     the same walks, other IDs.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <unordered_map>

#include "d88/d88_image.h"
#include "tests/support/hostile_images.h"

namespace {

bool ParseCount(const char* text, unsigned long long* value) {
  char* end = nullptr;
  *value = std::strtoull(text, &end, 0);
  return end != text && *end == '\0';
}

// Every record of every track's listing walk, as the reader walks it: from
// the track's first record on, each header followed by its data, until a
// header cannot be read whole, the one whose count is its position plus one,
// or the 65,536th. A walk stops early where an earlier walk passed at the
// same or an earlier position, which then went at least as far: on these
// images no count ends a walk before the reader's limit.
void ChangeIds(D88Image& reader, d88test::Bytes* image) {
  const auto size = static_cast<std::int64_t>(image->size());
  std::unordered_map<std::int64_t, int> passedAt;  // offset -> position
  for (int disk = 0; disk < reader.GetDiskCount(); ++disk) {
    if (!reader.SelectDisk(disk)) continue;
    for (int track = 0; track < D88Image::kMaxTracks; ++track) {
      std::int64_t at = reader.GetTrackStart(track);
      for (int i = 0; at >= 0 && i < D88Image::kMaxWalkRecords &&
                      at <= size - D88Image::kRecordHeaderSize;
           ++i) {
        const auto [passed, first] = passedAt.emplace(at, i);
        if (!first) {
          if (passed->second <= i) break;
          passed->second = i;
        } else {
          (*image)[static_cast<std::size_t>(at) + SectorRecordHeader::kROffset] ^= 0x80;
        }
        const unsigned char* header = image->data() + at;
        if (ReadLE16(header + SectorRecordHeader::kCountOffset) == i + 1) break;
        at += D88Image::kRecordHeaderSize +
              ReadLE16(header + SectorRecordHeader::kDataLengthOffset);
      }
    }
  }
}

int WriteOtherIds(const char* in, const char* out) {
  const d88test::Bytes original = d88test::ReadFile(in);
  d88test::Bytes image = original;
  D88Image reader;
  reader.OpenBytes(original.data(), static_cast<std::int64_t>(original.size()));
  ChangeIds(reader, &image);
  d88test::WriteFile(out, image);
  return 0;
}

int Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s zigzag FILLERS(16-64000) DATA_BYTES OUT.d88\n"
               "       %s long-walk RUN_BYTES OUT.d88\n"
               "       %s many-headers HEADERS(1-32) FILLERS(16-64000) OUT.d88\n"
               "       %s merging FILLERS(16-64000) DATA_BYTES [PAD_TO] OUT.d88\n"
               "       %s other-ids IN.d88 OUT.d88\n",
               program, program, program, program, program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 0 ? argv[0] : "make-worst-case";
  unsigned long long a = 0;
  unsigned long long b = 0;
  try {
    if (argc == 5 && std::strcmp(argv[1], "zigzag") == 0 && ParseCount(argv[2], &a) &&
        ParseCount(argv[3], &b) && a >= 16 && a <= 64000 && b <= 0xFFFF) {
      d88test::WriteFile(argv[4], d88test::MakeZigzagImage(static_cast<int>(a), b));
      return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "long-walk") == 0 && ParseCount(argv[2], &a)) {
      d88test::WriteFile(argv[3], d88test::MakeLongWalkImage(a));
      return 0;
    }
    if (argc == 5 && std::strcmp(argv[1], "many-headers") == 0 && ParseCount(argv[2], &a) &&
        ParseCount(argv[3], &b) && a >= 1 && a <= 32 && b >= 16 && b <= 64000) {
      d88test::WriteFile(argv[4], d88test::MakeManyHeadersImage(static_cast<int>(a),
                                                                static_cast<int>(b)));
      return 0;
    }
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "merging") == 0 &&
        ParseCount(argv[2], &a) && ParseCount(argv[3], &b) && a >= 16 && a <= 64000 &&
        b <= 0xFFFF) {
      unsigned long long padTo = 0;
      if (argc == 6 && !ParseCount(argv[4], &padTo)) return Usage(program);
      d88test::Bytes image = d88test::MakeMergingWalksImage(static_cast<int>(a), b);
      if (padTo > image.size()) image.resize(padTo, 0);
      d88test::WriteFile(argv[argc - 1], image);
      return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "other-ids") == 0) return WriteOtherIds(argv[2], argv[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
    return 1;
  }
  return Usage(program);
}
