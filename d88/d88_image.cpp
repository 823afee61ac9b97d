// The image file, its directory of disks, and the selection of one disk.
// Sector access of the selected disk is in d88_sectors.cpp.

#include "d88/d88_image.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "d88/user_path.h"
#include "walk_index.h"
#include "whole_file.h"

namespace {

// Disk header fields, as offsets from the start of the header.
constexpr int kNameOffset = 0x00;
constexpr int kReservedOffset = 0x11;
constexpr int kWriteProtectOffset = 0x1A;
constexpr int kMediaTypeOffset = 0x1B;
constexpr int kDiskSizeOffset = 0x1C;

}  // namespace

D88Image::D88Image(std::int64_t memoryLimit)
    : memoryLimit(memoryLimit), walks(std::make_unique<WalkIndex>()) {}

D88Image::~D88Image() { Close(); }

void D88Image::Close() {
  bytes.Release();
  memoryData = nullptr;
  memorySize = 0;
  walks->Clear();
  open = false;
}

bool D88Image::Open(const char* path) {
  // A second Open must not leak or reuse the earlier image.
  Close();
  openError = 0;
  openFailedInRead = false;
  if (path == nullptr) {
    diskCount = 0;
    moreDisks = false;
    currentDisk = -1;
    mediaType = -1;
    writeProtect = -1;
    return true;
  }

  // A directory opens like a file on POSIX but fails every read, which would
  // pass for an empty image.
  std::error_code ec;
  if (std::filesystem::is_directory(UserPath(path), ec)) {
    openError = EISDIR;
    return false;
  }

  switch (ReadWholeFile(path, memoryLimit, &bytes, &openError)) {
    case WholeFile::kRead:
      break;
    case WholeFile::kTooLarge:
      // No D88 image comes near the limit (64 disks of the largest media
      // take well under 256 MiB), and a walk that re-read the file for every
      // record it passes would take hours on one crafted to be read so.
      openError = EFBIG;
      return false;
    case WholeFile::kCannotOpen:
      return false;
    case WholeFile::kCannotRead:
      openFailedInRead = true;
      return false;
  }
  open = true;
  memoryData = bytes.data();
  memorySize = bytes.size();
  BuildDirectory();
  return true;
}

void D88Image::OpenBytes(const unsigned char* data, std::int64_t size) {
  Close();
  openError = 0;
  openFailedInRead = false;
  open = true;
  memoryData = data;
  memorySize = data != nullptr && size > 0 ? size : 0;
  BuildDirectory();
}

void D88Image::BuildDirectory() {
  // Disks stand back to back: each header's size field leads to the next.
  std::int64_t offset = 0;
  diskCount = 0;
  moreDisks = false;
  unsigned char header[kHeaderSize];
  while (diskCount < kMaxDisks) {
    diskOffsets[diskCount] = static_cast<int>(offset);
    if (!ReadAt(offset, header, kHeaderSize)) return;
    offset += ReadLE32(header + kDiskSizeOffset);
    ++diskCount;
    // Offsets are 32-bit signed; a size that leads outside that range (or
    // before the file) cannot start another disk.
    if (offset < 0 || offset > std::numeric_limits<std::int32_t>::max()) return;
  }
  moreDisks = ReadAt(offset, header, kHeaderSize);
}

void D88Image::ClearSelection() {
  diskOffset = -1;
  currentDisk = -1;
  mediaType = -1;
  writeProtect = -1;
  diskSize = 0;
  std::memset(trackOffsets, 0, sizeof trackOffsets);
  std::memset(diskName, 0, sizeof diskName);
  std::memset(nameField, 0, sizeof nameField);
  std::memset(reservedField, 0, sizeof reservedField);
}

bool D88Image::SelectDisk(int index) {
  if (!HasFile()) return false;
  ClearSelection();
  if (index < 0 || index >= diskCount) return false;

  unsigned char header[kHeaderSize];
  if (!ReadAt(diskOffsets[index], header, kHeaderSize)) return false;

  diskOffset = diskOffsets[index];
  for (int t = 0; t < kMaxTracks; ++t) {
    trackOffsets[t] = ReadLE32(header + kTrackTableOffset + kTrackEntrySize * t);
  }
  mediaType = header[kMediaTypeOffset];
  writeProtect = header[kWriteProtectOffset];
  std::memcpy(nameField, header + kNameOffset, sizeof nameField);
  std::memcpy(reservedField, header + kReservedOffset, sizeof reservedField);
  diskSize = ReadLE32(header + kDiskSizeOffset);
  // The name is NUL-padded text; stop at its first NUL, keep 16 bytes at most.
  for (int i = 0; i < kNameLength && header[kNameOffset + i] != 0; ++i) {
    diskName[i] = static_cast<char>(header[kNameOffset + i]);
  }
  currentDisk = index;
  return true;
}

bool D88Image::ReadAt(std::int64_t offset, void* buffer, int length) {
  const std::int64_t size = memorySize;
  if (offset < 0 || offset > size || length > size - offset) return false;
  std::memcpy(buffer, memoryData + offset, static_cast<std::size_t>(length));
  return true;
}
