#include "mfm_track.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The marks and gaps of the two track formats.
constexpr std::uint8_t kIndexMark = 0xFC;
constexpr std::uint8_t kIdMark = 0xFE;
constexpr std::uint8_t kDataMark = 0xFB;
constexpr std::uint8_t kDeletedDataMark = 0xF8;
constexpr std::uint8_t kSyncByte = 0xA1;  // MFM, written with a clock missing
// MFM cells in time order of A1 and C2 with the clock missing that makes
// them syncs no data can hold.
constexpr std::uint16_t kMfmSyncA1 = 0x4489;
constexpr std::uint16_t kMfmSyncC2 = 0x5224;
// FM clock patterns of the marks: D7 for the index mark, C7 for the others.
constexpr std::uint8_t kFmIndexClock = 0xD7;
constexpr std::uint8_t kFmMarkClock = 0xC7;

struct Gaps {
  std::uint8_t filler;
  int gap4a, sync, gap1, gap2, gap3;
};
constexpr Gaps kMfmGaps = {0x4E, 80, 12, 50, 22, 54};
constexpr Gaps kFmGaps = {0xFF, 40, 6, 26, 11, 27};
// The narrowest gap 3 a track is squeezed to, in MFM bytes (half as many FM
// bytes): enough for a controller to find the next ID after a data field.
constexpr int kMinGap3 = 8;

// Bytes of cells per byte written: 16 cells, each twice as long in FM.
constexpr int kMfmCost = 2;
constexpr int kFmCost = 4;

std::uint8_t Reversed(std::uint8_t b) {
  std::uint8_t r = 0;
  for (int i = 0; i < 8; ++i) r = static_cast<std::uint8_t>(r | (((b >> i) & 1) << (7 - i)));
  return r;
}

// 16 cells in time order (first in the top bit) as two bytes of HFE.
std::uint16_t PackedCells(std::uint16_t cells) {
  return static_cast<std::uint16_t>(Reversed(static_cast<std::uint8_t>(cells >> 8)) |
                                    (Reversed(static_cast<std::uint8_t>(cells)) << 8));
}

std::uint16_t MfmCells(std::uint8_t byte, int previousBit) {
  std::uint16_t cells = 0;
  for (int i = 7; i >= 0; --i) {
    const int bit = (byte >> i) & 1;
    const int clock = (previousBit | bit) ? 0 : 1;
    cells = static_cast<std::uint16_t>((cells << 2) | (clock << 1) | bit);
    previousBit = bit;
  }
  return cells;
}

// FM: 8 clock and 8 data cells interleaved, each cell two of the MFM rate
// (a flux change then none).
std::uint32_t FmCells(std::uint8_t byte, std::uint8_t clock) {
  std::uint32_t cells = 0;
  for (int i = 7; i >= 0; --i) {
    cells = (cells << 4) | (((clock >> i) & 1u) << 3) | (((byte >> i) & 1u) << 1);
  }
  return cells;
}

struct Tables {
  std::array<std::array<std::uint16_t, 256>, 2> mfm;  // by previous data bit, byte
  std::array<std::uint32_t, 256> fm;                  // with the clock all ones
  std::array<std::uint16_t, 256> crc;
  Tables() {
    for (int b = 0; b < 256; ++b) {
      for (int previous = 0; previous < 2; ++previous) {
        mfm[previous][b] = PackedCells(MfmCells(static_cast<std::uint8_t>(b), previous));
      }
      const std::uint32_t cells = FmCells(static_cast<std::uint8_t>(b), 0xFF);
      fm[b] = PackedCells(static_cast<std::uint16_t>(cells >> 16)) |
              (std::uint32_t{PackedCells(static_cast<std::uint16_t>(cells))} << 16);
      std::uint16_t c = static_cast<std::uint16_t>(b << 8);
      for (int i = 0; i < 8; ++i) {
        c = static_cast<std::uint16_t>((c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1);
      }
      crc[b] = c;
    }
  }
};

const Tables& TheTables() {
  static const Tables tables;
  return tables;
}

class CellWriter {
 public:
  CellWriter(unsigned char* out, const Tables& tables) : out_(out), t_(tables) {}

