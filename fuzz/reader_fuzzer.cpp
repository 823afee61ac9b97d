// libFuzzer target for the reader: any bytes as an image, then the directory,
// every selection, and reads whose ranges and lengths come from the input's
// tail. Every result, field, matched record header and buffer is compared
// with a plain model of the reader over the same bytes, and every buffer is
// allocated at exactly the length asked, so AddressSanitizer catches a byte
// written past. The same calls run on the bytes as a file read whole, as
// the caller's own bytes (OpenBytes), and through a pipe; the memory limit of
// a file or a pipe the input may set below its size: it must then fail to
// open with EFBIG.

#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "d88/d88_image.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file.h"
#include "fuzz/reader_model.h"
#include "tests/support/pipe_writer.h"

namespace {

constexpr int kMaxProbes = 12;
// Past the largest data length a record can state (65535), so that a
// lookup's result bound shows.
constexpr int kMaxReadLength = 0x10400;
constexpr int kMaxListLength = 2048;
constexpr int kIdLength = 256;

// The reader under test and the model it must agree with.
struct Subject {
  D88Image& image;
  ReaderModel& model;
};

// A buffer of exactly `length` bytes (none for 0 or less) for the reader, a
// copy for the model, both filled alike, so that comparing them afterwards
// also shows a byte written where the model writes none.
class Buffers {
 public:
  explicit Buffers(int length)
      : size_(length > 0 ? length : 0),
        real_(new unsigned char[size_]),
        model_(static_cast<std::size_t>(size_), kFill) {
    std::memset(real_.get(), kFill, static_cast<std::size_t>(size_));
  }
  unsigned char* real() { return real_.get(); }
  std::uint8_t* model() { return model_.data(); }
  bool Same() const {
    return size_ == 0 ||
           std::memcmp(real_.get(), model_.data(), static_cast<std::size_t>(size_)) == 0;
  }

