/*
 * Runs each four-byte row of one table through both the 16-bit and the 32-bit little-endian
 * reader.
 */
#include <gtest/gtest.h>

#include "d88/le.h"

namespace {

struct LeCase {
  unsigned char bytes[4];
  // From the first two bytes alone, never negative: FF FF gives 65535.
  int le16;
  // Signed: the last byte's top bit makes it negative, so four FF give -1.
  int le32;
};

TEST(LittleEndian, DecodesByteByByteWhateverTheHost) {
  const LeCase cases[] = {
      {{0x00, 0x00, 0x00, 0x00}, 0, 0},
      {{0x34, 0x12, 0x78, 0x56}, 0x1234, 0x56781234},
      {{0xFF, 0xFF, 0x00, 0x00}, 65535, 65535},
      {{0xFF, 0xFF, 0xFF, 0x7F}, 65535, 0x7FFFFFFF},
      {{0x00, 0x00, 0x00, 0x80}, 0, -2147483647 - 1},
      {{0xFF, 0xFF, 0xFF, 0xFF}, 65535, -1},
      {{0xB0, 0x02, 0x00, 0x00}, 0x2B0, 0x2B0},
  };
  for (const LeCase& c : cases) {
    EXPECT_EQ(ReadLE16(c.bytes), c.le16);
    EXPECT_EQ(ReadLE32(c.bytes), c.le32);
  }
}

}  // namespace
