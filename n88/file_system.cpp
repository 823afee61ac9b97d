/*
 * Reads the N88 file system of the selected disk into one N88FileSystem. The media, the system
 * track, the FAT sectors and the reserved clusters are tested in turn, and the first that does not
 * fit ends the reading with an absence. After that, damage no longer ends it but is gathered as
 * faults: the directory gives the files, the FAT gives each file its chain, and the chain gives
 * its sectors. Shared clusters and equal host names are looked for last, since they need the
 * complete list of files.
 */
#include "n88/file_system.h"

#include <map>
#include <set>
#include <utility>

#include "d88/track_view.h"
#include "n88/host_name.h"

namespace {

// Reads the sector at `at` into `buffer`; *held is the bytes the disk holds
// for it, -1 when no record carries its ID.
bool ReadWholeSector(D88Image& image, const N88Sector& at, unsigned char* buffer, int* held) {
  // Preset so that a read that finds no record can be told from a record that holds no bytes; both
  // return 0.
  SectorRecordHeader matched{};
  matched.dataOffset = -1;
  *held =
      image.ReadSector(at.track, at.c, at.h, at.r, at.n, buffer, N88Layout::kSectorBytes, &matched);
  if (matched.dataOffset < 0 && *held == 0) *held = -1;
  return *held == N88Layout::kSectorBytes;
}

// The system track holds the media's sectors only: size code 1, R within
// the track's sectors.
bool SystemTrackFits(const D88Image& image, const N88Layout& layout) {
  // Sector 1 is asked for only to learn the system track's number.
  const N88Sector first = layout.SystemSector(1);
  const TrackView view = ViewTrack(image, first.track);
  if (view.records.empty()) return false;
  for (const TrackRecord& record : view.records) {
    // One record that does not fit is enough to refuse the whole track.
    if (record.header.n != N88Layout::kSizeCode || record.header.r < 1 ||
        record.header.r > layout.geometry->sectors) {
      return false;
    }
  }
  return true;
}

// Fields not set here or by the caller keep their defaults; an entry of -1 belongs to the disk and
// not to a file.
N88Fault FaultOf(N88FaultKind kind, int entry) {
  N88Fault fault{};
  fault.kind = kind;
  fault.entry = entry;
  return fault;
}

// Compares every pair of copies and adds one fault for each pair that differs, listing all its
// differing clusters. Bytes past the cluster count are not compared.
void CompareCopies(const unsigned char copies[][N88Layout::kSectorBytes], int clusters,
                   std::vector<N88Fault>* faults) {
  for (int a = 0; a < N88Layout::kFatCopies; ++a) {
    for (int b = a + 1; b < N88Layout::kFatCopies; ++b) {
      N88Fault fault = FaultOf(N88FaultKind::kFatCopiesDiffer, -1);
      fault.copyA = a;
      fault.copyB = b;
      for (int k = 0; k < clusters; ++k) {
        if (copies[a][k] != copies[b][k]) fault.clusters.push_back(k);
      }
      if (!fault.clusters.empty()) faults->push_back(std::move(fault));
    }
  }
}

// Follows the file's chain in the FAT used; true when it ends on a last code
// within its cluster, false with the fault that stops it.
bool FollowChain(const N88Layout& layout, const std::vector<unsigned char>& fat, N88File* file,
                 std::vector<N88Fault>* faults) {
  // One fault is kept up to date along the walk and added only if the chain breaks. The clusters
  // passed until then stay in file->chain.
  N88Fault fault = FaultOf(N88FaultKind::kPastClusterCount, file->entry);
  const int start = file->startCluster;
  // Tested ahead of the walk so that a last code in the start byte gets its own fault and is not
  // taken for a cluster number.
  if (start >= kN88LastCode && start < kN88Reserved) {
    fault.kind = N88FaultKind::kStartIsLastCode;
    fault.value = start;
    faults->push_back(fault);
    return false;
  }
  // Each cluster can be passed once only, which bounds the walk even when the FAT leads in a
  // circle.
  std::vector<bool> passed(static_cast<std::size_t>(layout.clusters), false);
  int from = -1;
  for (int k = start;;) {
    // The step being tried: from is -1 for the start byte, which the fault's text words as the
    // start cluster.
    fault.cluster = from;
    fault.value = k;
    // Must come before k indexes passed and fat, which both hold just the layout's clusters.
    if (k >= layout.clusters) {
      fault.kind = N88FaultKind::kPastClusterCount;
      break;
    }
    if (passed[static_cast<std::size_t>(k)]) {
      fault.kind = N88FaultKind::kLoop;
      break;
    }
    const int code = fat[static_cast<std::size_t>(k)];
    if (code == kN88Free || code == kN88Reserved) {
      fault.kind = code == kN88Free ? N88FaultKind::kIntoFree : N88FaultKind::kIntoReserved;
      break;
    }
    passed[static_cast<std::size_t>(k)] = true;
    // Added before its code is judged, so a cluster whose last code is too large still belongs to
    // the chain.
    file->chain.push_back(k);
    if (code >= kN88LastCode) {
      // A count of 0 is accepted, and so is a full cluster. If the start is 5, fat[5] is 6 and
      // fat[6] is kN88LastCode + 3, the chain is 5, 6 and lastSectors is 3.
      const int sectors = code - kN88LastCode;
      if (sectors > layout.clusterSectors) {
        fault.kind = N88FaultKind::kLastCodeTooLarge;
        fault.cluster = k;
        fault.value = code;
        break;
      }
      file->lastSectors = sectors;
      return true;
    }
    from = k;
    k = code;
  }
  faults->push_back(fault);
  return false;
}

// The file's sectors along its chain; false when one is missing or short.
bool PlaceSectors(D88Image& image, const N88Layout& layout, bool chainWhole, N88File* file,
                  std::vector<N88Fault>* faults) {
  // The walk goes on past a bad sector, so every one gets its fault and file->sectors keeps the
  // place of each.
  bool allThere = true;
  file->sectors.reserve(file->chain.size() * static_cast<std::size_t>(layout.clusterSectors));
  for (std::size_t i = 0; i < file->chain.size(); ++i) {
    std::vector<N88Sector> sectors = layout.ClusterSectors(file->chain[i]);
    // Only a chain that ended properly has a valid lastSectors; a broken one takes all the sectors
    // of each cluster it reached.
    if (chainWhole && i + 1 == file->chain.size()) {
      sectors.resize(static_cast<std::size_t>(file->lastSectors));
    }
    for (const N88Sector& at : sectors) {
      file->sectors.push_back(at);
      // The bytes are read only to learn whether the sector is there in full, then dropped.
      unsigned char buffer[N88Layout::kSectorBytes];
      int held = 0;
      if (ReadWholeSector(image, at, buffer, &held)) continue;
      N88Fault fault = FaultOf(held < 0 ? N88FaultKind::kSectorMissing : N88FaultKind::kSectorShort,
                               file->entry);
      fault.cluster = file->chain[i];
      fault.sector = at;
      fault.held = held < 0 ? 0 : held;
      faults->push_back(fault);
      allThere = false;
    }
  }
  return allThere;
}

// Chains hold clusters below the cluster count only.
void FindSharedClusters(int clusters, std::vector<N88File>* files, std::vector<N88Fault>* faults) {
  // The largest size_t, which no index into the files can reach.
  constexpr std::size_t kNoFile = static_cast<std::size_t>(-1);
  std::vector<std::size_t> owner(static_cast<std::size_t>(clusters), kNoFile);  // by cluster
  std::set<std::pair<std::size_t, std::size_t>> said;  // pairs of files
  for (std::size_t i = 0; i < files->size(); ++i) {
    for (int k : (*files)[i].chain) {
      std::size_t& held = owner[static_cast<std::size_t>(k)];
      // The first file to reach a cluster stays its owner. If files 0, 1 and 2 all hold it, the
      // pairs recorded are 0 with 1 and 0 with 2, not 1 with 2.
      if (held == kNoFile) held = i;
      if (held == i) continue;
      const std::size_t first = held;
      (*files)[first].whole = false;
      (*files)[i].whole = false;
      // Two files are reported once, at the first cluster they share, however many follow.
      if (!said.emplace(first, i).second) continue;
      N88Fault fault = FaultOf(N88FaultKind::kSharedCluster, (*files)[first].entry);
      fault.otherEntry = (*files)[i].entry;
      fault.cluster = k;
      faults->push_back(fault);
    }
  }
}

void FindSameHostNames(const std::vector<N88File>& files, std::vector<N88Fault>* faults) {
  std::map<std::string, int> seen;
  for (const N88File& file : files) {
    // emplace leaves an existing key alone, so later entries of the same name are all paired with
    // the first.
    const auto found = seen.emplace(N88HostNameKey(file.hostName), file.entry);
    if (found.second) continue;
    N88Fault fault = FaultOf(N88FaultKind::kSameHostName, found.first->second);
    fault.otherEntry = file.entry;
    faults->push_back(fault);
  }
}

}  // namespace

