/*
 * Routes a put of edited files by where the disk's files came from. A table's disk goes to
 * PutFiles alone; a disk's own file system goes with an N88PutCheck, which judges files and the
 * new image against the file system as it was read before.
 */
#include "chosenfiles/put_files_of_disk.h"

#include <string>

#include "d88/d88_image.h"
#include "n88/fault_text.h"
#include "n88/same_file_system.h"

namespace {

// The put's check of an N88-BASIC disk, by the file system as it was read.
class N88PutCheck final : public FileSystemCheck {
 public:
  explicit N88PutCheck(const FilesOfDisk& files) : files_(files) {}

  std::string WhyNotPutBack(const DiskFile& file) const override {
    const N88File* entry = files_.EntryOf(file);
    // A file without an entry gets an empty text, so no fault is named for it.
    return entry != nullptr ? N88WhyNotPutBack(files_.fs, *entry) : std::string();
  }

  bool Holds(D88Image& image) const override {
    return N88SameFileSystem(ReadN88FileSystem(image), files_.fs);
  }

 private:
  // Borrowed, not copied: the FilesOfDisk must outlive the check, which here lasts for one
  // PutFiles call.
  const FilesOfDisk& files_;
};

}  // namespace

PutResult PutFilesOfDisk(D88Image& image, int disk, const FilesOfDisk& files,
                         const std::vector<GivenFile>& given, ImageBytes* result) {
  // files.files must not be null: OfFileSystem is false for null too, and the pointer is
  // dereferenced here.
  if (!files.OfFileSystem()) return PutFiles(image, disk, *files.files, given, result);
  const N88PutCheck check(files);
  return PutFiles(image, disk, *files.files, given, result, &check);
}
