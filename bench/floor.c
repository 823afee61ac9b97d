/* The least work the tool's job can take, as the yardstick for its timing:
 * reads the whole image with one read, finds sectors by walking the records
 * in memory, and for each disk that carries the Disk A signature prints the
 * same lines as d88cut and writes the five files of the cut table.
 *   d88cut-floor IMAGE
 * Trusts nothing in the image: every record is bounds-checked against the
 * bytes read. */

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum {
  kMaxDisks = 64,
  kHeaderSize = 0x2B0,
  kDiskSizeOffset = 0x1C,
  kTrackTableOffset = 0x20,
  kMaxTracks = 164,
  kRecordHeaderSize = 16,
  kSectorSize = 256,
  kSectorsPerSide = 16,
  kLargestFile = 0x8800
};

struct Row {
  const char* name;
  int track;
  int sector;
  int size;
};

static const struct Row kRows[] = {
    {"PROG1", 0, 2, 0x3700},   {"PROG2", 67, 5, 0x3000}, {"NORMAL", 3, 9, 0x3000},
    {"SASURAI", 42, 1, 0x3000}, {"POCO", 70, 5, 0x8800},
};

static const unsigned char kSignature[] = {0x3E, 0x03, 0xD3, 0xE6};
static const char kDiskALine[] =
    "Disk A \x82\xf0\x94\x46\x8e\xaf\x82\xb5\x82\xdc\x82\xb5\x82\xbd" ".\n";

static long Le16(const unsigned char* b) { return b[0] | (long)b[1] << 8; }
static long Le32(const unsigned char* b) {
  return (long)(b[0] | (unsigned long)b[1] << 8 | (unsigned long)b[2] << 16 |
                (unsigned long)b[3] << 24);
}

/* The data of sector (c, h, r, 1) of logical track `track` of the disk at
 * `disk`, at least kSectorSize bytes of it; NULL when it is not there. */
static const unsigned char* FindSector(const unsigned char* image, long imageSize,
                                       long disk, int track, int c, int h, int r) {
  const long trackOffset = Le32(image + disk + kTrackTableOffset + 4 * track);
  long at = disk + trackOffset;
  long i;
  if (trackOffset <= 0) return NULL;
  for (i = 0; at >= 0 && at + kRecordHeaderSize <= imageSize; ++i) {
    const unsigned char* record = image + at;
    const long count = Le16(record + 4);
    const long length = Le16(record + 14);
    if (count == 0) return NULL;
    if (record[0] == c && record[1] == h && record[2] == r && record[3] == 1) {
      if (length < kSectorSize || at + kRecordHeaderSize + kSectorSize > imageSize) return NULL;
      return record + kRecordHeaderSize;
    }
    at += kRecordHeaderSize + length;
    if (i == count - 1) return NULL;
  }
  return NULL;
}

static void CutDisk(const unsigned char* image, long imageSize, long disk) {
  static unsigned char file[kLargestFile];
  size_t row;
  for (row = 0; row < sizeof kRows / sizeof kRows[0]; ++row) {
    const struct Row* w = &kRows[row];
    int track = w->track, r = w->sector, done = 0;
    FILE* out;
    for (; done < w->size; done += kSectorSize) {
      const unsigned char* data;
      if (track >= kMaxTracks) break;
      data = FindSector(image, imageSize, disk, track, track >> 1, track & 1, r);
      if (data == NULL) break;
      memcpy(file + done, data, kSectorSize);
      if (r == kSectorsPerSide) {
        ++track;
        r = 1;
      } else {
        ++r;
      }
    }
    if (done < w->size) continue;
    printf("cutting ... %s\n", w->name);
    out = fopen(w->name, "wb");
    if (out == NULL || fwrite(file, 1, (size_t)w->size, out) != (size_t)w->size) {
      perror(w->name);
      exit(1);
    }
    if (fclose(out) != 0) {
      perror(w->name);
      exit(1);
    }
  }
}

int main(int argc, char** argv) {
  struct stat st;
  unsigned char* image;
  long size, offset = 0;
  int disks, fd;
  if (argc != 2) {
    fprintf(stderr, "usage: %s IMAGE\n", argv[0]);
    return 1;
  }
  fd = open(argv[1], O_RDONLY);
  if (fd < 0 || fstat(fd, &st) != 0) {
    perror(argv[1]);
    return 1;
  }
  size = (long)st.st_size;
  image = malloc(size > 0 ? (size_t)size : 1);
  if (image == NULL || read(fd, image, (size_t)size) != (ssize_t)size) {
    perror(argv[1]);
    return 1;
  }
  close(fd);

  for (disks = 0; disks < kMaxDisks && offset >= 0 && offset + kHeaderSize <= size; ++disks) {
    const unsigned char* id = FindSector(image, size, offset, 0, 0, 0, 3);
    if (id != NULL && memcmp(id, kSignature, sizeof kSignature) == 0) {
      fputs(kDiskALine, stdout);
      CutDisk(image, size, offset);
    }
    offset += Le32(image + offset + kDiskSizeOffset);
  }
  free(image);
  return 0;
}