  void Mfm(std::uint8_t byte) {
    Put16(t_.mfm[previous_][byte]);
    previous_ = byte & 1;
  }
  void MfmRun(std::uint8_t byte, int count) {
    for (int i = 0; i < count; ++i) Mfm(byte);
  }
  void MfmBytes(const unsigned char* data, int size) {
    for (int i = 0; i < size; ++i) Mfm(data[i]);
  }
  void MfmSync(std::uint16_t cells, int lastBit) {
    Put16(PackedCells(cells));
    previous_ = lastBit;
  }
  void Fm(std::uint8_t byte) {
    Put32(t_.fm[byte]);
    previous_ = byte & 1;
  }
  void FmMark(std::uint8_t byte, std::uint8_t clock) {
    const std::uint32_t cells = FmCells(byte, clock);
    Put32(PackedCells(static_cast<std::uint16_t>(cells >> 16)) |
          (std::uint32_t{PackedCells(static_cast<std::uint16_t>(cells))} << 16));
    previous_ = byte & 1;
  }
  void FmRun(std::uint8_t byte, int count) {
    for (int i = 0; i < count; ++i) Fm(byte);
  }
  void FmBytes(const unsigned char* data, int size) {
    for (int i = 0; i < size; ++i) Fm(data[i]);
  }
  std::size_t written() const { return at_; }

 private:
  void Put16(std::uint16_t v) {
    out_[at_++] = static_cast<unsigned char>(v);
    out_[at_++] = static_cast<unsigned char>(v >> 8);
  }
  void Put32(std::uint32_t v) {
    Put16(static_cast<std::uint16_t>(v));
    Put16(static_cast<std::uint16_t>(v >> 16));
  }

  unsigned char* out_;
  const Tables& t_;
  std::size_t at_ = 0;
  int previous_ = 0;
};

bool IsFm(const SectorRecordHeader& h) { return h.density == SectorRecordHeader::kSingleDensity; }

// What a record's status and deleted byte ask of its fields.
struct RecordForm {
  bool idCrcWrong = false;
  bool dataCrcWrong = false;
  bool dataField = true;
  std::uint8_t dataMark = kDataMark;
  bool kept = true;  // false: a mark with no form here, written as read cleanly
};

RecordForm FormOf(const SectorRecordHeader& h) {
  RecordForm form;
  switch (h.status) {
    case SectorRecordHeader::kStatusNormal:
      break;
    case SectorRecordHeader::kStatusDeletedData:
      form.dataMark = kDeletedDataMark;
      break;
    case SectorRecordHeader::kStatusIdCrcError:
      form.idCrcWrong = true;
      break;
    case SectorRecordHeader::kStatusDataCrcError:
      form.dataCrcWrong = true;
      break;
    case SectorRecordHeader::kStatusNoDataMark:
      form.dataField = false;
      break;
    default:
      form.kept = false;
  }
  if (h.deleted == SectorRecordHeader::kDeletedMark) {
    form.dataMark = kDeletedDataMark;
  } else if (h.deleted != 0) {
    form.kept = false;
  }
  return form;
}

// Bytes of cells the record takes with a gap 3 of `gap3` MFM bytes.
std::int64_t RecordCost(const TrackRecord& record, int gap3) {
  const RecordForm form = FormOf(record.header);
  if (IsFm(record.header)) {
    const Gaps& g = kFmGaps;
    std::int64_t bytes = g.sync + 1 + 4 + 2 + g.gap2 + gap3 / 2;
    if (form.dataField) bytes += g.sync + 1 + record.held + 2;
    return bytes * kFmCost;
  }
  const Gaps& g = kMfmGaps;
  std::int64_t bytes = g.sync + 3 + 1 + 4 + 2 + g.gap2 + gap3;
  if (form.dataField) bytes += g.sync + 3 + 1 + record.held + 2;
  return bytes * kMfmCost;
}

std::int64_t PreambleCost(bool fm) {
  if (fm) return std::int64_t{kFmGaps.gap4a + kFmGaps.sync + 1 + kFmGaps.gap1} * kFmCost;
  return std::int64_t{kMfmGaps.gap4a + kMfmGaps.sync + 4 + kMfmGaps.gap1} * kMfmCost;
}

std::int64_t TrackCost(const TrackView& track, bool fm, int gap3) {
  std::int64_t cost = PreambleCost(fm);
  for (const TrackRecord& record : track.records) cost += RecordCost(record, gap3);
  return cost;
}

// The field after an MFM address mark: its bytes, then its CRC over the
// syncs, the mark and the bytes, spoilt when the record says the drive read
// it wrong.
void MfmField(CellWriter& w, std::uint8_t mark, const unsigned char* data, int size, bool crcWrong) {
  const unsigned char head[4] = {kSyncByte, kSyncByte, kSyncByte, mark};
  std::uint16_t crc = CrcCcitt(0xFFFF, head, sizeof head);
  crc = CrcCcitt(crc, data, static_cast<std::size_t>(size));
  if (crcWrong) crc = static_cast<std::uint16_t>(~crc);
  w.MfmRun(0x00, kMfmGaps.sync);
  for (int i = 0; i < 3; ++i) w.MfmSync(kMfmSyncA1, 1);
  w.Mfm(mark);
  w.MfmBytes(data, size);
  w.Mfm(static_cast<std::uint8_t>(crc >> 8));
  w.Mfm(static_cast<std::uint8_t>(crc));
}

void FmField(CellWriter& w, std::uint8_t mark, const unsigned char* data, int size, bool crcWrong) {
  std::uint16_t crc = CrcCcitt(0xFFFF, &mark, 1);
  crc = CrcCcitt(crc, data, static_cast<std::size_t>(size));
  if (crcWrong) crc = static_cast<std::uint16_t>(~crc);
  w.FmRun(0x00, kFmGaps.sync);
  w.FmMark(mark, kFmMarkClock);
  w.FmBytes(data, size);
  w.Fm(static_cast<std::uint8_t>(crc >> 8));
  w.Fm(static_cast<std::uint8_t>(crc));
}

}  // namespace

