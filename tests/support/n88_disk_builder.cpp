/*
 * Builds a formatted disk in memory and places files on it along cluster chains chosen by the
 * caller. File bytes go straight into the builder's disk, while the directory and the three FAT
 * copies stay in separate buffers until Build writes them into the system track of a copy. A test
 * can therefore edit those buffers after adding files and before Build. The shape chosen at
 * construction drives the geometry, and the FAT and the next directory slot are the state that
 * successive additions share.
 */
#include "tests/support/n88_disk_builder.h"

#include <algorithm>
#include <stdexcept>

namespace d88test {

namespace {

constexpr int kEntrySize = 16;
constexpr std::uint8_t kFree = 0xFF;
constexpr std::uint8_t kReserved = 0xFE;
// A last cluster's code is this plus its used sectors, at most 0xC0 + 26 = 0xDA. Cluster numbers
// end at 159 (0x9F) in the shapes below, so links, last codes and the two marks above do not
// overlap.
constexpr std::uint8_t kLastCode = 0xC0;

}  // namespace

// The shapes are function statics, so the reference a builder keeps stays valid for the whole run.
// The cluster count must equal cylinders x heads x sectors per track / sectors per cluster: 2D
// gives 40 x 2 x 16 / 8 = 160. The reserved list must include the clusters on the system track, as
// ClusterSectors numbers them.
const N88Shape& ShapeOf(N88Media media) {
  static const N88Shape k1D{"1D", 0x30, 35, 1, 16, 18, 0, 12, 13, 14, 8, 70, {36, 37}};
  static const N88Shape k2D{"2D", 0x00, 40, 2, 16, 18, 1, 12, 13, 14, 8, 160, {74, 75}};
  static const N88Shape k2DD{"2DD", 0x10, 80, 2, 16, 40, 0, 12, 13, 14, 16, 160, {80}};
  static const N88Shape k2HD{"2HD", 0x20, 77, 2, 26, 35, 0, 22, 23, 24, 26, 154, {0, 1, 70}};
  switch (media) {
    case N88Media::k1D:
      return k1D;
    case N88Media::k2D:
      return k2D;
    case N88Media::k2DD:
      return k2DD;
    case N88Media::k2HD:
      return k2HD;
  }
  throw std::invalid_argument("media");
}

const std::vector<N88Media>& AllN88Media() {
  static const std::vector<N88Media> kAll = {N88Media::k1D, N88Media::k2D, N88Media::k2DD,
                                             N88Media::k2HD};
  return kAll;
}

Bytes N88Name(const std::string& name, const std::string& extension) {
  // Too long a name is refused, not cut, so two test names cannot silently become the same entry.
  if (name.size() > 6 || extension.size() > 3) throw std::invalid_argument("name too long");
  Bytes out(9, 0x20);
  std::copy(name.begin(), name.end(), out.begin());
  std::copy(extension.begin(), extension.end(), out.begin() + 6);
  return out;
}

// The directory's size is read from shape_, which works because shape_ is declared, and so
// initialised, before it.
N88DiskBuilder::N88DiskBuilder(N88Media media, int seed)
    : shape_(ShapeOf(media)),
      fats_(3, Bytes(256, kFree)),
      directory_(static_cast<std::size_t>(shape_.directorySectors) * 256, kFree) {
  disk_.name = {'N', '8', '8'};
  disk_.mediaType = shape_.mediaType;
  for (int t = 0; t < shape_.cylinders * shape_.heads; ++t) {
    const int c = t / shape_.heads;
    const int h = t % shape_.heads;
    // The index counts two heads per cylinder even on one-sided media: 1D cylinder 18 is physical
    // track 18 but index 36, and the odd indexes stay unused.
    const int index = 2 * c + h;
    Track& track = disk_.tracks[index];
    for (int r = 1; r <= shape_.sectorsPerTrack; ++r) {
      SectorRecord s;
      s.c = static_cast<std::uint8_t>(c);
      s.h = static_cast<std::uint8_t>(h);
      s.r = static_cast<std::uint8_t>(r);
      s.n = 1;
      s.count = static_cast<std::uint16_t>(shape_.sectorsPerTrack);
      s.data = SectorPattern(seed, index, r, 256);
      track.records.push_back(s);
    }
  }
  // The mark goes into all three copies, which keeps them equal and keeps FreeClusters from
  // offering these clusters.
  for (Bytes& fat : fats_) {
    for (int k : shape_.reserved) fat[static_cast<std::size_t>(k)] = kReserved;
  }
}

int N88DiskBuilder::SystemTrack() const { return 2 * shape_.systemCylinder + shape_.systemHead; }

N88PlacedSector N88DiskBuilder::SectorOf(int physicalTrack, int r) const {
  const int c = physicalTrack / shape_.heads;
  const int h = physicalTrack % shape_.heads;
  return {2 * c + h, c, h, r, 1};
}

// Clusters are numbered along physical tracks, not table indexes. For 2D, cluster 75 with two
// clusters per track is physical track 37, first sector 1 x 8 + 1 = 9, so cylinder 18, head 1, R 9
// to 16.
std::vector<N88PlacedSector> N88DiskBuilder::ClusterSectors(int cluster) const {
  const int perTrack = shape_.sectorsPerTrack / shape_.clusterSectors;
  const int physical = cluster / perTrack;
  const int first = (cluster % perTrack) * shape_.clusterSectors + 1;
  std::vector<N88PlacedSector> out;
  for (int i = 0; i < shape_.clusterSectors; ++i) out.push_back(SectorOf(physical, first + i));
  return out;
}

std::vector<int> N88DiskBuilder::FreeClusters() const {
  std::vector<int> out;
  for (int k = 0; k < shape_.clusters; ++k) {
    if (fats_[0][static_cast<std::size_t>(k)] == kFree) out.push_back(k);
  }
  return out;
}

// The start is stored as given, without a check against the cluster count or the FAT, so an entry
// may point anywhere a byte can.
void N88DiskBuilder::WriteEntry(int entry, const Bytes& name, std::uint8_t attribute, int start) {
  if (name.size() != 9) throw std::invalid_argument("a name is 9 bytes");
  const std::size_t at = static_cast<std::size_t>(entry) * kEntrySize;
  if (at + kEntrySize > directory_.size()) throw std::runtime_error("directory full");
  std::copy(name.begin(), name.end(), directory_.begin() + static_cast<std::ptrdiff_t>(at));
  directory_[at + 9] = attribute;
  directory_[at + 10] = static_cast<std::uint8_t>(start);
  for (std::size_t i = 11; i < kEntrySize; ++i) directory_[at + i] = 0x00;
}

N88PlacedFile N88DiskBuilder::AddFile(const Bytes& name, std::uint8_t attribute,
                                      const Bytes& content, const std::vector<int>& chain) {
  if (chain.empty()) throw std::invalid_argument("a file takes a cluster at least");
  const std::size_t clusterBytes = static_cast<std::size_t>(shape_.clusterSectors) * 256;
  const std::size_t before = (chain.size() - 1) * clusterBytes;
  // Guards the subtraction below from wrapping and each chained cluster from going unused. With
  // 2048-byte clusters, a chain of two takes 2049 to 4096 bytes. A chain of one may also be empty.
  if (content.size() > before + clusterBytes || (chain.size() > 1 && content.size() <= before)) {
    throw std::invalid_argument("the content must end in the chain's last cluster");
  }
  N88PlacedFile placed;
  placed.name = name;
  placed.attribute = attribute;
  placed.entry = nextEntry_;
  placed.chain = chain;
  // Rounds up to whole sectors: 2049 bytes on two 2048-byte clusters leave 1, so the last code is
  // 0xC1. Empty content gives 0 and the code 0xC0.
  placed.lastSectors = static_cast<int>((content.size() - before + 255) / 256);
  const std::size_t sectors = (chain.size() - 1) * static_cast<std::size_t>(shape_.clusterSectors) +
                              static_cast<std::size_t>(placed.lastSectors);
  placed.bytes = content;
  placed.bytes.resize(sectors * 256, 0x00);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const int k = chain[i];
    const std::vector<N88PlacedSector> all = ClusterSectors(k);
    const int used = i + 1 < chain.size() ? shape_.clusterSectors : placed.lastSectors;
    // Sectors of the last cluster beyond the count are not listed or written; they keep their
    // seeded pattern.
    for (int s = 0; s < used; ++s) placed.sectors.push_back(all[static_cast<std::size_t>(s)]);
    const std::uint8_t code = i + 1 < chain.size()
                                  ? static_cast<std::uint8_t>(chain[i + 1])
                                  : static_cast<std::uint8_t>(kLastCode + placed.lastSectors);
    for (Bytes& fat : fats_) fat[static_cast<std::size_t>(k)] = code;
  }
  for (std::size_t s = 0; s < placed.sectors.size(); ++s) {
    const N88PlacedSector& at = placed.sectors[s];
    SectorRecord* record = FindRecord(disk_, at.track, at.r);
    std::copy(placed.bytes.begin() + static_cast<std::ptrdiff_t>(s * 256),
              placed.bytes.begin() + static_cast<std::ptrdiff_t>((s + 1) * 256),
              record->data.begin());
  }
  WriteEntry(nextEntry_++, name, attribute, chain.front());
  files_.push_back(std::move(placed));
  return files_.back();
}

