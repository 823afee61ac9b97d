#include "n88/n88_disk_files.h"

#include <utility>

DiskFiles N88DiskFiles(const N88FileSystem& fs) {
  DiskFiles out;
  out.name = "disk with an N88-BASIC file system";
  if (fs.layout == nullptr) return out;
  out.layout = SectorLayout{1, fs.layout->geometry->sectors, N88Layout::kSizeCode};
  for (const N88File& file : fs.files) {
    DiskFile listed;
    listed.name = file.hostName;
    listed.size = static_cast<int>(file.Size());
    listed.layout = out.layout;
    for (const N88Sector& at : file.sectors) {
      // A run goes on within a track only: the read's step past a track's
      // last sector takes the other head, which a one-sided disk has not.
      if (!listed.runs.empty()) {
        SectorRun& run = listed.runs.back();
        if (run.start.track == at.track && run.start.r + run.count == at.r) {
          ++run.count;
          continue;
        }
      }
      listed.runs.push_back({SectorAddress{at.track, at.c, at.h, at.r}, 1});
    }
    out.files.push_back(std::move(listed));
  }
  return out;
}