std::uint16_t CrcCcitt(std::uint16_t crc, const unsigned char* data, std::size_t size) {
  const Tables& t = TheTables();
  for (std::size_t i = 0; i < size; ++i) {
    crc = static_cast<std::uint16_t>((crc << 8) ^ t.crc[((crc >> 8) ^ data[i]) & 0xFF]);
  }
  return crc;
}

bool EncodeTrackSide(const TrackView& track, int index, unsigned char* out, int sideBytes,
                     ConvertProblem* problem, UnkeptMarks* unkept) {
  const bool fmStart = !track.records.empty() && IsFm(track.records.front().header);
  int gap3 = kMfmGaps.gap3;
  while (gap3 > kMinGap3 && TrackCost(track, fmStart, gap3) > sideBytes) --gap3;
  const std::int64_t cost = TrackCost(track, fmStart, gap3);
  if (cost > sideBytes) {
    problem->fault = ConvertFault::kTrackFull;
    problem->track = index;
    // In MFM bytes, as a revolution's capacity is told.
    problem->value = (cost + kMfmCost - 1) / kMfmCost;
    problem->limit = sideBytes / kMfmCost;
    return false;
  }

  CellWriter w(out, TheTables());
  if (fmStart) {
    w.FmRun(kFmGaps.filler, kFmGaps.gap4a);
    w.FmRun(0x00, kFmGaps.sync);
    w.FmMark(kIndexMark, kFmIndexClock);
    w.FmRun(kFmGaps.filler, kFmGaps.gap1);
  } else {
    w.MfmRun(kMfmGaps.filler, kMfmGaps.gap4a);
    w.MfmRun(0x00, kMfmGaps.sync);
    for (int i = 0; i < 3; ++i) w.MfmSync(kMfmSyncC2, 0);
    w.Mfm(kIndexMark);
    w.MfmRun(kMfmGaps.filler, kMfmGaps.gap1);
  }
  for (const TrackRecord& record : track.records) {
    const SectorRecordHeader& h = record.header;
    const RecordForm form = FormOf(h);
    if (!form.kept && unkept->count++ == 0) {
      unkept->track = index;
      unkept->first = h;
    }
    const unsigned char id[4] = {static_cast<unsigned char>(h.c), static_cast<unsigned char>(h.h),
                                 static_cast<unsigned char>(h.r), static_cast<unsigned char>(h.n)};
    if (IsFm(h)) {
      FmField(w, kIdMark, id, 4, form.idCrcWrong);
      w.FmRun(kFmGaps.filler, kFmGaps.gap2);
      if (form.dataField) FmField(w, form.dataMark, record.data, record.held, form.dataCrcWrong);
      w.FmRun(kFmGaps.filler, gap3 / 2);
    } else {
      MfmField(w, kIdMark, id, 4, form.idCrcWrong);
      w.MfmRun(kMfmGaps.filler, kMfmGaps.gap2);
      if (form.dataField) MfmField(w, form.dataMark, record.data, record.held, form.dataCrcWrong);
      w.MfmRun(kMfmGaps.filler, gap3);
    }
  }
  // Gap 4b to the end of the revolution, in the track's first density.
  std::size_t left = static_cast<std::size_t>(sideBytes) - w.written();
  if (fmStart) {
    while (left >= kFmCost) {
      w.Fm(kFmGaps.filler);
      left -= kFmCost;
    }
  }
  w.MfmRun(kMfmGaps.filler, static_cast<int>(left / kMfmCost));
  return true;
}