N88PlacedFile N88DiskBuilder::AddAsciiFile(const Bytes& name, const std::string& text,
                                           const std::vector<int>& chain) {
  Bytes content(text.begin(), text.end());
  // The mark never needs another sector, since it is added only when the last one has room or the
  // text is empty: 255 characters become 256 bytes, and 256 stay 256.
  if (content.empty() || content.size() % 256 != 0) content.push_back(0x1A);
  AddFile(name, 0x00, content, chain);
  // Set on the stored record, so that Files() and the returned copy both carry the text.
  files_.back().text.assign(text.begin(), text.end());
  return files_.back();
}

void N88DiskBuilder::AddDeletedEntry(const Bytes& name, int startCluster) {
  Bytes deleted = name;
  deleted[0] = 0x00;
  // The slot is used up but the FAT is untouched, so a later file may take the start cluster.
  WriteEntry(nextEntry_++, deleted, 0x00, startCluster);
}

namespace {

// Bytes a name may hold: letters and digits, half-width katakana, 0x5C, a
// blank and a dot inside, and bytes a host name must escape.
const Bytes& NamePool() {
  static const Bytes kPool = [] {
    Bytes pool;
    for (int b = 'A'; b <= 'Z'; ++b) pool.push_back(static_cast<std::uint8_t>(b));
    for (int b = '0'; b <= '9'; ++b) pool.push_back(static_cast<std::uint8_t>(b));
    for (int b = 0xA1; b <= 0xDF; b += 7) pool.push_back(static_cast<std::uint8_t>(b));
    for (std::uint8_t b : {0x5C, 0x20, 0x2E, 0x2F, 0x3A, 0x2A, 0x3F, 0x22, 0x3C, 0x3E, 0x7C, 0x25,
                           0x01, 0x1F, 0x7F, 0x80, 0xA0, 0xE0, 0xFE}) {
      pool.push_back(b);
    }
    return pool;
  }();
  return kPool;
}

}  // namespace

