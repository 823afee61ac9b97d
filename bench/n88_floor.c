/* The least work d88get's job on one disk of an N88-BASIC bench image can
 * take, as its yardstick: reads the span of IMAGE that the files FILES lists
 * lie in with one pread, then writes each of them into the directory DIR,
 * gathered from its sectors' offsets and written with one fwrite, and prints
 * d88get's line for it. FILES is a list that bench/make_n88_bench_image.cpp
 * writes: a line per file, its sector count, its sectors' data offsets in
 * order and its host name. With --whole it reads the whole image with one
 * read into memory from malloc instead, as bench/floor.c does; with --safe
 * it writes each file through a temporary name, as d88get does where it
 * cannot write a file without a name and link it, to show what that costs:
 * a look at the name, the bytes into a new temporary file beside it, then
 * renamed onto it.
 *   d88get-n88-floor [--whole | --safe] IMAGE FILES DIR
 * It trusts FILES as far as its offsets lie within what was read. */

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kSectorSize = 256 };

static void Fail(const char* what) {
  perror(what);
  exit(1);
}

/* The whole of `path` (NUL-terminated), its length in *size. */
static unsigned char* ReadWhole(const char* path, long* size) {
  struct stat st;
  unsigned char* bytes;
  const int fd = open(path, O_RDONLY);
  if (fd < 0 || fstat(fd, &st) != 0) Fail(path);
  *size = (long)st.st_size;
  bytes = malloc((size_t)*size + 1);
  if (bytes == NULL || read(fd, bytes, (size_t)*size) != (ssize_t)*size) Fail(path);
  bytes[*size] = '\0';
  close(fd);
  return bytes;
}

/* The lowest and highest-plus-one offsets of the sectors in the list. */
static void Span(const char* list, long* from, long* to) {
  const char* at = list;
  *from = -1;
  *to = -1;
  while (*at != '\0') {
    char* end;
    const long count = strtol(at, &end, 10);
    long i;
    for (i = 0; i < count; ++i) {
      const long offset = strtol(end, &end, 10);
      if (*from < 0 || offset < *from) *from = offset;
      if (offset + kSectorSize > *to) *to = offset + kSectorSize;
    }
    at = strchr(end, '\n');
    at = at != NULL ? at + 1 : end + strlen(end);
  }
}

int main(int argc, char** argv) {
  const int whole = argc == 5 && strcmp(argv[1], "--whole") == 0;
  const int safe = argc == 5 && strcmp(argv[1], "--safe") == 0;
  const int flag = whole || safe;
  const char *imagePath, *listPath, *directory;
  char path[4096], temporary[4096];
  unsigned char *image, *file = NULL;
  char *list, *at;
  long imageSize, listSize, base = 0, capacity = 0;
  if (argc != 4 + flag) {
    fprintf(stderr, "usage: %s [--whole | --safe] IMAGE FILES DIR\n", argv[0]);
    return 1;
  }
  imagePath = argv[1 + flag];
  listPath = argv[2 + flag];
  directory = argv[3 + flag];
  list = (char*)ReadWhole(listPath, &listSize);
  if (whole) {
    image = ReadWhole(imagePath, &imageSize);
  } else {
    long to;
    int fd;
    Span(list, &base, &to);
    if (base < 0) return 0;
    imageSize = to - base;
    image = malloc((size_t)imageSize);
    fd = open(imagePath, O_RDONLY);
    if (fd < 0 || image == NULL || pread(fd, image, (size_t)imageSize, base) != (ssize_t)imageSize) {
      Fail(imagePath);
    }
    close(fd);
  }

  for (at = list; *at != '\0';) {
    char *end, *name, *newline;
    const long count = strtol(at, &end, 10);
    const size_t bytes = (size_t)count * kSectorSize;
    long i;
    FILE* out;
    if (count <= 0) break;
    if (count * kSectorSize > capacity) {
      capacity = count * kSectorSize;
      file = realloc(file, (size_t)capacity);
      if (file == NULL) Fail("memory");
    }
    for (i = 0; i < count; ++i) {
      const long offset = strtol(end, &end, 10) - base;
      if (offset < 0 || offset + kSectorSize > imageSize) {
        fprintf(stderr, "%s: an offset outside the image\n", listPath);
        return 1;
      }
      memcpy(file + i * kSectorSize, image + offset, kSectorSize);
    }
    name = end + 1;
    newline = strchr(name, '\n');
    if (newline == NULL) break;
    *newline = '\0';
    at = newline + 1;
    if (snprintf(path, sizeof path, "%s/%s", directory, name) >= (int)sizeof path) Fail(name);
    if (safe) {
      struct stat st;
      if (stat(path, &st) == 0) {
        fprintf(stderr, "%s: exists\n", path);
        return 1;
      }
      if (snprintf(temporary, sizeof temporary, "%s/.%s.tmp", directory, name) >= (int)sizeof temporary) {
        Fail(name);
      }
    }
    out = fopen(safe ? temporary : path, safe ? "wbx" : "wb");
    if (out == NULL || fwrite(file, 1, bytes, out) != bytes) Fail(path);
    if (fclose(out) != 0) Fail(path);
    if (safe && rename(temporary, path) != 0) Fail(path);
    printf("%s: written, %ld bytes\n", name, (long)bytes);
  }
  free(file);
  free(image);
  free(list);
  return 0;
}
