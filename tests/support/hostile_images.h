#ifndef TESTS_SUPPORT_HOSTILE_IMAGES_H_
#define TESTS_SUPPORT_HOSTILE_IMAGES_H_

// Hostile and damaged images made with the image builder, shared by the
// regression table, the fuzzers' seed corpus, the d88info tests and the
// benchmark's worst cases.

#include <cstddef>

#include "tests/support/image_builder.h"

namespace d88test {

// A Disk A holding only the tracks that recognition and the cut table read
// (0 to 6, 42 to 44, 67 to 78); the others are absent. Small enough to seed a
// fuzzer with.
Disk MakeCompactDiskA(int seed = 1);

// A Disk A whose track 43 starts inside the data of sector (track, r) of a
// 16-sector track, which begins with a record header for track 43's R 1:
// SASURAI then reads its 17th sector from those bytes and stops there, so
// that a put into that sector moves what SASURAI reads.
Disk MakeOverlappingDiskA(int track, int r);

// A Disk A whose track 0 starts at byte `recordAt` of its own header, where
// a record header for R 2 (PROG1's first sector) is written over the
// header's bytes: its data runs on to the end of the header, where the
// track's own records follow (their R 2 removed). From byte 1 on, PROG1 then
// holds the header's fields from byte 17 and part of its track table; from
// byte 416 on, the last 256 bytes of the track table.
Bytes MakeTrackInHeaderDiskA(std::size_t recordAt);

// A Disk A whose size field leads `into` bytes into the data of its sector
// (track, r), of a 16-sector track, where the fields of a second disk's
// header ("INSIDE", its size leading to the end of the file) are written;
// that header's track table is the bytes that follow. Its tracks past
// `track` are past its size, so they read as absent.
Bytes MakeHeaderInDataImage(int track, int r, std::size_t into);

// A disk of one track holding one record, R 3 N 1, whose 256 bytes start with
// `start` (the Disk A signature or the Disk B banner).
Disk MakeTinyDisk(int seed, const Bytes& start);

// `first`, then a header whose size field leads back to offset 0: the
// directory alternates between the two up to its 64 entries.
Bytes MakeCyclingImage(const Disk& first);

// 64 directory entries whose identification lookups each walk every record
// of a run of `runBytes` bytes (records of 16 data bytes, IDs that never
// match, counts that never end the walk) to the end of the file.
//
// Each disk header sits in the data of the record before it, so every disk
// has the same header: size 704 (one record header plus one disk header) and
// track 0 at 688, right after itself, where the next carrier record starts.
Bytes MakeLongWalkImage(std::size_t runBytes);

// A Disk A whose every track offset points at one run of `fillers` records
// (IDs that never match, `fillerData` bytes of data each, counts that never
// end the walk) laid out before all of its sectors, then a header that leads
// back to offset 0, so that the directory visits the Disk A 32 times. Every
// lookup walks the whole run and the sectors before its own. With 16 to
// 64,000 fillers every sector is found within the reader's walk limit; with
// 65,536 none is.
Bytes MakeZigzagImage(int fillers, std::size_t fillerData = 0);

// `headers` Disk A headers, each with its own name and offset, whose tracks
// all start at the one zigzag run of `fillers` records after the last of
// them; a back header after the records leads from each to the next, so the
// directory lists header, back, header, ... (2 x `headers` entries, at most
// 32 headers for the 64). d88cut cuts each; a tool that walks each disk's
// tracks anew walks the run once per header.
Bytes MakeManyHeadersImage(int headers, int fillers);

// 64 disk headers, each the start of its own block, whose 164 tracks each
// start at a record of their own in that block; every walk goes through a few
// jump records (each leaps over 16 blocks, landing on a jump record) into one
// shared zigzag run of `fillers` records of `fillerData` bytes and then a Disk
// A's sectors. No two tracks start alike, yet all their walks merge: a tool
// that walks each track anew walks the run 64 x 164 times. Every sector is
// found with up to 64,000 fillers; d88cut cuts each of the 64 disks.
Bytes MakeMergingWalksImage(int fillers, std::size_t fillerData);

// `disk` behind two headers whose tracks start at the same places in its
// records, as crafted images arrange to make a tool walk the same records
// again and again: disk 0 ("FIRST") is the first header, whose size leads past
// the records to a third header ("BACK", no tracks), whose size leads back to
// the second (disk 2, "SECOND", write-protected, at offset 688).
Bytes MakeSharedTracksImage(const Disk& disk);

}  // namespace d88test

#endif  // TESTS_SUPPORT_HOSTILE_IMAGES_H_
