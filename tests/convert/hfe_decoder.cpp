/*
 * Turns an HFE image held in memory into its header values, track list, cell bytes and the sectors
 * a controller would find. DecodeHfe checks sizes, separates the two interleaved sides of a track
 * and passes each to DecodeSide, which moves cell by cell until an address mark matches and then
 * jumps past the field it has read. An ID field opens a sector and a following data field
 * completes it, so the scan carries the pending ID and the index mark along. A CRC mismatch is
 * recorded in the sector and does not end the scan.
 */
#include "tests/convert/hfe_decoder.h"

namespace d88test {
namespace {

// Low byte first; the caller makes sure that at + 1 is still inside b.
int LE16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

// Takes in one byte, top bit first, and returns the running value. Callers start from 0xFFFF and
// compare the result with the stored CRC as it is, with no final inversion.
std::uint16_t Crc(std::uint16_t crc, std::uint8_t byte) {
  crc = static_cast<std::uint16_t>(crc ^ (byte << 8));
  for (int i = 0; i < 8; ++i) {
    crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

// A side's flux cells in time order: the least significant bit of each byte
// first.
class Cells {
 public:
  // Only a reference is kept, so the vector must outlive this object.
  explicit Cells(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  std::size_t size() const { return bytes_.size() * 8; }
  int at(std::size_t i) const { return (bytes_[i / 8] >> (i % 8)) & 1; }
  // `count` cells from `from` as a number, the first the most significant.
  std::uint32_t Run(std::size_t from, int count) const {
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i) v = (v << 1) | static_cast<std::uint32_t>(at(from + i));
    return v;
  }
  // The MFM byte at `from`: each data bit the second cell of its pair.
  std::uint8_t MfmByte(std::size_t from) const {
    std::uint8_t v = 0;
    for (int i = 0; i < 8; ++i) v = static_cast<std::uint8_t>((v << 1) | at(from + 2 * i + 1));
    return v;
  }
  // The FM byte at `from`: cells twice as long, clock then data.
  std::uint8_t FmByte(std::size_t from) const {
    std::uint8_t v = 0;
    // A bit spans four cells, with the clock at offset 0 and the data at offset 2, so a whole byte
    // takes 32 cells.
    for (int i = 0; i < 8; ++i) v = static_cast<std::uint8_t>((v << 1) | at(from + 4 * i + 2));
    return v;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
};

// The 32 cells of an FM byte with its clock, each cell two long.
std::uint32_t FmPattern(std::uint8_t data, std::uint8_t clock) {
  std::uint32_t v = 0;
  for (int i = 7; i >= 0; --i) {
    // Each bit adds four cells: clock, 0, data, 0. Data FE with clock C7 gives 0xAA222AA8.
    v = (v << 4) | (((clock >> i) & 1u) << 3) | (((data >> i) & 1u) << 1);
  }
  return v;
}

// Read as data bits these are A1 and C2, but one clock cell is missing: ordinary MFM encodes A1 as
// 0x44A9.
constexpr std::uint32_t kMfmA1 = 0x4489;
constexpr std::uint32_t kMfmC2 = 0x5224;

std::vector<DecodedSector> DecodeSide(const std::vector<std::uint8_t>& bytes) {
  std::vector<DecodedSector> found;
  const Cells cells(bytes);
  // Ordinary FM bytes have all their clock bits set. The clocks dropped here tell a mark from a
  // data byte of the same value.
  const std::uint32_t fmId = FmPattern(0xFE, 0xC7);
  const std::uint32_t fmData = FmPattern(0xFB, 0xC7);
  const std::uint32_t fmDeleted = FmPattern(0xF8, 0xC7);
  const std::uint32_t fmIndex = FmPattern(0xFC, 0xD7);
  bool index = false;
  bool wantData = false;  // the last ID still waits for its data field
  std::size_t i = 0;
  const std::size_t end = cells.size();
  // Cells i to i + 31, kept as i moves on one cell at a time.
  std::uint32_t window = 0;
  // No scan position equals end, so the first pass is forced to read the window in full.
  std::size_t windowAt = end;
  // 64 cells are three MFM syncs and a mark, which keeps the reads ahead of i inside the side.
  while (i + 64 <= end) {
    if (windowAt != i) window = cells.Run(i, 32);
    windowAt = i;
    const std::uint32_t first16 = window >> 16;
    // MFM: three syncs, then the mark.
    if (first16 == kMfmC2 && cells.Run(i + 16, 16) == kMfmC2 &&
        cells.Run(i + 32, 16) == kMfmC2 && cells.MfmByte(i + 48) == 0xFC) {
      index = true;
      i += 64;
      continue;
    }
    if (first16 == kMfmA1 && cells.Run(i + 16, 16) == kMfmA1 &&
        cells.Run(i + 32, 16) == kMfmA1) {
      const std::uint8_t mark = cells.MfmByte(i + 48);
      std::size_t at = i + 64;
      std::uint16_t crc = 0xFFFF;
      // The MFM CRC covers the three syncs and the mark as well as the field; the FM one below
      // starts at the mark.
      for (int k = 0; k < 3; ++k) crc = Crc(crc, 0xA1);
      crc = Crc(crc, mark);
      // Four ID bytes and two CRC bytes, 16 cells each, must still fit.
      if (mark == 0xFE && at + 6 * 16 <= end) {
        DecodedSector s;
        std::uint8_t id[4];
        for (int k = 0; k < 4; ++k) crc = Crc(crc, id[k] = cells.MfmByte(at + 16 * k));
        const int stored = (cells.MfmByte(at + 64) << 8) | cells.MfmByte(at + 80);
        s.c = id[0], s.h = id[1], s.r = id[2], s.n = id[3];
        s.idCrcGood = stored == crc;
        s.indexMarkBefore = index;
        found.push_back(s);
        wantData = true;
        i = at + 96;
        continue;
      }
      // Only the first data field after an ID is taken. If another ID comes first, the earlier
      // sector keeps hasData false.
      if ((mark == 0xFB || mark == 0xF8) && wantData && !found.empty()) {
        DecodedSector& s = found.back();
        // Size code 1 gives 256 bytes. The mask limits the shift to 7, or 16384 bytes, whatever
        // the ID holds.
        const std::size_t length = std::size_t{128} << (s.n & 7);
        // A field running past the end is not attached; the scan then goes on by single cells.
        if (at + (length + 2) * 16 <= end) {
          for (std::size_t k = 0; k < length; ++k) {
            s.data.push_back(cells.MfmByte(at + 16 * k));
            crc = Crc(crc, s.data.back());
          }
          const int stored = (cells.MfmByte(at + 16 * length) << 8) | cells.MfmByte(at + 16 * length + 16);
          s.hasData = true;
          s.deleted = mark == 0xF8;
          s.dataCrcGood = stored == crc;
          wantData = false;
          i = at + 16 * (length + 2);
          continue;
        }
      }
    }
    // FM: a mark with its missing clocks.
    if (window == fmIndex) {
      index = true;
      i += 32;
      continue;
    }
    // The mark, four ID bytes and two CRC bytes make seven bytes of 32 cells.
    if (window == fmId && i + 32 * 7 <= end) {
      const std::size_t at = i + 32;
      std::uint16_t crc = Crc(0xFFFF, 0xFE);
      std::uint8_t id[4];
      for (int k = 0; k < 4; ++k) crc = Crc(crc, id[k] = cells.FmByte(at + 32 * k));
      const int stored = (cells.FmByte(at + 128) << 8) | cells.FmByte(at + 160);
      DecodedSector s;
      s.fm = true;
      s.c = id[0], s.h = id[1], s.r = id[2], s.n = id[3];
      s.idCrcGood = stored == crc;
      s.indexMarkBefore = index;
      found.push_back(s);
      wantData = true;
      i = at + 192;
      continue;
    }
    if ((window == fmData || window == fmDeleted) && wantData && !found.empty()) {
      DecodedSector& s = found.back();
      const std::size_t length = std::size_t{128} << (s.n & 7);
      const std::size_t at = i + 32;
      if (at + (length + 2) * 32 <= end) {
        std::uint16_t crc = Crc(0xFFFF, window == fmData ? 0xFB : 0xF8);
        for (std::size_t k = 0; k < length; ++k) {
          s.data.push_back(cells.FmByte(at + 32 * k));
          crc = Crc(crc, s.data.back());
        }
        const int stored = (cells.FmByte(at + 32 * length) << 8) | cells.FmByte(at + 32 * length + 32);
        s.hasData = true;
        s.deleted = window == fmDeleted;
        s.dataCrcGood = stored == crc;
        wantData = false;
        i = at + 32 * (length + 2);
        continue;
      }
    }
    // Nothing matched, so the window drops its oldest cell and takes in cell i + 32. windowAt must
    // move with i, or the next pass would read all 32 cells again.
    window = (window << 1) | static_cast<std::uint32_t>(cells.at(i + 32));
    windowAt = ++i;
  }
  return found;
}

}  // namespace

DecodedHfe DecodeHfe(const std::vector<std::uint8_t>& file) {
  DecodedHfe hfe;
  if (file.size() < 1024) {
    hfe.problem = "shorter than a header and a track list";
    return hfe;
  }
  HfeHeader& h = hfe.header;
  h.signature.assign(file.begin(), file.begin() + 8);
  h.revision = file[8];
  h.tracks = file[9];
  h.sides = file[10];
  h.encoding = file[11];
  h.bitRate = LE16(file, 12);
  h.rpm = LE16(file, 14);
  h.interfaceMode = file[16];
  h.trackListBlock = LE16(file, 18);
  h.writeAllowed = file[20];
  h.singleStep = file[21];
  for (int t = 0; t < h.tracks; ++t) {
    // With the list at block 1, the entry of track 3 starts at 512 + 12 = 524.
    const std::size_t at = static_cast<std::size_t>(h.trackListBlock) * 512 + 4 * t;
    if (at + 4 > file.size()) {
      hfe.problem = "track list past the end";
      return hfe;
    }
    hfe.trackList.push_back({LE16(file, at), LE16(file, at + 2)});
  }
  for (const HfeTrackEntry& entry : hfe.trackList) {
    const std::size_t base = static_cast<std::size_t>(entry.block) * 512;
    const std::size_t sideBytes = static_cast<std::size_t>(entry.length) / 2;
    // The last block must be present in full even if partly used: a length of 25000 is 12500 bytes
    // a side, which needs 49 blocks.
    if (base + ((sideBytes + 255) / 256) * 512 > file.size()) {
      hfe.problem = "track past the end";
      return hfe;
    }
    std::vector<std::vector<std::uint8_t>> sides(2);
    for (std::size_t k = 0; k < sideBytes; ++k) {
      for (int side = 0; side < 2; ++side) {
        // Each block holds 256 bytes of side 0, then 256 of side 1. Byte 300 of side 1 is at base
        // + 512 + 256 + 44.
        sides[side].push_back(file[base + (k / 256) * 512 + side * 256 + k % 256]);
      }
    }
    // Decoding has to come before the move below, which empties sides.
    hfe.sectors.push_back({DecodeSide(sides[0]), DecodeSide(sides[1])});
    hfe.cells.push_back(std::move(sides));
  }
  return hfe;
}

}  // namespace d88test
