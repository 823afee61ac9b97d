// libFuzzer target for the conversions: the input as a D88 image and as a raw
// 2D image. For each of the image's first disks that views whole, checks
// that the D88 written of it views as the same records, that an HFE written
// of it has the size its header and track list give, and that a raw image
// of a regular disk comes back byte for byte through the D88 made of it. The
// input, cut or repeated to a raw 2D image's size, must make a regular disk
// whose raw image is those bytes (for one input in 16, by its first byte).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "convert/d88_writer.h"
#include "convert/disk_view.h"
#include "convert/hfe_writer.h"
#include "convert/raw_image.h"
#include "d88/d88_image.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr int kDisksChecked = 4;

using Bytes = std::vector<unsigned char>;

bool SameRecords(const DiskView& a, const DiskView& b) {
  if (a.tracks.size() != b.tracks.size()) return false;
  for (std::size_t t = 0; t < a.tracks.size(); ++t) {
    const auto& ra = a.tracks[t].records;
    const auto& rb = b.tracks[t].records;
    if (ra.size() != rb.size()) return false;
    for (std::size_t i = 0; i < ra.size(); ++i) {
      const SectorRecordHeader& x = ra[i].header;
      const SectorRecordHeader& y = rb[i].header;
      if (x.c != y.c || x.h != y.h || x.r != y.r || x.n != y.n || x.count != y.count ||
          x.density != y.density || x.deleted != y.deleted || x.status != y.status ||
          ra[i].held != rb[i].held ||
          std::memcmp(ra[i].data, rb[i].data, static_cast<std::size_t>(ra[i].held)) != 0) {
        return false;
      }
    }
  }
  return true;
}

// Views the one disk of `bytes`; false when it does not view whole.
bool ViewOnly(const Bytes& bytes, D88Image* image, DiskView* view) {
  image->OpenBytes(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  if (!image->SelectDisk(0)) return false;
  ConvertProblem problem;
  return ViewDisk(*image, view, &problem);
}

// The D88 disk made of `raw` is a regular disk of `geometry` whose raw
// image is `raw` again.
void CheckRawComesBack(const Bytes& raw, const MediaGeometry& geometry) {
  Bytes d88;
  D88FromRaw(raw.data(), geometry, &d88);
  D88Image image;
  DiskView view;
  FUZZ_CHECK(ViewOnly(d88, &image, &view));
  ConvertProblem problem;
  FUZZ_CHECK(IsRegularDisk(view, geometry, &problem));
  Bytes back;
  WriteRaw(view, geometry, &back);
  FUZZ_CHECK(back == raw);
}

void CheckRawRoundTrip(const DiskView& view, const MediaGeometry& geometry) {
  Bytes raw;
  WriteRaw(view, geometry, &raw);
  FUZZ_CHECK(static_cast<std::int64_t>(raw.size()) == geometry.Bytes());
  CheckRawComesBack(raw, geometry);
}

void CheckDisk(const D88Image& image, const DiskView& view) {
  Bytes d88;
  ConvertProblem problem;
  if (WriteD88Disk(image, view, &d88, &problem)) {
    D88Image written;
    DiskView again;
    FUZZ_CHECK(ViewOnly(d88, &written, &again));
    FUZZ_CHECK(written.GetDiskSize() == static_cast<int>(d88.size()));
    FUZZ_CHECK(SameRecords(view, again));
  }

  Bytes hfe;
  UnkeptMarks unkept;
  const HfeOptions options;
  if (WriteHfe(view, options, &hfe, &problem, &unkept)) {
    const HfeShape shape = ShapeOfHfe(view, options);
    FUZZ_CHECK(hfe.size() >= 1024 && std::memcmp(hfe.data(), "HXCPICFE", 8) == 0);
    FUZZ_CHECK(hfe[9] == shape.tracks);
    const std::size_t last = 512 + 4 * static_cast<std::size_t>(shape.tracks - 1);
    const std::size_t block = hfe[last] | (hfe[last + 1] << 8);
    const std::size_t length = hfe[last + 2] | (hfe[last + 3] << 8);
    FUZZ_CHECK(hfe.size() == (block + (length + 511) / 512) * 512);
  } else {
    FUZZ_CHECK(problem.fault == ConvertFault::kTrackFull && problem.track >= 0);
  }

  int count = 0;
  const MediaGeometry* known = KnownGeometries(&count);
  for (int i = 0; i < count; ++i) {
    if (IsRegularDisk(view, known[i], &problem)) CheckRawRoundTrip(view, known[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  D88Image image;
  image.OpenBytes(data, static_cast<std::int64_t>(size));
  for (int disk = 0; disk < image.GetDiskCount() && disk < kDisksChecked; ++disk) {
    image.SelectDisk(disk);
    DiskView view;
    ConvertProblem problem;
    if (ViewDisk(image, &view, &problem)) CheckDisk(image, view);
  }

  // As a raw 2D image: the input, repeated or cut to the size. No byte of a
  // raw image changes the path its conversion takes, so the inputs whose
  // first byte is a multiple of 16 are enough for it, and the rest go faster.
  if (size == 0 || data[0] % 16 != 0) return 0;
  const MediaGeometry& geometry = *GeometryOfMedia(D88Image::kMedia2D);
  Bytes raw(static_cast<std::size_t>(geometry.Bytes()));
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = data[i % size];
  CheckRawComesBack(raw, geometry);
  return 0;
}
