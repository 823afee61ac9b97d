/*
 * Converts between a disk's track view and a flat run of sector bytes. Going out, IsRegularDisk
 * must pass first: it refuses a disk with anything the flat form would lose, and WriteRaw then
 * relies on what it proved and does no checks itself. Coming back, D88FromRaw builds the headers
 * and track table from the geometry alone. Both directions loop over cylinder, head and R in the
 * same order, which is what gives each raw byte its place.
 */
#include "convert/raw_image.h"

#include <cstring>

#include "d88/d88_image.h"
#include "d88/sector_record_header.h"

namespace {

// Returns false in every case, so a check can report and leave in one statement. With a null `at`
// the C, H and R in `problem` keep their earlier values.
bool Fail(ConvertProblem* problem, ConvertFault fault, int track, const SectorRecordHeader* at,
          std::int64_t value = 0) {
  problem->fault = fault;
  problem->track = track;
  if (at != nullptr) {
    problem->c = at->c;
    problem->h = at->h;
    problem->r = at->r;
  }
  problem->value = value;
  return false;
}

// The record of a regular track that holds R `r`; null when none.
const TrackRecord* RecordOf(const TrackView& track, int r) {
  for (const TrackRecord& record : track.records) {
    if (record.header.r == r) return &record;
  }
  return nullptr;
}

int TrackCount(const MediaGeometry& geometry) {
  return MediaGeometry::TrackIndex(geometry.cylinders - 1, geometry.heads - 1) + 1;
}

// Even tracks are head 0 and odd ones head 1, so a one-headed geometry leaves out the odd tracks
// even below the count.
bool InGeometry(const MediaGeometry& geometry, int track) {
  return track < TrackCount(geometry) && track % 2 < geometry.heads;
}

// Low byte first: 256 is stored as 00 01.
void PutLE16(unsigned char* at, int value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

void PutLE32(unsigned char* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

bool IsRegularDisk(const DiskView& view, const MediaGeometry& geometry, ConvertProblem* problem) {
  if (view.mediaType != geometry.mediaType) {
    // Track -1, as the fault belongs to the whole disk.
    return Fail(problem, ConvertFault::kMedia, -1, nullptr, view.mediaType);
  }
  // Set by the disk's first record and kept across tracks, so a disk with one density per track
  // fails too.
  int density = -1;
  for (int track = 0; track < static_cast<int>(view.tracks.size()); ++track) {
    const TrackView& walked = view.tracks[track];
    if (!InGeometry(geometry, track)) {
      if (!walked.records.empty()) return Fail(problem, ConvertFault::kTrackBeyond, track, nullptr);
      continue;
    }
    if (walked.records.empty()) return Fail(problem, ConvertFault::kTrackAbsent, track, nullptr);
    // Indexed by R itself, leaving slot 0 unused. The range check on R has to come before the
    // count below, or a stray R would index past the end.
    std::vector<int> seen(geometry.sectors + 1, 0);
    for (const TrackRecord& record : walked.records) {
      const SectorRecordHeader& h = record.header;
      if (h.r < 1 || h.r > geometry.sectors) {
        return Fail(problem, ConvertFault::kSectorOutside, track, &h);
      }
      if (++seen[h.r] > 1) return Fail(problem, ConvertFault::kSectorTwice, track, &h);
      if (h.c != track / 2 || h.h != track % 2) return Fail(problem, ConvertFault::kIdPlace, track, &h);
      if (h.n != geometry.sizeCode) return Fail(problem, ConvertFault::kSizeCode, track, &h, h.n);
      if (h.dataLength != geometry.SectorBytes()) {
        return Fail(problem, ConvertFault::kDataLength, track, &h, h.dataLength);
      }
      if (h.status != SectorRecordHeader::kStatusNormal) {
        return Fail(problem, ConvertFault::kStatus, track, &h, h.status);
      }
      if (h.deleted != 0) return Fail(problem, ConvertFault::kDeleted, track, &h, h.deleted);
      if (density < 0) density = h.density;
      if (h.density != density) return Fail(problem, ConvertFault::kDensity, track, &h, h.density);
    }
    // With R in range and no duplicates, a zero here is a sector the track lacks. No record exists
    // to take an ID from, so the expected one is worked out: track 5 gives C 2, H 1.
    for (int r = 1; r <= geometry.sectors; ++r) {
      if (seen[r] == 0) {
        problem->fault = ConvertFault::kSectorMissing;
        problem->track = track;
        problem->c = track / 2;
        problem->h = track % 2;
        problem->r = r;
        return false;
      }
    }
  }
  return true;
}

void WriteRaw(const DiskView& view, const MediaGeometry& geometry, std::vector<unsigned char>* out) {
  out->reserve(out->size() + static_cast<std::size_t>(geometry.Bytes()));
  for (int c = 0; c < geometry.cylinders; ++c) {
    for (int h = 0; h < geometry.heads; ++h) {
      const TrackView& track = view.tracks[MediaGeometry::TrackIndex(c, h)];
      for (int r = 1; r <= geometry.sectors; ++r) {
        // Records may stand in any order on the track, so each is looked up by R to come out
        // ascending. The result is used without a null check because IsRegularDisk found every R
        // on every track of the geometry.
        const TrackRecord* record = RecordOf(track, r);
        out->insert(out->end(), record->data, record->data + record->held);
      }
    }
  }
}

void D88FromRaw(const unsigned char* raw, const MediaGeometry& geometry,
                std::vector<unsigned char>* out) {
  const int sectorBytes = geometry.SectorBytes();
  const int recordBytes = SectorRecordHeader::kSize + sectorBytes;
  const std::int64_t trackBytes = std::int64_t{recordBytes} * geometry.sectors;
  // For 40 cylinders, 2 heads and 16 sectors of 256 bytes: records of 272 bytes, tracks of 4352,
  // and 688 + 4352 * 80 = 348848 in all.
  const std::int64_t size =
      D88Image::kHeaderSize + trackBytes * geometry.cylinders * geometry.heads;
  const std::size_t begin = out->size();
  // The zero fill supplies every field not written below, including the name, write protection,
  // status and deleted bytes, and the table entries of absent tracks. Resizing can move the
  // buffer, so `disk` is taken only afterwards.
  out->resize(begin + static_cast<std::size_t>(size), 0);
  unsigned char* disk = out->data() + begin;
  disk[D88Image::kMediaTypeOffset] = static_cast<unsigned char>(geometry.mediaType);
  PutLE32(disk + D88Image::kDiskSizeOffset, static_cast<std::uint32_t>(size));
  unsigned char* at = disk + D88Image::kHeaderSize;
  for (int c = 0; c < geometry.cylinders; ++c) {
    for (int h = 0; h < geometry.heads; ++h) {
      // Counted from this disk's header, not from the start of `out`, since the reader adds the
      // disk's own offset.
      PutLE32(disk + D88Image::kTrackTableOffset +
                  D88Image::kTrackEntrySize * MediaGeometry::TrackIndex(c, h),
              static_cast<std::uint32_t>(at - disk));
      for (int r = 1; r <= geometry.sectors; ++r) {
        at[SectorRecordHeader::kCOffset] = static_cast<unsigned char>(c);
        at[SectorRecordHeader::kHOffset] = static_cast<unsigned char>(h);
        at[SectorRecordHeader::kROffset] = static_cast<unsigned char>(r);
        at[SectorRecordHeader::kNOffset] = static_cast<unsigned char>(geometry.sizeCode);
        // Each record carries the track's full count, which is how a walk knows where to stop.
        PutLE16(at + SectorRecordHeader::kCountOffset, geometry.sectors);
        at[SectorRecordHeader::kDensityOffset] = SectorRecordHeader::kDoubleDensity;
        PutLE16(at + SectorRecordHeader::kDataLengthOffset, sectorBytes);
        std::memcpy(at + SectorRecordHeader::kSize, raw, static_cast<std::size_t>(sectorBytes));
        raw += sectorBytes;
        at += recordBytes;
      }
    }
  }
}
