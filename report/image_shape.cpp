#include "report/image_shape.h"

#include <vector>

#include "gamedisk/recognition.h"
#include "report/text.h"

namespace {

constexpr std::int64_t kTrackTableStart = D88Image::kTrackTableOffset;
constexpr std::int64_t kTrackEntrySize = D88Image::kTrackEntrySize;
constexpr std::int64_t kRecordHeaderSize = D88Image::kRecordHeaderSize;

}  // namespace

std::string NotD88Note(D88Image& image, std::int64_t fileSize) {
  const std::string head = "the file does not look like a D88 image: ";
  if (image.GetDiskCount() == 0 || !image.SelectDisk(0)) {
    if (fileSize == 0) return head + "it is empty";
    return head + Format("its %lld bytes are fewer than a disk header's %d",
                         static_cast<long long>(fileSize), D88Image::kHeaderSize);
  }
  std::vector<std::string> why;
  const auto size = static_cast<std::uint32_t>(image.GetDiskSize());
  if (size < static_cast<std::uint32_t>(D88Image::kHeaderSize)) {
    why.push_back(Format("disk 0's size field, %u, is below a disk header's %d bytes", size,
                         D88Image::kHeaderSize));
  } else if (size > fileSize) {
    why.push_back(Format("disk 0's size field, %u, is more than the file's %lld bytes", size,
                         static_cast<long long>(fileSize)));
  }
  int listed = 0;
  int impossible = 0;
  bool afterATable = false;
  for (int track = 0; track < D88Image::kMaxTracks; ++track) {
    const std::int64_t offset = static_cast<std::uint32_t>(image.GetTrackOffset(track));
    if (offset == 0) continue;
    ++listed;
    // A track cannot start inside the table before the end of its own entry,
    // nor where no record header fits before the file ends.
    const std::int64_t ownEntryEnd = kTrackTableStart + kTrackEntrySize * (track + 1);
    if (offset < ownEntryEnd || offset > fileSize - kRecordHeaderSize) ++impossible;
    // Right after a table of its own entry or more: 688 bytes for all 164.
    if (offset >= ownEntryEnd && offset <= D88Image::kHeaderSize &&
        (offset - kTrackTableStart) % kTrackEntrySize == 0) {
      afterATable = true;
    }
  }
  if (impossible > 0) {
    const std::string tracks = impossible == listed
                                   ? Format("all %d tracks", listed)
                                   : Format("%d of the %d tracks", impossible, listed);
    why.push_back(tracks + " of its track table would start inside the header or past the "
                           "file's end");
  }
  if (why.empty() || afterATable) return std::string();
  // A file d88cut cuts from is a D88 image to its user, however odd its
  // header: a dump cut short, its tracks after a gap.
  if (!FindDiskAs(image).empty()) {
    image.SelectDisk(0);
    return std::string();
  }
  why.push_back(listed == 0 ? std::string("its track table lists no track")
                            : std::string("no track starts right after a track table"));
  std::string note = head;
  for (std::size_t i = 0; i < why.size(); ++i) {
    if (i > 0) note += i + 1 == why.size() ? ", and " : ", ";
    note += why[i];
  }
  return note;
}
