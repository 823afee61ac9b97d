// libFuzzer target for the reader: any bytes as an image file, then the
// directory, every selection, and reads whose ranges and lengths come from
// the input's tail. Every buffer is allocated at exactly the length asked, so
// AddressSanitizer catches a single byte written past it.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "d88/d88_image.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file.h"

namespace {

constexpr int kMaxProbes = 12;
// Past the largest data length a record can state (65535), so that a
// lookup's result bound shows.
constexpr int kMaxReadLength = 0x10400;
constexpr int kMaxListLength = 2048;
constexpr int kIdLength = 256;

// A buffer of exactly `length` bytes (none for 0 or less).
std::unique_ptr<unsigned char[]> ExactBuffer(int length) {
  return std::unique_ptr<unsigned char[]>(new unsigned char[length > 0 ? length : 0]);
}

void CheckNothingSelected(D88Image& image) {
  FUZZ_CHECK(image.GetCurrentDisk() == -1);
  FUZZ_CHECK(image.GetMediaType() == -1);
  FUZZ_CHECK(image.GetDiskName()[0] == '\0');
  FUZZ_CHECK(image.GetDiskOffset() == -1);
  FUZZ_CHECK(image.GetDiskSize() == 0);
  // The old track table stays behind but no track may pass the check.
  unsigned char ids[16];
  for (int track = 0; track < D88Image::kMaxTracks; ++track) {
    FUZZ_CHECK(image.ReadTrackIds(track, ids, sizeof ids) == 0);
  }
  FUZZ_CHECK(image.ReadSector(0, 0, 0, 3, 1, ids, sizeof ids) == 0);
}

void Select(D88Image& image, int index) {
  const bool selected = image.SelectDisk(index);
  if (index >= 0 && index < image.GetDiskCount()) {
    // Every listed disk was read whole while the directory was built.
    FUZZ_CHECK(selected);
  }
  if (!selected) {
    CheckNothingSelected(image);
    return;
  }
  FUZZ_CHECK(image.GetCurrentDisk() == index);
  FUZZ_CHECK(image.GetMediaType() >= 0 && image.GetMediaType() <= 255);
  FUZZ_CHECK(std::strlen(image.GetDiskName()) <= D88Image::kNameLength);
  FUZZ_CHECK(image.GetDiskOffset() >= 0);
}

void ReadOne(D88Image& image, int track, int c, int h, int r, int n, int length) {
  auto buffer = ExactBuffer(length);
  const int got = image.ReadSector(track, c, h, r, n, buffer.get(), length);
  FUZZ_CHECK(got >= 0 && got <= (length > 0 ? length : 0) && got <= 0xFFFF);
}

void ReadRun(D88Image& image, int track, int c, int h, int r, int n, int length) {
  auto buffer = ExactBuffer(length);
  const int got = image.ReadSectors(track, c, h, r, n, buffer.get(), length);
  FUZZ_CHECK(got >= 0 && got <= (length > 0 ? length : 0));
  // Only whole steps count; the last may be cut to the length asked.
  if (got > 0) FUZZ_CHECK(got == length || got % (128 << n) == 0);
}

void ListIds(D88Image& image, int track, int length) {
  auto buffer = ExactBuffer(length);
  const int got = image.ReadTrackIds(track, buffer.get(), length);
  FUZZ_CHECK(got >= 0 && got <= (length > 0 ? length : 0) && got % 4 == 0);
}

void ListHeaders(D88Image& image, int track, int length) {
  auto buffer = ExactBuffer(length);
  const int got = image.ReadTrackHeaders(track, buffer.get(), length);
  FUZZ_CHECK(got >= 0 && got <= (length > 0 ? length : 0) &&
             got % D88Image::kRecordHeaderSize == 0);
}

enum class ProbeKind { kSector, kSectors, kIds, kHeaders, kLast = kHeaders };

struct Probe {
  ProbeKind kind;
  int disk, track, c, h, r, n, length, first, last;
};

Probe TakeProbe(FuzzedDataProvider& in) {
  Probe p{};
  p.kind = static_cast<ProbeKind>(
      in.ConsumeIntegralInRange<int>(0, static_cast<int>(ProbeKind::kLast)));
  // Taken modulo the disk count plus two, so that -1 and the count come up.
  p.disk = in.ConsumeIntegralInRange<int>(0, D88Image::kMaxDisks + 1);
  p.track = in.ConsumeIntegralInRange<int>(-2, D88Image::kMaxTracks + 1);
  // C and H as the tool derives them from the track, so that lookups find
  // sectors and sequential reads cross sides; or any byte, or just outside.
  if (in.ConsumeBool()) {
    p.c = p.track >> 1;
    p.h = p.track & 1;
  } else {
    p.c = in.ConsumeIntegralInRange<int>(-1, 256);
    p.h = in.ConsumeIntegralInRange<int>(-1, 256);
  }
  p.r = in.ConsumeIntegralInRange<int>(-1, 256);
  p.n = in.ConsumeIntegralInRange<int>(-1, 8);
  p.length = in.ConsumeIntegralInRange<int>(-2, kMaxReadLength);
  p.first = in.ConsumeIntegralInRange<int>(-1, 256);
  // Often the start sector, so that the read moves on to the next side.
  p.last = in.ConsumeBool() ? p.r : in.ConsumeIntegralInRange<int>(-1, 256);
  return p;
}

// Selects the probe's disk, then reads from it.
void RunProbe(D88Image& image, const Probe& p) {
  Select(image, p.disk % (image.GetDiskCount() + 2) - 1);
  switch (p.kind) {
    case ProbeKind::kSector:
      ReadOne(image, p.track, p.c, p.h, p.r, p.n, p.length);
      break;
    case ProbeKind::kSectors:
      image.SetSectorRange(p.first, p.last);
      // Size codes outside 0 to 23 are outside the caller's contract; 0 to 8
      // covers every real one and the step's cut to the length.
      if (p.n >= 0) ReadRun(image, p.track, p.c, p.h, p.r, p.n, p.length);
      break;
    case ProbeKind::kIds:
      ListIds(image, p.track, p.length % kMaxListLength);
      break;
    case ProbeKind::kHeaders:
      ListHeaders(image, p.track, p.length % kMaxListLength);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFile* file = new MemoryFile;  // lives for the whole process

  FuzzedDataProvider in(data, size);
  std::vector<Probe> probes(in.ConsumeIntegralInRange<int>(0, kMaxProbes));
  for (Probe& p : probes) p = TakeProbe(in);
  const std::vector<std::uint8_t> bytes = in.ConsumeRemainingBytes<std::uint8_t>();
  file->Store(bytes.data(), bytes.size());

  D88Image image;
  FUZZ_CHECK(image.GetCurrentDisk() == -1 && image.GetMediaType() == -1 &&
             image.GetDiskName()[0] == '\0');
  FUZZ_CHECK(image.Open(file->path()));
  const int disks = image.GetDiskCount();
  FUZZ_CHECK(disks >= 0 && disks <= D88Image::kMaxDisks);
  if (bytes.size() < static_cast<std::size_t>(D88Image::kHeaderSize)) FUZZ_CHECK(disks == 0);

  // Every selection, each with the tool's identification read, a read from
  // the last sector of track 0 over all of track 1 into track 2 (both kinds
  // of side change), and both listings of track 0.
  for (int i = -1; i <= disks; ++i) {
    Select(image, i);
    unsigned char id[kIdLength];
    image.SetSectorRange(1, 16);
    const int got = image.ReadSectors(0, 0, 0, 3, 1, id, kIdLength);
    FUZZ_CHECK(got == 0 || got == kIdLength);
    ReadRun(image, 0, 0, 0, 16, 1, 18 * kIdLength);
    ListIds(image, 0, 64);
    ListHeaders(image, 0, 64);
  }
  for (const Probe& p : probes) RunProbe(image, p);

  FUZZ_CHECK(image.Open(nullptr));
  FUZZ_CHECK(image.GetDiskCount() == 0 && image.GetCurrentDisk() == -1 &&
             image.GetMediaType() == -1);
  FUZZ_CHECK(!image.SelectDisk(0));
  return 0;
}
