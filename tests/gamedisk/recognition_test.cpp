// Recognition of Disk A and Disk B from the identification sector.

#include <gtest/gtest.h>

#include "tests/support/image_builder.h"
#include "gamedisk/recognition.h"

namespace d88test {
namespace {

Bytes SectorStartingWith(const Bytes& start) {
  Bytes sector = SectorPattern(1, 0, 3, kIdSectorLength);
  Patch(sector, 0, start);
  return sector;
}

TEST(IdentifyDisk, JudgesOnlyAWholeIdentificationSector) {
  Bytes nearBanner = DiskBBanner();
  nearBanner[70] = '+';  // the banner's last byte is compared too
  Bytes nearSignature = DiskASignature();
  nearSignature[3] = 0xE7;
  struct KindCase {
    const char* what;
    Bytes sector;
    int delivered;
    DiskKind want;
  };
  const KindCase cases[] = {
      {"signature", SectorStartingWith(DiskASignature()), 256, DiskKind::kDiskA},
      {"banner", SectorStartingWith(DiskBBanner()), 256, DiskKind::kDiskB},
      {"neither", SectorStartingWith({}), 256, DiskKind::kUnknown},
      {"signature, last byte off", SectorStartingWith(nearSignature), 256,
       DiskKind::kUnknown},
      {"banner, last byte off", SectorStartingWith(nearBanner), 256, DiskKind::kUnknown},
      // Bytes left over in the buffer must never make a disk Disk A or B.
      {"signature, nothing read", SectorStartingWith(DiskASignature()), 0,
       DiskKind::kUnknown},
      {"signature, short read", SectorStartingWith(DiskASignature()), 255,
       DiskKind::kUnknown},
      {"banner, short read", SectorStartingWith(DiskBBanner()), 128, DiskKind::kUnknown},
  };
  for (const KindCase& c : cases) {
    EXPECT_EQ(IdentifyDisk(c.sector.data(), c.delivered), c.want) << c.what;
  }
}

}  // namespace
}  // namespace d88test
