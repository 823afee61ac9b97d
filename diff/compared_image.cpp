#include "compared_image.h"

bool ComparedImage::Open(const char* path, int* error) {
  if (!image.Open(path)) {
    *error = image.GetOpenError();
    return false;
  }
  // Records' data are compared where they stand in the snapshot, which an
  // open image holds.
  image.GetImageBytes(&file.data, &file.size);
  return true;
}
