#ifndef PATCHFILE_PATCH_JSON_H_
#define PATCHFILE_PATCH_JSON_H_

// A patch as text: a JSON document of format 1, bytes as hex (see the FORMAT
// section of d88patch(1)).

#include <string>
#include <vector>

#include "diskfiles/disk_files.h"
#include "patchfile/file_patch.h"

// The document, indented, ending in a newline.
std::string PatchText(const Patch& patch);

// Reads a document whose files are those of `known`. False, with the reason in `problem` (one line, no file
// name), when it is no JSON, of another format number, or anything in it is
// not as format 1 says: a file unknown or given twice, a size or offset out
// of range, a digest or run that is not hex, runs out of order, overlapping,
// or outside the file's size.
bool ReadPatchText(const std::string& text, const DiskFiles& known, Patch* patch,
                   std::string* problem);

// What a document says before its files are known: the file system they are
// of ("file_system", empty when it names none, as a table's patch) and the
// names its files give, in its order. False for a text that is no object of
// format 1, which ReadPatchText then says why.
struct PatchSource {
  std::string fileSystem;
  std::vector<std::string> names;
};
bool ReadPatchSource(const std::string& text, PatchSource* source);

#endif  // PATCHFILE_PATCH_JSON_H_
