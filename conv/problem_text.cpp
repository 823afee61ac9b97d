/*
 * Words the faults and marks that the conversion reports as values. ProblemText picks a sentence
 * by the fault and places it by track or by record, and the caller puts the file and disk in
 * front. Which fields of a ConvertProblem count depends on its fault, so whoever sets a fault must
 * fill in the fields its sentence reads.
 */
#include "problem_text.h"

#include <cstdio>

#include "d88/d88_image.h"
#include "diskfiles/sector_address.h"
#include "diskfiles/sector_marks.h"

namespace {

// Takes 64 bits so that the problem's value and limit pass unnarrowed along with the int fields.
std::string Number(std::int64_t value) { return std::to_string(value); }

// Logical tracks alternate heads: track 3 is 3 / 2 = C 1 and 3 % 2 = H 1.
std::string TrackText(int track) {
  return "track " + Number(track) + " (C " + Number(track / 2) + " H " + Number(track % 2) + ")";
}

std::string RecordText(const ConvertProblem& p) {
  return SectorAddressText(SectorAddress{p.track, p.c, p.h, p.r});
}

}  // namespace

std::string MediaText(int mediaType) {
  if (const MediaGeometry* geometry = GeometryOfMedia(mediaType)) return geometry->name;
  char text[16];
  // The mask keeps two hex digits even for a negative int, so the text, as "media 0x50" with its
  // 10 characters, fits the buffer.
  std::snprintf(text, sizeof text, "media 0x%02X", static_cast<unsigned>(mediaType) & 0xFF);
  return text;
}

std::string ProblemText(const ConvertProblem& p, const MediaGeometry* geometry) {
  // A null geometry is allowed only for faults whose case does not dereference it; kTrackBeyond,
  // kSectorOutside, kSizeCode and kDataLength do.
  const std::string g = geometry != nullptr ? geometry->name : "";
  switch (p.fault) {
    case ConvertFault::kNone:
      return std::string();
    case ConvertFault::kTrackUnended:
      return TrackText(p.track) + ": no record count ends the track before the end of the file";
    case ConvertFault::kTrackLimit:
      return TrackText(p.track) + ": no record count ends the track within " +
             Number(D88Image::kMaxWalkRecords) + " records";
    case ConvertFault::kDataCut:
      return RecordText(p) + ": the file ends inside its data";
    case ConvertFault::kTooLarge:
      // The value is the limit itself here, not the size the disk would have had.
      return "the disk would take more than " + Number(p.value) + " bytes";
    case ConvertFault::kMedia:
      return "its media is " + MediaText(static_cast<int>(p.value)) + ", not " + g;
    case ConvertFault::kTrackAbsent:
      return TrackText(p.track) + " is absent";
    case ConvertFault::kTrackBeyond:
      return TrackText(p.track) + " is past the " + Number(geometry->cylinders) + " cylinders of " + g;
    case ConvertFault::kSectorMissing:
      // There is no record to point at, so the track is named with the R that was looked for.
      return TrackText(p.track) + " holds no R " + Number(p.r);
    case ConvertFault::kSectorTwice:
      return RecordText(p) + ": R " + Number(p.r) + " a second time";
    case ConvertFault::kSectorOutside:
      return RecordText(p) + ": R " + Number(p.r) + " is outside 1 to " + Number(geometry->sectors);
    case ConvertFault::kIdPlace:
      return RecordText(p) + ": its C and H are not the track's";
    case ConvertFault::kSizeCode:
      return RecordText(p) + ": size code " + Number(p.value) + ", not " + Number(geometry->sizeCode);
    case ConvertFault::kDataLength:
      return RecordText(p) + ": " + Number(p.value) + " data bytes, not " +
             Number(geometry->SectorBytes());
    case ConvertFault::kStatus:
      return RecordText(p) + ": " + StatusText(static_cast<int>(p.value));
    case ConvertFault::kDeleted:
      return RecordText(p) + ": " + DeletedMarkText(static_cast<int>(p.value));
    case ConvertFault::kDensity:
      return RecordText(p) + ": " + DensityText(static_cast<int>(p.value)) +
             ", unlike the first record";
    case ConvertFault::kTrackFull:
      return TrackText(p.track) + ": its records need " + Number(p.value) +
             " bytes, more than the " + Number(p.limit) + " of one revolution";
    case ConvertFault::kDoubleStep:
      return "--double-step is for a disk of at most " + Number(kMaxDoubleStepCylinders) +
             " cylinders; this one has " + Number(p.value);
  }
  // The switch has no default, so a compiler that checks enums can report a new fault left without
  // words; this line serves a value outside the list.
  return std::string();
}

// Expects a count of at least 1, as the first mark is described in any case. A count of 3 gives
// the first and " and 2 more".
std::string UnkeptMarksText(const UnkeptMarks& unkept) {
  const SectorRecordHeader& h = unkept.first;
  std::string text = SectorAddressText(SectorAddress{unkept.track, h.c, h.h, h.r}) + " " +
                     MarkText(h);
  if (unkept.count > 1) text += " and " + Number(unkept.count - 1) + " more";
  return text;
}
