#include "disk_compare.h"

#include "cut_rows.h"
#include "file_compare.h"
#include "gamedisk/recognition.h"
#include "track_compare.h"

namespace {

DiskHeader ReadHeader(ComparedImage& side, int index) {
  DiskHeader header;
  D88Image& image = side.image;
  if (!image.SelectDisk(index)) return header;
  const std::int64_t offset = image.GetDiskOffset();
  // The reader read the whole header from these bytes to select the disk.
  if (offset < 0 || offset > side.file.size - D88Image::kHeaderSize) return header;
  header.read = true;
  header.offset = offset;
  header.name = image.GetDiskName();
  header.mediaType = image.GetMediaType();
  header.writeProtect = image.GetWriteProtect();
  header.size = image.GetDiskSize();
  return header;
}

// Every track of the selected disk, each from the image's listings for the run.
Listings ListTracks(ComparedImage& side) {
  Listings listings(D88Image::kMaxTracks);
  for (int track = 0; track < D88Image::kMaxTracks; ++track) {
    listings[static_cast<std::size_t>(track)] = side.listings.Get(side.image, track);
  }
  return listings;
}

const char* RecognitionWord(DiskKind kind) {
  switch (kind) {
    case DiskKind::kDiskA:
      return "Disk A";
    case DiskKind::kDiskB:
      return "Disk B";
    case DiskKind::kUnknown:
      break;
  }
  return "neither";
}

void CompareHeaders(PairReport* report) {
  const DiskHeader& a = report->header[0];
  const DiskHeader& b = report->header[1];
  report->nameDiffers = a.name != b.name;
  report->mediaDiffers = a.mediaType != b.mediaType;
  report->protectDiffers = a.writeProtect != b.writeProtect;
  report->sizeDiffers = a.size != b.size;
}

void CompareTracks(ComparedImage* images, const Listings (&listings)[kSides],
                   PairReport* report) {
  for (int track = 0; track < D88Image::kMaxTracks; ++track) {
    TrackSide sides[kSides];
    bool present[kSides];
    for (int s = 0; s < kSides; ++s) {
      const TrackListing* listing = listings[s][static_cast<std::size_t>(track)].get();
      sides[s] = {listing, images[s].image.GetTrackStart(track), images[s].file};
      present[s] = !listing->records.empty();
    }
    if (present[0] && present[1]) {
      CompareTrack(track, sides, &report->sectors, &report->counts);
      continue;
    }
    for (int s = 0; s < kSides; ++s) {
      if (!present[s]) continue;
      const std::size_t records = sides[s].listing->records.size();
      report->tracksOnly.push_back({track, s, records});
      report->counts.oneOnly += static_cast<std::int64_t>(records);
    }
  }
}

// Everything of `from` that its tracks' walks found; the headers stay.
void TakeBody(const PairReport& from, PairReport* report) {
  report->tracksOnly = from.tracksOnly;
  report->sectors = from.sectors;
  for (int s = 0; s < kSides; ++s) {
    report->kind[s] = from.kind[s];
    report->recognition[s] = from.recognition[s];
  }
  report->files = from.files;
  report->counts = from.counts;
}

}  // namespace

PairReport DiskComparer::Compare(int index) {
  PairReport report;
  report.index = index;
  for (int s = 0; s < kSides; ++s) report.header[s] = ReadHeader(images_[s], index);
  if (!report.header[0].read || !report.header[1].read) return report;
  CompareHeaders(&report);

  std::vector<std::int64_t> starts;
  for (int s = 0; s < kSides; ++s) {
    for (int track = 0; track < D88Image::kMaxTracks; ++track) {
      starts.push_back(images_[s].image.GetTrackStart(track));
    }
  }
  const auto earlier = byTrackStarts_.find(starts);
  if (earlier != byTrackStarts_.end()) {
    TakeBody(earlier->second, &report);
    return report;
  }

  Listings listings[kSides];
  for (int s = 0; s < kSides; ++s) listings[s] = ListTracks(images_[s]);
  CompareTracks(images_, listings, &report);

  for (int s = 0; s < kSides; ++s) {
    unsigned char sector[kIdSectorLength];
    const int delivered = ReadIdentificationSector(images_[s].image, sector);
    report.kind[s] = IdentifyDisk(sector, delivered);
    report.recognition[s] = RecognitionWord(report.kind[s]);
  }
  if (report.kind[0] == DiskKind::kDiskA && report.kind[1] == DiskKind::kDiskA) {
    std::vector<CutRowReport> rows[kSides];
    for (int s = 0; s < kSides; ++s) rows[s] = ReadCutRows(images_[s].image, listings[s]);
    report.files = CompareFiles(rows);
  }
  if (report.sectors.size() <= kKeptSectors) byTrackStarts_.emplace(std::move(starts), report);
  return report;
}
