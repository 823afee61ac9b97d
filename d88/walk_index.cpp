#include "walk_index.h"

#include <cstring>

#include "d88/d88_image.h"

namespace {

using Header = SectorRecordHeader;

// Enough for a real track's few dozen IDs; grown as a crafted walk needs.
constexpr std::size_t kFirstSlots = 64;

// The high half of a 64-bit product, in which every byte of the ID counts: a
// track's IDs differ in R alone, the third byte, which the low bits of a
// product never see.
std::size_t Hash(std::uint32_t id) {
  return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ull) >> 32);
}

}  // namespace

void WalkIndex::Clear() { Restart(-1); }

void WalkIndex::Restart(std::int64_t start) {
  for (const std::uint32_t slot : used_) slots_[slot] = Slot{};
  used_.clear();
  if (slots_.empty()) slots_.resize(kFirstSlots);
  start_ = start;
  next_ = start;
  index_ = 0;
  ended_ = false;
}

WalkIndex::Slot& WalkIndex::SlotOf(std::uint32_t id) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = Hash(id) & mask;
  while (slots_[slot].at >= 0 && slots_[slot].id != id) slot = (slot + 1) & mask;
  return slots_[slot];
}

void WalkIndex::Note(std::uint32_t id, std::int64_t at) {
  Slot& slot = SlotOf(id);
  if (slot.at >= 0) return;
  slot = Slot{at, id};
  used_.push_back(static_cast<std::uint32_t>(&slot - slots_.data()));
  // At most half full, so that a probe ends soon.
  if (2 * used_.size() > slots_.size()) Grow();
}

void WalkIndex::Grow() {
  std::vector<Slot> kept;
  kept.reserve(used_.size());
  for (const std::uint32_t slot : used_) kept.push_back(slots_[slot]);
  slots_.assign(2 * slots_.size(), Slot{});
  used_.clear();
  for (const Slot& slot : kept) {
    Slot& to = SlotOf(slot.id);
    to = slot;
    used_.push_back(static_cast<std::uint32_t>(&to - slots_.data()));
  }
}

std::int64_t WalkIndex::Find(const unsigned char* data, std::int64_t size,
                             std::int64_t start, std::uint32_t id) {
  if (start != start_ || slots_.empty()) Restart(start);
  const Slot& passed = SlotOf(id);
  if (passed.at >= 0) return passed.at;
  // Each header's own count decides whether it is the last record; a count
  // not above the walk's position lets the walk run on, up to the reader's
  // limit of headers.
  //
  // The next header's place follows from this one's data length, so every
  // step would wait for the load before it. The walk steps instead by the
  // last record's length, which a track's records mostly share, and mends the
  // step where a length differs: the processor runs ahead on the guess and
  // only a wrong one costs the wait. The step is volatile so that the
  // compiler cannot fold the guess back into the length just read.
  volatile std::int64_t step = Header::kSize;
  // A run of records with one ID, as crafted walks have, is noted once; no
  // 32-bit ID equals the first value.
  std::uint64_t noted = std::uint64_t{1} << 32;
  const std::int64_t last = size - Header::kSize;  // the last whole header's place
  std::int64_t at = next_;
  int index = index_;
  bool going = !ended_;
  std::int64_t found = -1;
  for (; going && index < D88Image::kMaxWalkRecords; ++index) {
    if (at > last) {
      going = false;
      break;
    }
    const unsigned char* record = data + at;
    const int count = ReadLE16(record + Header::kCountOffset);
    // A count of 0 stops the walk before the ID is compared.
    if (count == 0) {
      going = false;
      break;
    }
    std::uint32_t carried;
    std::memcpy(&carried, record + Header::kCOffset, sizeof carried);
    if (carried != noted) {
      Note(carried, at);
      noted = carried;
    }
    const std::int64_t length = Header::kSize + ReadLE16(record + Header::kDataLengthOffset);
    if (length != step) step = length;
    going = index != count - 1;
    if (carried == id) {
      found = at;
      at += step;
      ++index;
      break;
    }
    at += step;
  }
  next_ = at;
  index_ = index;
  // A walk that found nothing has stopped for good.
  ended_ = found < 0 || !going;
  return found;
}
