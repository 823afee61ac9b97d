#ifndef D88_WALK_INDEX_H_
#define D88_WALK_INDEX_H_

// The lookups' walk from one track start, kept as far as it has gone.
//
// Every lookup walks from the track's first record to the first record that
// carries its ID, and that walk passes the same records whatever the ID until
// it stops. So the index keeps, for the start walked last, the first record of
// each ID it has passed and where it stands; a lookup from that start finds a
// passed ID at once and otherwise goes on from there. A sequential read, which
// asks for a track's sectors one after another, then walks each track once,
// however many records lie before its sectors, instead of once per sector.

#include <cstdint>
#include <vector>

class WalkIndex {
 public:
  // The file offset of the first record of the walk from `start` that
  // carries `id` (its C, H, R, N bytes in memory order), or -1 when the walk
  // stops first. `data` and `size` are the whole image; `start` is the
  // offset of a track's first record (0 or more).
  std::int64_t Find(const unsigned char* data, std::int64_t size,
                    std::int64_t start, std::uint32_t id);
  // Forgets the walk, for other bytes.
  void Clear();

 private:
  struct Slot {
    std::int64_t at = -1;  // -1: empty
    std::uint32_t id = 0;
  };

  void Restart(std::int64_t start);
  // The slot of `id`, or the empty slot where it would go.
  Slot& SlotOf(std::uint32_t id);
  // Keeps `at` as the first record of `id` unless one is kept already.
  void Note(std::uint32_t id, std::int64_t at);
  void Grow();

  std::int64_t start_ = -1;  // -1: no walk kept
  std::int64_t next_ = 0;    // offset of the next record to read
  int index_ = 0;            // its position in the walk
  bool ended_ = false;       // the walk has stopped
  std::vector<Slot> slots_;  // by ID, open addressing, a power of two
  std::vector<std::uint32_t> used_;  // slots in use, to clear them
};

#endif  // D88_WALK_INDEX_H_
