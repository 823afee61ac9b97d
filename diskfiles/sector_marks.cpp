/*
 * Words the marks that sector records carry, such as CRC errors, deleted data and density, and
 * sums them up for a whole file read. IsMarked decides what counts as a mark, and both the count
 * and the list in DescribeMarkedSectors rest on it. MarkText joins a record's status and deleted
 * byte into one phrase, and values without a name are shown in hex.
 */
#include "diskfiles/sector_marks.h"

#include <algorithm>
#include <cstdio>

#include "diskfiles/file_read.h"
#include "diskfiles/sector_address.h"

namespace {

using Header = SectorRecordHeader;

// `format` must take exactly one int; text beyond 31 characters is cut off.
std::string Hex(const char* format, int value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

bool IsMarked(const SectorRecordHeader& record) {
  return record.status != Header::kStatusNormal || record.deleted != 0;
}

std::string StatusText(int status) {
  const char* word = nullptr;
  switch (status) {
    case Header::kStatusNormal:
      word = "normal";
      break;
    case Header::kStatusDeletedData:
      word = "deleted data";
      break;
    case Header::kStatusIdCrcError:
      word = "ID CRC error";
      break;
    case Header::kStatusDataCrcError:
      word = "data CRC error";
      break;
    case Header::kStatusNoAddressMark:
      word = "no address mark";
      break;
    case Header::kStatusNoDataMark:
      word = "no data mark";
      break;
    default:
      return Hex("status 0x%02X", status);
  }
  // The code follows the word, so the raw value stays visible even for a known status.
  return word + Hex(" (0x%02X)", status);
}

// Empty for a record that IsMarked rejects. A bad status and a deleted mark are joined by " and ".
std::string MarkText(const SectorRecordHeader& record) {
  std::string text;
  if (record.status != Header::kStatusNormal) text = StatusText(record.status);
  // A drive that read deleted data says so in both places; say it once.
  if (record.deleted == Header::kDeletedMark && record.status != Header::kStatusDeletedData) {
    // The std::string is needed because both operands would otherwise be char pointers, which
    // cannot be added.
    text += (text.empty() ? "" : " and ") + std::string("deleted data");
  } else if (record.deleted != 0 && record.deleted != Header::kDeletedMark) {
    // Reached for a deleted byte that is neither 0 nor the usual mark. It is shown whatever the
    // status says, since the status does not give its value.
    text += (text.empty() ? "" : " and ") + DeletedMarkText(record.deleted);
  }
  return text;
}

std::string DeletedMarkText(int deleted) {
  if (deleted == 0) return "not deleted (0x00)";
  if (deleted == Header::kDeletedMark) return Hex("deleted data (0x%02X)", deleted);
  return Hex("deleted mark 0x%02X", deleted);
}

std::string DensityText(int density) {
  if (density == Header::kDoubleDensity) return "double density (MFM)";
  if (density == Header::kSingleDensity) return "single density (FM)";
  return Hex("density 0x%02X", density);
}

int CountMarkedSectors(const FileRead& read) {
  return static_cast<int>(std::count_if(read.matched.begin(), read.matched.end(), IsMarked));
}

// Names the first marked sectors, up to kMarkedSectorsShown, and gives the rest as a number; empty
// when none is marked.
std::string DescribeMarkedSectors(const FileRead& read) {
  const int marked = CountMarkedSectors(read);
  if (marked == 0) return "";
  int shown = 0;
  std::string named;
  // Sector k and `matched[k]` describe the same sector, so `matched` must hold at least
  // `sectorsRead` records. The loop ends early once enough are named.
  for (int k = 0; k < read.sectorsRead && shown < kMarkedSectorsShown; ++k) {
    const SectorRecordHeader& record = read.matched[static_cast<std::size_t>(k)];
    if (!IsMarked(record)) continue;
    ++shown;
    named += (named.empty() ? "" : ", ") + SectorAddressText(read.Sector(k)) + " " +
             MarkText(record);
  }
  char head[96];
  std::snprintf(head, sizeof head, "%d of %d sectors %s marked in the image: ",
                marked, read.sectorsRead, marked == 1 ? "is" : "are");
  std::string text = head + named;
  // `marked` counts them all, so the remainder is right although the loop stopped early: with 5
  // marked and a limit of 3, it adds ", +2 more".
  if (marked > kMarkedSectorsShown) {
    text += ", +" + std::to_string(marked - kMarkedSectorsShown) + " more";
  }
  return text;
}
