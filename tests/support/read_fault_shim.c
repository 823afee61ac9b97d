/* Preloaded into a tool run by the read-fault tests (LD_PRELOAD): makes
 * read() on one file misbehave as failing media and slow pipes do.
 *
 *   D88_FAULT_FILE        the file, matched by device and inode number
 *   D88_FAULT_FAIL_AFTER  once this many bytes of it were delivered, every
 *                         read of it fails with EIO (the read that reaches the
 *                         count is cut short there)
 *   D88_FAULT_CHUNK       each read of it delivers at most this many bytes,
 *                         and fails with EINTR before each one that would
 *
 * Every other read goes to the next read() in line: the C library's, or a
 * sanitizer's interceptor when the shim is loaded before its runtime. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

typedef ssize_t (*ReadFunction)(int, void*, size_t);

static ReadFunction next_read;
static int fault_known;
static dev_t fault_device;
static ino_t fault_inode;
static long long fail_after = -1;
static long long chunk = -1;
static long long delivered;
static int interrupt_next = 1;

static long long Setting(const char* name) {
  const char* value = getenv(name);
  return value != NULL && *value != '\0' ? atoll(value) : -1;
}

static void Start(void) {
  struct stat status;
  const char* file = getenv("D88_FAULT_FILE");
  /* A data pointer as a function pointer, the way POSIX allows. */
  void* found = dlsym(RTLD_NEXT, "read");
  memcpy(&next_read, &found, sizeof next_read);
  if (file != NULL && stat(file, &status) == 0) {
    fault_known = 1;
    fault_device = status.st_dev;
    fault_inode = status.st_ino;
  }
  fail_after = Setting("D88_FAULT_FAIL_AFTER");
  chunk = Setting("D88_FAULT_CHUNK");
}

static int IsFaultFile(int fd) {
  struct stat status;
  return fault_known && fstat(fd, &status) == 0 && status.st_dev == fault_device &&
         status.st_ino == fault_inode;
}

ssize_t read(int fd, void* buffer, size_t count) {
  ssize_t got;
  if (next_read == NULL) Start();
  if (count == 0 || !IsFaultFile(fd)) return next_read(fd, buffer, count);
  if (fail_after >= 0 && delivered >= fail_after) {
    errno = EIO;
    return -1;
  }
  if (chunk > 0) {
    if (interrupt_next) {
      interrupt_next = 0;
      errno = EINTR;
      return -1;
    }
    interrupt_next = 1;
    if ((long long)count > chunk) count = (size_t)chunk;
  }
  if (fail_after >= 0 && (long long)count > fail_after - delivered) {
    count = (size_t)(fail_after - delivered);
  }
  got = next_read(fd, buffer, count);
  if (got > 0) delivered += got;
  return got;
}

/* What read() becomes under _FORTIFY_SOURCE. */
ssize_t __read_chk(int fd, void* buffer, size_t count, size_t room) {
  (void)room;
  return read(fd, buffer, count);
}
