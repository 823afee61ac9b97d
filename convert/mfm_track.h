#ifndef CONVERT_MFM_TRACK_H_
#define CONVERT_MFM_TRACK_H_

// One side of a track as a drive writes it when it formats the track and
// then its sectors: gap 4a, the index mark, gap 1, and for each record its ID
// field, gap 2, its data field and gap 3, then gap 4b to the end of the
// revolution. MFM (IBM System/34) or FM (IBM 3740) by each record's density
// byte, as flux cells at the MFM cell rate packed least significant first,
// as HFE stores them: an MFM byte is 16 cells, an FM byte 16 cells each
// twice as long.

#include <cstddef>
#include <cstdint>

#include "convert/convert_problem.h"
#include "convert/hfe_writer.h"
#include "d88/track_view.h"

// Lays out `track` (logical track `index`) in `out`, `sideBytes` bytes of
// cells (an even number). False with kTrackFull when its records do not fit
// with the narrowest gap 3. Marks the HFE form cannot keep are counted in
// `unkept`.
bool EncodeTrackSide(const TrackView& track, int index, unsigned char* out, int sideBytes,
                     ConvertProblem* problem, UnkeptMarks* unkept);

// CRC-CCITT (polynomial 0x1021, from 0xFFFF) of `size` bytes, continued from
// `crc`, as the drive's controller computes over a field and its marks.
std::uint16_t CrcCcitt(std::uint16_t crc, const unsigned char* data, std::size_t size);

#endif  // CONVERT_MFM_TRACK_H_
