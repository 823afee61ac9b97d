/*
 * Compares two file systems field by field, down to their files and faults. Order counts: the same
 * faults found in another order make them unequal.
 */
#include "n88/same_file_system.h"

#include <algorithm>

namespace {

// A field added to N88File has to be added here too, or a difference in it goes unseen.
bool SameFile(const N88File& a, const N88File& b) {
  return a.entry == b.entry && std::equal(a.name, a.name + sizeof a.name, b.name) &&
         a.hostName == b.hostName && a.attribute == b.attribute &&
         a.startCluster == b.startCluster && a.chain == b.chain &&
         a.lastSectors == b.lastSectors && a.sectors == b.sectors && a.whole == b.whole;
}

bool SameFault(const N88Fault& a, const N88Fault& b) {
  return a.kind == b.kind && a.entry == b.entry && a.otherEntry == b.otherEntry &&
         a.cluster == b.cluster && a.value == b.value && a.copyA == b.copyA &&
         a.copyB == b.copyB && a.clusters == b.clusters && a.sector == b.sector &&
         a.held == b.held && a.hostName == b.hostName;
}

}  // namespace

bool N88SameFileSystem(const N88FileSystem& a, const N88FileSystem& b) {
  // std::equal gets both ends of both lists, so lists of different lengths are unequal, not read
  // past the end.
  return a.absence == b.absence && a.layout == b.layout && a.fat == b.fat &&
         a.deletedEntries == b.deletedEntries &&
         std::equal(a.files.begin(), a.files.end(), b.files.begin(), b.files.end(), SameFile) &&
         std::equal(a.faults.begin(), a.faults.end(), b.faults.begin(), b.faults.end(), SameFault);
}
