/*
 * Turns the result of a put into one-line messages for the user. PutRefusalText picks a sentence
 * by the refusal, taking the details from the PutResult and the paths and disk number from
 * PutNames. Which result fields go into the text depends on the refusal, so they must be filled in
 * to match it. FileChangeText words the change to a single file, and both build their numbers with
 * Number.
 */
#include "diskfiles/put.h"

#include <cerrno>
#include <cstring>

namespace {

std::string Number(std::int64_t value) { return std::to_string(value); }

}  // namespace

// Reads `change.row` unchecked, so it must not be null. A change of 5 bytes in a 12288-byte PROG2
// of 48 sectors gives "PROG2: 5 of 12288 bytes changed, in 1 of 48 sectors" when they share a
// sector.
std::string FileChangeText(const FileChange& change) {
  return change.row->name + ": " + Number(change.bytesChanged) + " of " +
         Number(change.length) + " bytes changed, in " + Number(change.sectorsChanged) +
         " of " + Number(change.sectors) + " sectors";
}

// Returns an empty string for kNone. The switch has no default, so a compiler that checks enum
// switches can point out a refusal added without a message.
std::string PutRefusalText(const PutResult& put, const PutNames& names) {
  // A file known by no path is shown by its name.
  const std::string path = names.file.empty() && put.row != nullptr ? put.row->name : names.file;
  const std::string disk = Number(names.disk);
  // Some refusals may come without a row, so the name falls back to empty here instead of
  // following a null pointer.
  const std::string row = put.row != nullptr ? put.row->name : "";
  switch (put.refusal) {
    case PutRefusal::kWrongSize: {
      // This case follows `put.row` directly, so a wrong-size result must carry a row.
      const std::int64_t size = names.fileSize;
      const std::string bytes = Number(size) + (size == 1 ? " byte" : " bytes");
      // With nothing of the row to be had on this disk, "must be exactly 0" would mislead, so the
      // disk is named as the reason. A row whose own size is 0 goes on to the usual message.
      if (put.fits == 0 && put.row->size > 0) {
        // d88cut never reads a table, so a table's file is said as the table reads it.
        return path + ": " + bytes + ", but disk " + disk + " holds no " + row +
               (names.game ? " (d88cut cuts nothing for it" : " (the table reads nothing of it") +
               ": its first sector cannot be read whole)";
      }
      // Subtracts the smaller from the larger, so the count is never negative and the words give
      // the direction: with 12288 fitting, 12289 bytes is "1 byte too many" and 12000 is "288
      // bytes too few".
      const std::int64_t by = size > put.fits ? size - put.fits : put.fits - size;
      const std::string howFar = Number(by) + (by == 1 ? " byte" : " bytes") +
                                 (size > put.fits ? " too many" : " too few");
      // A row that stops short on this disk takes fewer bytes than its size.
      const std::string why = put.fits < put.row->size
                                  ? " (disk " + disk + " holds only " + Number(put.fits) +
                                        " bytes of " + row + ")"
                                  : std::string();
      return path + ": " + bytes + ", " + howFar + ": it must be exactly " +
             Number(put.fits) + why;
    }
    case PutRefusal::kFileSystemFault:
      return path + ": not put back: " + put.why;
    case PutRefusal::kNoSignature:
      return path + ": bytes " + Number(put.matchFrom) + " to " + Number(put.matchTo) +
             " are not the " + put.diskName + " signature, so the new image would not be "
             "recognised";
    // `headerDisk` is printed separately from the disk being put to, since the overlapped header
    // or track table may belong to another disk of the image.
    case PutRefusal::kOnDiskHeader:
      return path + ": its sector at track " + Number(put.sector.track) + " R " +
             Number(put.sector.r) + " overlaps disk " + Number(put.headerDisk) + "'s " +
             (put.onTrackTable ? "track table" : "header") +
             "; the image is never rewritten there";
    // Two places are named: `sector` is where the file's data would go, `record` is the header it
    // would hit. The record's disk is added only when it differs from the one being put to.
    case PutRefusal::kOnRecordHeader:
      return path + ": its sector at track " + Number(put.sector.track) + " R " +
             Number(put.sector.r) + " holds the record header of track " +
             Number(put.record.track) + " R " + Number(put.record.r) +
             (put.recordDisk != names.disk ? " of disk " + Number(put.recordDisk) : "") +
             "; the image is never rewritten there";
    case PutRefusal::kTooManyRecords:
      return names.image + ": its tracks' walks hold more than " + Number(kPutCheckedRecords) +
             " records, more than a put checks";
    // From here some messages open with the output or image name instead of the file's path,
    // because what they report concerns the image as a whole.
    case PutRefusal::kRecordsChanged:
      return names.output + ": would differ from " + names.image + " in the record headers of " +
             "track " + Number(put.record.track) + " of disk " + Number(put.recordDisk);
    case PutRefusal::kOutsideChanged:
      return names.output + ": would differ from " + names.image +
             " outside the sectors written";
    case PutRefusal::kLostDiskA:
      return names.image + ": disk " + disk + " of the new image would no longer be a " +
             put.diskName;
    case PutRefusal::kFileSystemChanged:
      return names.output + ": would not hold disk " + disk + "'s file system as " +
             names.image + " does: its directory or FAT shares bytes with the sectors written";
    case PutRefusal::kNotReadBack:
      return path + ": would not read back as given from the new image: its sectors overlap "
                    "records that the write changes";
    // Concerns a file that was not given, so it is named by its table row and not by a path.
    case PutRefusal::kOtherChanged:
      return row + ": not given, but would read differently from the new image: its sectors "
                   "overlap those written";
    case PutRefusal::kNoImage:
      return names.image + ": no image is open";
    case PutRefusal::kNoMemory:
      // Passes ENOMEM itself, not errno, which later calls may have changed since the allocation
      // failed.
      return names.output + ": no memory for the new image: " + std::strerror(ENOMEM);
    // Both refusals read the same to the user: the chosen disk is not the one the file belongs on.
    case PutRefusal::kNoSuchDisk:
    case PutRefusal::kNotDiskA:
      return names.image + ": disk " + disk + " is not a " + put.diskName;
    case PutRefusal::kNone:
      break;
  }
  return std::string();
}
