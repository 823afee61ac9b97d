#ifndef TESTS_CONVERT_HFE_DECODER_H_
#define TESTS_CONVERT_HFE_DECODER_H_

// An HFE (version 1) reader for the tests, written from the format's public
// description and the IBM track formats, not from the writer: the header,
// the track list, each track's 512-byte blocks split into its two sides, the
// cells read least significant bit first, and on each side the address marks
// (MFM: three A1 syncs with a missing clock; FM: marks with clock C7), the ID
// and data fields and their CRC-CCITT.

#include <cstdint>
#include <string>
#include <vector>

namespace d88test {

struct HfeHeader {
  std::string signature;
  int revision, tracks, sides, encoding, bitRate, rpm, interfaceMode, trackListBlock;
  int writeAllowed, singleStep;
};

struct HfeTrackEntry {
  int block;   // first 512-byte block
  int length;  // bytes of both sides
};

// What a controller finds on a side: an ID field, then the data field that
// follows it before the next ID, if any.
struct DecodedSector {
  bool fm = false;
  int c = 0, h = 0, r = 0, n = 0;
  bool idCrcGood = false;
  bool hasData = false;
  bool deleted = false;    // data mark F8 rather than FB
  bool dataCrcGood = false;
  std::vector<std::uint8_t> data;
  bool indexMarkBefore = false;  // an index mark precedes it on the side
};

struct DecodedHfe {
  HfeHeader header{};
  std::vector<HfeTrackEntry> trackList;
  // By HFE track, then side: the cells' bytes as stored, and the sectors.
  std::vector<std::vector<std::vector<std::uint8_t>>> cells;
  std::vector<std::vector<std::vector<DecodedSector>>> sectors;
  std::string problem;  // empty when the file reads
};

DecodedHfe DecodeHfe(const std::vector<std::uint8_t>& file);

}  // namespace d88test

#endif  // TESTS_CONVERT_HFE_DECODER_H_