N88FileSystem ReadN88FileSystem(D88Image& image) {
  N88FileSystem fs;
  fs.layout = N88LayoutOfMedia(image.GetMediaType());
  if (fs.layout == nullptr || fs.layout->geometry == nullptr) {
    // A layout without geometry is dropped too, since SystemTrackFits reads through that pointer;
    // callers then see a null layout for either case.
    fs.layout = nullptr;
    fs.absence = N88Absence::kMedia;
    return fs;
  }
  const N88Layout& layout = *fs.layout;
  if (!SystemTrackFits(image, layout)) {
    fs.absence = N88Absence::kGeometry;
    return fs;
  }
  unsigned char copies[N88Layout::kFatCopies][N88Layout::kSectorBytes];
  // Every copy must read in full, though the chains are followed in the first alone.
  for (int copy = 0; copy < N88Layout::kFatCopies; ++copy) {
    int held = 0;
    if (!ReadWholeSector(image, layout.SystemSector(layout.firstFatSector + copy), copies[copy],
                         &held)) {
      fs.absence = N88Absence::kFatSector;
      return fs;
    }
  }
  for (int i = 0; i < layout.reservedCount; ++i) {
    if (copies[0][layout.reserved[i]] != kN88Reserved) {
      fs.absence = N88Absence::kReservedCluster;
      return fs;
    }
  }
  fs.absence = N88Absence::kNone;
  // Cut to the cluster count, the bound FollowChain checks before it indexes.
  fs.fat.assign(copies[0], copies[0] + layout.clusters);
  CompareCopies(copies, layout.clusters, &fs.faults);

  // The directory up to its never-used entry; entries after it are said.
  bool ended = false;
  constexpr int kPerSector = N88Layout::kSectorBytes / N88Layout::kEntryBytes;
  for (int r = 1; r <= layout.directorySectors; ++r) {
    unsigned char sector[N88Layout::kSectorBytes];
    int held = 0;
    if (!ReadWholeSector(image, layout.SystemSector(r), sector, &held)) {
      // Once the end has been seen, an unreadable sector costs no files and is not reported.
      // Before it, the reading stops with a fault and keeps the files found so far.
      if (ended) break;
      N88Fault fault = FaultOf(N88FaultKind::kDirectorySector, -1);
      fault.sector = layout.SystemSector(r);
      fault.held = held < 0 ? 0 : held;
      fs.faults.push_back(fault);
      break;
    }
    for (int i = 0; i < kPerSector; ++i) {
      const unsigned char* entry = sector + i * N88Layout::kEntryBytes;
      // Entries are numbered across sectors from 0: the first of sector 2 has the index
      // kPerSector.
      const int index = (r - 1) * kPerSector + i;
      if (entry[0] == kN88NeverUsed) {
        ended = true;
        continue;
      }
      if (ended) {
        // Deleted entries after the end are neither reported nor counted in deletedEntries.
        if (entry[0] != kN88Deleted) {
          N88Fault fault = FaultOf(N88FaultKind::kEntryAfterEnd, index);
          fault.hostName = N88HostName(entry);
          fs.faults.push_back(fault);
        }
        continue;
      }
      if (entry[0] == kN88Deleted) {
        ++fs.deletedEntries;
        continue;
      }
      N88File file;
      file.entry = index;
      for (int b = 0; b < kN88EntryNameBytes; ++b) file.name[b] = entry[b];
      file.hostName = N88HostName(file.name);
      file.attribute = entry[9];
      file.startCluster = entry[10];
      fs.files.push_back(std::move(file));
    }
  }

  // This loop must run before FindSharedClusters, which needs every chain and clears whole flags
  // that the assignment below would otherwise set again.
  for (N88File& file : fs.files) {
    const bool chainWhole = FollowChain(layout, fs.fat, &file, &fs.faults);
    const bool sectorsThere = PlaceSectors(image, layout, chainWhole, &file, &fs.faults);
    file.whole = chainWhole && sectorsThere;
  }
  FindSharedClusters(layout.clusters, &fs.files, &fs.faults);
  FindSameHostNames(fs.files, &fs.faults);
  return fs;
}
