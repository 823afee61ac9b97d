#include "compared_image.h"

#include <cerrno>

bool ComparedImage::Open(const char* path, int* error) {
  if (!image.Open(path)) {
    *error = image.GetOpenError();
    return false;
  }
  // Records' data are compared where they stand in the snapshot; a regular
  // file too large to be read whole has none.
  if (!image.GetImageBytes(&file.data, &file.size)) {
    *error = EFBIG;
    return false;
  }
  return true;
}