void N88DiskBuilder::AddRandomFiles(std::mt19937& random, int count) {
  const Bytes& pool = NamePool();
  auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const int clusterBytes = shape_.clusterSectors * 256;
  for (int i = 0; i < count; ++i) {
    // Read anew on each round, because the file just added has taken clusters.
    std::vector<int> free = FreeClusters();
    const int maxClusters = std::min<int>(static_cast<int>(free.size()), 6);
    if (maxClusters == 0) return;
    // Leaves room for two entries, the possible deleted one and the file, so WriteEntry cannot run
    // out midway.
    if ((nextEntry_ + 2) * kEntrySize > static_cast<int>(directory_.size())) return;
    if (pick(0, 3) == 0) AddDeletedEntry(N88Name("OLD", "BAS"), free[0]);

    // A unique pair of bytes keeps every name apart; the rest is drawn.
    Bytes name(9, 0x20);
    name[0] = static_cast<std::uint8_t>('A' + i % 26);
    name[1] = static_cast<std::uint8_t>('A' + (i / 26) % 26);
    const auto drawn = [&] {
      return pool[static_cast<std::size_t>(pick(0, static_cast<int>(pool.size()) - 1))];
    };
    const int nameLength = pick(2, 6);
    for (int b = 2; b < nameLength; ++b) name[static_cast<std::size_t>(b)] = drawn();
    const int extensionLength = pick(0, 3);
    for (int b = 0; b < extensionLength; ++b) name[static_cast<std::size_t>(6 + b)] = drawn();

    std::shuffle(free.begin(), free.end(), random);
    const int clusters = pick(1, maxClusters);
    std::vector<int> chain(free.begin(), free.begin() + clusters);
    const int before = (clusters - 1) * clusterBytes;
    // Some files fill their last sector exactly.
    int size = pick(before + 1, before + clusterBytes);
    if (pick(0, 3) == 0) size = before + 256 * pick(1, shape_.clusterSectors);

    const int kind = pick(0, 2);
    if (kind == 0) {
      std::string text;
      while (static_cast<int>(text.size()) < size) {
        text.push_back(static_cast<char>(pick(0, 15) == 0 ? '\r' : pick(0x20, 0x7E)));
      }
      AddAsciiFile(name, text, chain);
    } else {
      Bytes content(static_cast<std::size_t>(size));
      for (std::uint8_t& b : content) b = static_cast<std::uint8_t>(pick(0, 255));
      std::uint8_t attribute = kind == 1 ? 0x80 : 0x01;
      if (pick(0, 2) == 0) attribute |= 0x20;
      if (pick(0, 2) == 0) attribute |= 0x10;
      if (pick(0, 3) == 0) attribute |= 0x40;
      AddFile(name, attribute, content, chain);
    }
  }
}

Disk N88DiskBuilder::Build(bool shuffle, unsigned shuffleSeed) const {
  // Works on a copy, so Build can be called again after further files or edits.
  Disk disk = disk_;
  const int system = SystemTrack();
  for (int r = 1; r <= shape_.directorySectors; ++r) {
    Bytes& data = FindRecord(disk, system, r)->data;
    std::copy(directory_.begin() + (r - 1) * 256, directory_.begin() + r * 256, data.begin());
  }
  for (int copy = 0; copy < 3; ++copy) {
    FindRecord(disk, system, shape_.firstFatSector + copy)->data =
        fats_[static_cast<std::size_t>(copy)];
  }
  if (shuffle) {
    std::mt19937 random(shuffleSeed);
    // Only the order within a track changes; each record keeps its ID, so sectors must be found by
    // R, not by position.
    for (auto& [index, track] : disk.tracks) {
      std::shuffle(track.records.begin(), track.records.end(), random);
    }
  }
  return disk;
}

}  // namespace d88test
