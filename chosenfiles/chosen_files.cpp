#include "chosenfiles/chosen_files.h"

#include "d88/d88_image.h"
#include "diskfiles/disk_choice.h"
#include "diskfiles/recognise.h"
#include "n88/n88_disk_files.h"

const N88File* FilesOfDisk::EntryOf(const DiskFile& file) const {
  if (!OfFileSystem()) return nullptr;
  const auto index = static_cast<std::size_t>(&file - fsFiles.files.data());
  return index < fs.files.size() ? &fs.files[index] : nullptr;
}

void TakeFilesOfSelectedDisk(D88Image& image, const FileTable& table, FilesOfDisk* out) {
  out->recognised = RecogniseSelectedDisk(image, table);
  if (out->recognised != nullptr) {
    out->files = out->recognised;
    return;
  }
  out->fs = ReadN88FileSystem(image);
  if (!out->fs.Present()) return;
  out->fsFiles = N88DiskFiles(out->fs);
  out->files = &out->fsFiles;
}

namespace {

// Disk `index`'s file system into *chosen, when it holds one and no table's
// disk recognises it.
bool TakeFileSystem(D88Image& image, const FileTable& table, int index, ChosenFiles* chosen) {
  if (!image.SelectDisk(index)) return false;
  TakeFilesOfSelectedDisk(image, table, chosen);
  if (!chosen->OfFileSystem()) {
    chosen->files = nullptr;
    chosen->recognised = nullptr;
    return false;
  }
  chosen->disk = index;
  return true;
}

}  // namespace

void ChooseFiles(D88Image& image, const FileTable& table, int requested, ChosenFiles* chosen) {
  const DiskChoice choice = ChooseDisk(image, table, requested);
  if (choice.disk >= 0) {
    chosen->disk = choice.disk;
    chosen->files = choice.files;
    chosen->recognised = choice.files;
    return;
  }
  chosen->problem = choice.problem;
  if (requested >= 0) {
    if (TakeFileSystem(image, table, requested, chosen)) chosen->problem.clear();
    return;
  }
  // Several of the table's disks with files: one of them is chosen with
  // --disk, never a file system's disk beside them in their place.
  if (choice.found > 0) return;
  // Each disk's file system is read once: the first one found is kept as
  // read, the others only counted.
  int count = 0;
  int first = -1;
  for (int i = 0; i < image.GetDiskCount(); ++i) {
    if (count == 0) {
      if (TakeFileSystem(image, table, i, chosen)) {
        first = i;
        ++count;
      }
    } else if (image.SelectDisk(i) && RecogniseSelectedDisk(image, table) == nullptr &&
               ReadN88FileSystem(image).Present()) {
      ++count;
    }
  }
  if (count == 1) {
    chosen->problem.clear();
    image.SelectDisk(first);
  } else if (count > 1) {
    chosen->disk = -1;
    chosen->files = nullptr;
    chosen->problem = "several disks hold an N88-BASIC file system; give --disk N";
  }
}
