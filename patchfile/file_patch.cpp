/*
 * Makes a patch from two sets of files and tries a patch on the files a disk holds. MakePatch
 * compares the files pair by pair and keeps the differing runs with the digests of both sides.
 * MeetFiles digests the disk's files, writes the runs over a copy where the "before" digests
 * match, and digests the copies in a second round. Both gather pointers first and hash them in one
 * DigestsOf call, so digests find their file again by position alone.
 */
#include "patchfile/file_patch.h"

#include <algorithm>
#include <cstring>

#include "digest/digests.h"

int FilePatch::BytesChanged() const {
  int changed = 0;
  for (const ChangedRun& run : runs) changed += static_cast<int>(run.bytes.size());
  return changed;
}

std::vector<FileDigests> DigestsOf(const std::vector<const std::vector<unsigned char>*>& files) {
  std::vector<HashJob> jobs(files.size());
  std::vector<HashJob*> pending;
  for (std::size_t i = 0; i < files.size(); ++i) {
    jobs[i].runs.push_back({files[i]->data(), files[i]->size()});
    // `jobs` has its full size from the start, so these addresses hold until HashAll has filled in
    // the digests.
    pending.push_back(&jobs[i]);
  }
  HashAll(pending);
  std::vector<FileDigests> digests;
  for (const HashJob& job : jobs) digests.push_back({job.digests.crc32, job.digests.sha1});
  return digests;
}

std::vector<ChangedRun> ChangedRuns(const std::vector<unsigned char>& original,
                                    const std::vector<unsigned char>& edited) {
  std::vector<ChangedRun> runs;
  const std::size_t size = std::min(original.size(), edited.size());
  std::size_t at = 0;
  while (at < size) {
    if (original[at] == edited[at]) {
      ++at;
      continue;
    }
    // A single equal byte ends a run: 01 02 03 04 edited to 01 09 08 04 gives one run, at offset
    // 1, of 09 08.
    std::size_t end = at;
    while (end < size && original[end] != edited[end]) ++end;
    runs.push_back({static_cast<int>(at),
                    std::vector<unsigned char>(edited.begin() + at, edited.begin() + end)});
    at = end;
  }
  return runs;
}

std::vector<unsigned char> WithRuns(std::vector<unsigned char> bytes,
                                    const std::vector<ChangedRun>& runs) {
  for (const ChangedRun& run : runs) {
    // The length is tested first so that the subtraction below cannot wrap. In 10 bytes a run of 4
    // may start at 6 but not at 7.
    if (run.offset < 0 || run.bytes.size() > bytes.size() ||
        static_cast<std::size_t>(run.offset) > bytes.size() - run.bytes.size()) {
      continue;  // never within a patch that was read
    }
    if (!run.bytes.empty())
      std::memcpy(bytes.data() + run.offset, run.bytes.data(), run.bytes.size());
  }
  return bytes;
}

Patch MakePatch(const std::vector<FileRead>& original, const std::vector<FileRead>& edited) {
  Patch patch;
  std::vector<const std::vector<unsigned char>*> hashed;
  for (std::size_t i = 0; i < original.size() && i < edited.size(); ++i) {
    if (original[i].bytes == edited[i].bytes) continue;
    FilePatch file;
    file.row = original[i].row;
    file.size = original[i].length;
    file.runs = ChangedRuns(original[i].bytes, edited[i].bytes);
    patch.files.push_back(std::move(file));
    // Two entries per changed file, "before" then "after": the second file's digests come back at
    // 2 and 3.
    hashed.push_back(&original[i].bytes);
    hashed.push_back(&edited[i].bytes);
  }
  const std::vector<FileDigests> digests = DigestsOf(hashed);
  for (std::size_t i = 0; i < patch.files.size(); ++i) {
    patch.files[i].before = digests[2 * i];
    patch.files[i].after = digests[2 * i + 1];
  }
  return patch;
}

std::vector<FileApply> MeetFiles(const Patch& patch, const std::vector<FileRead>& cuts) {
  std::vector<FileApply> met;
  std::vector<const std::vector<unsigned char>*> hashed;
  for (const FilePatch& file : patch.files) {
    FileApply apply;
    apply.patch = &file;
    for (const FileRead& cut : cuts) {
      if (cut.row == file.row) apply.cut = &cut;
    }
    if (apply.cut == nullptr || apply.cut->stops()) {
      apply.fit = FileFit::kCutShort;
    } else if (apply.cut->length != file.size) {
      apply.fit = FileFit::kOtherSize;
    } else {
      // `fit` stays kFits for now, which marks the file as one whose digests are asked for.
      hashed.push_back(&apply.cut->bytes);
    }
    met.push_back(std::move(apply));
  }
  const std::vector<FileDigests> found = DigestsOf(hashed);
  std::size_t next = 0;
  std::vector<FileApply*> patched;
  hashed.clear();
  for (FileApply& apply : met) {
    // Files refused above were never hashed, so they must not use up a digest; skipping them keeps
    // `next` in step.
    if (apply.fit != FileFit::kFits) continue;
    apply.found = found[next++];
    if (apply.found == apply.patch->before) {
      apply.patched = WithRuns(apply.cut->bytes, apply.patch->runs);
      patched.push_back(&apply);
      // `met` no longer grows here, so pointers into its elements stay good through the second
      // hashing.
      hashed.push_back(&apply.patched);
    } else {
      apply.fit =
          apply.found == apply.patch->after ? FileFit::kAlreadyPatched : FileFit::kWrongBase;
    }
  }
  // The runs must give the file the "after" digests name, or the patch is
  // not the one it says it is.
  const std::vector<FileDigests> made = DigestsOf(hashed);
  for (std::size_t i = 0; i < patched.size(); ++i) {
    if (made[i] != patched[i]->patch->after) {
      patched[i]->fit = FileFit::kRunsDisagree;
      patched[i]->patched.clear();
    }
  }
  return met;
}
