/*
 * Lays out an HFE image: a header block, the track list, then the tracks. ShapeOfHfe fixes the
 * counts and rates, from which the whole file is sized at once. Each side is encoded into a buffer
 * of its own and then dealt out in 256-byte halves, side 0 in the first half of each 512-byte
 * block and side 1 in the second.
 */
#include "convert/hfe_writer.h"

#include <algorithm>
#include <cstring>

#include "d88/d88_image.h"
#include "d88/media_geometry.h"
#include "mfm_track.h"

namespace {

constexpr int kBlock = 512;
constexpr int kHalfBlock = 256;
constexpr int kSides = 2;

// The header's fields (HFE version 1).
constexpr char kSignature[8] = {'H', 'X', 'C', 'P', 'I', 'C', 'F', 'E'};
constexpr int kRevisionAt = 0x08;
constexpr int kTracksAt = 0x09;
constexpr int kSidesAt = 0x0A;
constexpr int kEncodingAt = 0x0B;
constexpr int kBitRateAt = 0x0C;
constexpr int kRpmAt = 0x0E;
constexpr int kInterfaceAt = 0x10;
constexpr int kUnusedAt = 0x11;
constexpr int kTrackListAt = 0x12;
constexpr int kWriteAllowedAt = 0x14;
constexpr int kSingleStepAt = 0x15;
constexpr int kIsoIbmMfm = 0x00;
constexpr int kIsoIbmFm = 0x02;
// A Shugart-interface drive, as the machine's drives are.
constexpr int kGenericShugart = 0x07;
constexpr int kTrackListBlock = 1;

void PutLE16(unsigned char* at, int value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

// Whether every record of the disk is in single density, and there is one.
bool AllFm(const DiskView& view) {
  bool any = false;
  for (const TrackView& track : view.tracks) {
    for (const TrackRecord& record : track.records) {
      if (record.header.density != SectorRecordHeader::kSingleDensity) return false;
      any = true;
    }
  }
  return any;
}

}  // namespace

HfeShape ShapeOfHfe(const DiskView& view, const HfeOptions& options) {
  HfeShape shape{};
  // Either head of the last cylinder gives the same count: tracks 78 and 79 both give 40. The
  // media's geometry can only raise it, so missing end tracks are still written and extra ones are
  // kept.
  shape.cylinders = view.lastTrack >= 0 ? view.lastTrack / 2 + 1 : 1;
  if (const MediaGeometry* geometry = GeometryOfMedia(view.mediaType)) {
    shape.cylinders = std::max(shape.cylinders, geometry->cylinders);
  }
  shape.tracks = options.doubleStep ? 2 * shape.cylinders : shape.cylinders;
  // At 250 kbit/s and 300 rpm a turn has 50000 bits, 6250 data bytes, so 12500 bytes of cells a
  // side. At 500 and 360 the division drops a fraction: 10416 data bytes, 20832 of cells.
  const bool high = view.mediaType == D88Image::kMedia2HD;
  shape.bitRate = high ? 500 : 250;
  shape.rpm = high ? 360 : 300;
  // Data bits of one revolution, each two cells.
  shape.sideBytes = 2 * (shape.bitRate * 1000 * 60 / shape.rpm / 8);
  return shape;
}

bool WriteHfe(const DiskView& view, const HfeOptions& options, std::vector<unsigned char>* out,
              ConvertProblem* problem, UnkeptMarks* unkept) {
  const HfeShape shape = ShapeOfHfe(view, options);
  // Compares the count after the geometry has raised it, so an 80-cylinder media is refused even
  // if few of its tracks are present.
  if (options.doubleStep && shape.cylinders > kMaxDoubleStepCylinders) {
    problem->fault = ConvertFault::kDoubleStep;
    problem->value = shape.cylinders;
    return false;
  }
  const int trackBytes = kSides * shape.sideBytes;
  // Rounded up to whole blocks: 2 x 12500 = 25000 bytes take 49.
  const int trackBlocks = (trackBytes + kBlock - 1) / kBlock;
  // An entry takes 4 bytes, so 80 tracks need 320 bytes, one block, and the tracks start at block
  // 2.
  const int listBlocks = (shape.tracks * 4 + kBlock - 1) / kBlock;
  const int firstBlock = kTrackListBlock + listBlocks;
  const std::size_t begin = out->size();
  out->resize(begin + static_cast<std::size_t>(firstBlock + shape.tracks * trackBlocks) * kBlock,
              0);
  // Holds only while the buffer is not resized, which is why the full size is set above.
  unsigned char* file = out->data() + begin;

  // Header and list bytes that no field sets stay 0xFF; the track blocks behind them keep their
  // zeros.
  std::memset(file, 0xFF, static_cast<std::size_t>(firstBlock) * kBlock);
  std::memcpy(file, kSignature, sizeof kSignature);
  file[kRevisionAt] = 0;
  file[kTracksAt] = static_cast<unsigned char>(shape.tracks);
  file[kSidesAt] = kSides;
  // A disk with mixed densities, or with no records, is marked MFM.
  file[kEncodingAt] = AllFm(view) ? kIsoIbmFm : kIsoIbmMfm;
  PutLE16(file + kBitRateAt, shape.bitRate);
  PutLE16(file + kRpmAt, shape.rpm);
  file[kInterfaceAt] = kGenericShugart;
  file[kUnusedAt] = 0x00;
  PutLE16(file + kTrackListAt, kTrackListBlock);
  file[kWriteAllowedAt] = view.writeProtect != 0 ? 0x00 : 0xFF;
  file[kSingleStepAt] = 0xFF;

  std::vector<unsigned char> side(static_cast<std::size_t>(shape.sideBytes));
  const TrackView none;
  for (int cylinder = 0; cylinder < shape.cylinders; ++cylinder) {
    const int copies = options.doubleStep ? 2 : 1;
    for (int head = 0; head < kSides; ++head) {
      const int index = MediaGeometry::TrackIndex(cylinder, head);
      // A place past the view is encoded as an empty track, so the file has every side its shape
      // promises.
      const TrackView& track = index < static_cast<int>(view.tracks.size()) ? view.tracks[index] : none;
      // Encoded once per side, outside the copy loop, so double-stepping does not report a mark
      // twice. A failure here leaves the buffer already grown.
      if (!EncodeTrackSide(track, index, side.data(), shape.sideBytes, problem, unkept)) return false;
      for (int copy = 0; copy < copies; ++copy) {
        // With two copies, cylinder 3 becomes tracks 6 and 7.
        const int hfeTrack = cylinder * copies + copy;
        unsigned char* data = file + static_cast<std::size_t>(firstBlock + hfeTrack * trackBlocks) * kBlock;
        for (int at = 0; at < shape.sideBytes; at += kHalfBlock) {
          const int n = std::min(kHalfBlock, shape.sideBytes - at);
          // For side 1, bytes from 256 on go to 1 x 512 + 256 = 768. With 12500 bytes a side the
          // last piece has 212, and the rest of its half stays zero.
          std::memcpy(data + (at / kHalfBlock) * kBlock + head * kHalfBlock, side.data() + at,
                      static_cast<std::size_t>(n));
        }
      }
    }
  }
  for (int t = 0; t < shape.tracks; ++t) {
    unsigned char* entry = file + kTrackListBlock * kBlock + 4 * t;
    PutLE16(entry, firstBlock + t * trackBlocks);
    // The length covers both sides but not the padding: 25000, though 49 blocks hold 25088.
    PutLE16(entry + 2, trackBytes);
  }
  return true;
}
