#ifndef PATCHFILE_PATCH_JSON_H_
#define PATCHFILE_PATCH_JSON_H_

// A patch as text: a JSON document of format 1, bytes as hex (see the FORMAT
// section of d88patch(1)).

#include <string>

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

#endif  // PATCHFILE_PATCH_JSON_H_
