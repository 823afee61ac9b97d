/*
 * Puts the faults and absences found in an N88 file system into words. N88FaultText builds one
 * sentence for a fault, looking its files up by directory entry. N88WhyNotWhole and
 * N88WhyNotPutBack search the fault list for the first fault that concerns a file and word it the
 * same way, so the order of that list decides which reason is given.
 */
#include "n88/fault_text.h"

#include <cstdio>

namespace {

// The result is cut at 95 characters, so names and lists of free length are joined on outside.
// Arguments the format does not use are ignored.
std::string Format(const char* format, int a, int b = 0, int c = 0) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// An entry with no file in the list, such as one ignored after the directory's end, is named by
// its number.
std::string FileName(const N88FileSystem& fs, int entry) {
  for (const N88File& file : fs.files) {
    if (file.entry == entry) return file.hostName;
  }
  return Format("entry %d", entry);
}

// Up to eight clusters, then how many more.
std::string ClusterList(const std::vector<int>& clusters) {
  // Ten differing clusters show as the first eight, then " and 2 more".
  constexpr std::size_t kShown = 8;
  std::string out;
  for (std::size_t i = 0; i < clusters.size() && i < kShown; ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(clusters[i]);
  }
  if (clusters.size() > kShown)
    out += Format(" and %d more", static_cast<int>(clusters.size() - kShown));
  return out;
}

// A step of the chain to `to`: from the entry's start byte or a cluster.
std::string Step(const N88Fault& fault, const std::string& to) {
  // A negative cluster marks the first step, taken from the directory entry and not from another
  // cluster.
  return fault.cluster < 0 ? "its start cluster is " + to
                           : Format("cluster %d leads to ", fault.cluster) + to;
}

}  // namespace

std::string N88SectorText(const N88Sector& at) {
  return Format("C %d H %d R %d", at.c, at.h, at.r);
}

std::string N88FaultText(const N88Fault& fault, const N88FileSystem& fs) {
  const std::string name = FileName(fs, fault.entry);
  switch (fault.kind) {
    case N88FaultKind::kFatCopiesDiffer:
      // Copies are counted from 0 in the fault and from 1 in the text.
      return Format("FAT copies %d and %d differ", fault.copyA + 1, fault.copyB + 1) +
             (fault.clusters.size() == 1 ? " at cluster " : " at clusters ") +
             ClusterList(fault.clusters) + " (copy 1 is used)";
    case N88FaultKind::kDirectorySector:
      // A held count of 0 covers both a sector with no record and a record with no data.
      return "directory sector " + N88SectorText(fault.sector) +
             (fault.held > 0 ? Format(" holds %d of 256 bytes", fault.held) : " is missing") +
             "; the directory is read up to it";
    case N88FaultKind::kEntryAfterEnd:
      // The fault carries its own name here, because an entry after the end is not among the files
      // FileName searches.
      return fault.hostName +
             Format(" (entry %d) stands after the directory's end and is ignored", fault.entry);
    case N88FaultKind::kStartIsLastCode:
      return name + Format(": its start cluster 0x%02X is a last code", fault.value);
    case N88FaultKind::kPastClusterCount:
      return name + ": " + Step(fault, Format("0x%02X", fault.value)) +
             Format(", past the %d clusters", fs.layout != nullptr ? fs.layout->clusters : 0);
    case N88FaultKind::kIntoFree:
      return name + ": " + Step(fault, Format("%d", fault.value)) + ", a free cluster";
    case N88FaultKind::kIntoReserved:
      return name + ": " + Step(fault, Format("%d", fault.value)) + ", a reserved cluster";
    case N88FaultKind::kLoop:
      return name + Format(": the chain loops: cluster %d leads back to cluster %d", fault.cluster,
                           fault.value);
    case N88FaultKind::kLastCodeTooLarge:
      // The sector count is the code's distance above kN88LastCode.
      return name +
             Format(": cluster %d's last code 0x%02X counts %d sectors", fault.cluster, fault.value,
                    fault.value - kN88LastCode) +
             Format(", more than its %d", fs.layout != nullptr ? fs.layout->clusterSectors : 0);
    case N88FaultKind::kSharedCluster:
      return name + " and " + FileName(fs, fault.otherEntry) +
             Format(" share cluster %d", fault.cluster);
    case N88FaultKind::kSectorMissing:
      return name + ": sector " + N88SectorText(fault.sector) + " is missing";
    case N88FaultKind::kSectorShort:
      return name + ": sector " + N88SectorText(fault.sector) +
             Format(" holds %d of 256 bytes", fault.held);
    case N88FaultKind::kSameHostName: {
      const std::string other = FileName(fs, fault.otherEntry);
      // Equal spellings would read "X and X", so the entry numbers tell the two files apart.
      if (other == name) {
        return Format("entries %d and %d", fault.entry, fault.otherEntry) +
               " have one host name, " + name;
      }
      return name + " and " + other + " are one file where case is not told apart";
    }
  }
  return "";
}

std::string N88WhyNotWhole(const N88FileSystem& fs, const N88File& file) {
  for (const N88Fault& fault : fs.faults) {
    // Two entries of one host name are both whole.
    if (fault.kind == N88FaultKind::kSameHostName) continue;
    // A shared cluster is recorded once, with the second file in otherEntry, yet leaves both files
    // not whole; hence both fields are compared.
    if (fault.entry == file.entry || fault.otherEntry == file.entry) return N88FaultText(fault, fs);
  }
  return "its chain is not whole";
}

// An empty result means nothing stands in the way. A file that is not whole is answered first; a
// whole one can still be held back by another entry with exactly its host name.
std::string N88WhyNotPutBack(const N88FileSystem& fs, const N88File& file) {
  if (!file.whole) return N88WhyNotWhole(fs, file);
  for (const N88Fault& fault : fs.faults) {
    if (fault.kind != N88FaultKind::kSameHostName ||
        (fault.entry != file.entry && fault.otherEntry != file.entry)) {
      continue;
    }
    // Names told apart by case alone are two files where the system tells them apart.
    if (FileName(fs, fault.entry) == FileName(fs, fault.otherEntry)) return N88FaultText(fault, fs);
  }
  return std::string();
}

// kNone is the one value that says the file system is there, so its text is the system's name and
// not a reason.
const char* N88AbsenceText(N88Absence absence) {
  switch (absence) {
    case N88Absence::kNone:
      return "N88-BASIC";
    case N88Absence::kMedia:
      return "not a media N88-BASIC is written on";
    case N88Absence::kGeometry:
      return "its system track is not N88-BASIC's";
    case N88Absence::kFatSector:
      return "no N88-BASIC FAT sectors";
    case N88Absence::kReservedCluster:
      return "its FAT does not mark N88-BASIC's reserved clusters";
  }
  return "";
}