 private:
  static constexpr unsigned char kFill = 0xA5;
  int size_;
  std::unique_ptr<unsigned char[]> real_;
  std::vector<std::uint8_t> model_;
};

void CheckSelectionFields(Subject s) {
  FUZZ_CHECK(s.image.GetCurrentDisk() == s.model.CurrentDisk());
  FUZZ_CHECK(s.image.GetMediaType() == s.model.MediaType());
  FUZZ_CHECK(s.image.GetDiskName() == s.model.DiskName());
  FUZZ_CHECK(s.image.GetDiskOffset() == s.model.DiskOffset());
  FUZZ_CHECK(s.image.GetDiskSize() == s.model.DiskSize());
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

void Select(Subject s, int index) {
  const bool selected = s.image.SelectDisk(index);
  FUZZ_CHECK(selected == s.model.SelectDisk(index));
  if (index >= 0 && index < s.image.GetDiskCount()) {
    // Every listed disk was read whole while the directory was built.
    FUZZ_CHECK(selected);
  }
  CheckSelectionFields(s);
  if (!selected) {
    CheckNothingSelected(s.image);
    return;
  }
  FUZZ_CHECK(s.image.GetCurrentDisk() == index);
  FUZZ_CHECK(s.image.GetMediaType() >= 0 && s.image.GetMediaType() <= 255);
  FUZZ_CHECK(std::strlen(s.image.GetDiskName()) <= D88Image::kNameLength);
  FUZZ_CHECK(s.image.GetDiskOffset() >= 0);
}

void SetSectorRange(Subject s, int first, int last) {
  s.image.SetSectorRange(first, last);
  s.model.SetSectorRange(first, last);
}

bool SameHeader(const SectorRecordHeader& a, const SectorRecordHeader& b) {
  return a.c == b.c && a.h == b.h && a.r == b.r && a.n == b.n && a.count == b.count &&
         a.density == b.density && a.deleted == b.deleted && a.status == b.status &&
         a.dataLength == b.dataLength && a.dataOffset == b.dataOffset;
}

void ReadOne(Subject s, int track, int c, int h, int r, int n, int length) {
  Buffers buffers(length);
  // Both start alike, so that a header written on a miss shows.
  SectorRecordHeader real{};
  SectorRecordHeader model{};
  real.status = model.status = -1;
  const int got = s.image.ReadSector(track, c, h, r, n, buffers.real(), length, &real);
  FUZZ_CHECK(got >= 0 && got <= (length > 0 ? length : 0) && got <= 0xFFFF);
  FUZZ_CHECK(got == s.model.ReadSector(track, c, h, r, n, buffers.model(), length, &model));
  FUZZ_CHECK(buffers.Same());
  FUZZ_CHECK(SameHeader(real, model));
  if (got > 0) FUZZ_CHECK(real.c == c && real.h == h && real.r == r && real.n == n);
}

void ReadRun(Subject s, int track, int c, int h, int r, int n, int length) {
  Buffers buffers(length);
  std::vector<SectorRecordHeader> real;
  std::vector<SectorRecordHeader> model;
  const int got = s.image.ReadSectors(track, c, h, r, n, buffers.real(), length, &real);
  FUZZ_CHECK(got >= 0 && got <= (length > 0 ? length : 0));
  // Only whole steps count; the last may be cut to the length asked.
  if (got > 0) FUZZ_CHECK(got == length || got % (128 << n) == 0);
  FUZZ_CHECK(got == s.model.ReadSectors(track, c, h, r, n, buffers.model(), length, &model));
  FUZZ_CHECK(buffers.Same());
  FUZZ_CHECK(real.size() == model.size());
  for (std::size_t i = 0; i < real.size() && i < model.size(); ++i) {
    FUZZ_CHECK(SameHeader(real[i], model[i]));
  }
  // One header per whole step, and one more for a sector found short.
  const int steps = got == 0 ? 0 : (got + (128 << n) - 1) / (128 << n);
  FUZZ_CHECK(real.size() == static_cast<std::size_t>(steps) ||
             real.size() == static_cast<std::size_t>(steps) + 1);
}

void ListIds(Subject s, int track, int length) {
  Buffers buffers(length);
  const int got = s.image.ReadTrackIds(track, buffers.real(), length);
  FUZZ_CHECK(got >= 0 && got <= (length > 0 ? length : 0) && got % 4 == 0);
  FUZZ_CHECK(got == s.model.ListTrack(track, 4, buffers.model(), length));
  FUZZ_CHECK(buffers.Same());
}

void ListHeaders(Subject s, int track, int length) {
  Buffers buffers(length);
  const int got = s.image.ReadTrackHeaders(track, buffers.real(), length);
  FUZZ_CHECK(got >= 0 && got <= (length > 0 ? length : 0) &&
             got % D88Image::kRecordHeaderSize == 0);
  FUZZ_CHECK(got == s.model.ListTrack(track, D88Image::kRecordHeaderSize, buffers.model(),
                                      length));
  FUZZ_CHECK(buffers.Same());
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
void RunProbe(Subject s, const Probe& p) {
  Select(s, p.disk % (s.image.GetDiskCount() + 2) - 1);
  switch (p.kind) {
    case ProbeKind::kSector:
      ReadOne(s, p.track, p.c, p.h, p.r, p.n, p.length);
      break;
    case ProbeKind::kSectors:
      SetSectorRange(s, p.first, p.last);
      // Size codes outside 0 to 23 are outside the caller's contract; 0 to 8
      // covers every real one and the step's cut to the length.
      if (p.n >= 0) ReadRun(s, p.track, p.c, p.h, p.r, p.n, p.length);
      break;
    case ProbeKind::kIds:
      ListIds(s, p.track, p.length % kMaxListLength);
      break;
    case ProbeKind::kHeaders:
      ListHeaders(s, p.track, p.length % kMaxListLength);
      break;
  }
}

// Opens the image one way, then runs every selection, the tool's reads and
// the probes on it and on a fresh model.
void RunAll(D88Image& image, const std::vector<std::uint8_t>& bytes,
            const std::vector<Probe>& probes) {
  FUZZ_CHECK(image.GetOpenError() == 0);
  ReaderModel model(bytes);
  const Subject subject{image, model};
  const int disks = image.GetDiskCount();
  FUZZ_CHECK(disks == model.DiskCount() && disks <= D88Image::kMaxDisks);
  if (bytes.size() < static_cast<std::size_t>(D88Image::kHeaderSize)) FUZZ_CHECK(disks == 0);
  if (disks < D88Image::kMaxDisks) FUZZ_CHECK(!image.HasMoreDisks());

  // Every selection, each with the tool's identification read, a read from
  // the last sector of track 0 over all of track 1 into track 2 (both kinds
  // of side change), and both listings of track 0.
  for (int i = -1; i <= disks; ++i) {
    Select(subject, i);
    SetSectorRange(subject, 1, 16);
    ReadRun(subject, 0, 0, 0, 3, 1, kIdLength);
    ReadRun(subject, 0, 0, 0, 16, 1, 18 * kIdLength);
    ListIds(subject, 0, 64);
    ListHeaders(subject, 0, 64);
  }
  for (const Probe& p : probes) RunProbe(subject, p);

  FUZZ_CHECK(image.Open(nullptr));
  FUZZ_CHECK(image.GetDiskCount() == 0 && image.GetCurrentDisk() == -1 &&
             image.GetMediaType() == -1 && !image.HasMoreDisks());
  FUZZ_CHECK(!image.SelectDisk(0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFile* file = new MemoryFile;  // lives for the whole process
  // A pipe whose reader stopped at its limit answers a write with EPIPE.
  static const bool ignored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  FUZZ_CHECK(ignored);

  FuzzedDataProvider in(data, size);
  std::vector<Probe> probes(in.ConsumeIntegralInRange<int>(0, kMaxProbes));
  for (Probe& p : probes) p = TakeProbe(in);
  // Often a memory limit below the image's size, which must refuse it.
  const bool overLimit = in.ConsumeBool();
  const auto sizeLimit = in.ConsumeIntegral<std::uint32_t>();
  const std::vector<std::uint8_t> bytes = in.ConsumeRemainingBytes<std::uint8_t>();
  file->Store(bytes.data(), bytes.size());

  const auto bytesSize = static_cast<std::int64_t>(bytes.size());
  const std::int64_t limit = overLimit && bytesSize > 0 ? sizeLimit % bytesSize
                                                        : D88Image::kDefaultMemoryLimit;
  const bool fits = limit >= bytesSize;
  for (const bool pipe : {false, true}) {
    D88Image image(limit);
    FUZZ_CHECK(image.GetCurrentDisk() == -1 && image.GetMediaType() == -1 &&
               image.GetDiskName()[0] == '\0');
    bool opened = false;
    if (pipe) {
      d88test::PipeWriter feed(bytes);
      if (!feed.ok()) FuzzFailure("pipe", __FILE__, __LINE__);
      opened = image.Open(feed.path());
      feed.Finish();
    } else {
      opened = image.Open(file->path());
    }
    if (!fits) {
      FUZZ_CHECK(!opened && image.GetOpenError() == EFBIG && image.GetDiskCount() == 0);
      unsigned char sector[16];
      FUZZ_CHECK(!image.SelectDisk(0) && image.GetCurrentDisk() == -1);
      FUZZ_CHECK(image.ReadSector(0, 0, 0, 3, 1, sector, sizeof sector) == 0);
      FUZZ_CHECK(image.ReadTrackIds(0, sector, sizeof sector) == 0);
      continue;
    }
    FUZZ_CHECK(opened);
    RunAll(image, bytes, probes);
  }
  {
    // Exactly the bytes the walks may read, so that a byte read past shows.
    std::unique_ptr<std::uint8_t[]> held(new std::uint8_t[bytes.size()]);
    if (!bytes.empty()) std::memcpy(held.get(), bytes.data(), bytes.size());
    D88Image image;
    image.OpenBytes(held.get(), static_cast<std::int64_t>(bytes.size()));
    RunAll(image, bytes, probes);
  }
  return 0;
}
