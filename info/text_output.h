#ifndef INFO_TEXT_OUTPUT_H_
#define INFO_TEXT_OUTPUT_H_

// d88info's plain listing: lines of ASCII but for names in UTF-8, stable
// enough to diff.

#include <string>

#include "report.h"

// The line after the last disk of an image whose directory goes on past the
// disks read, without its newline.
std::string MoreDisksText();

// The whole listing of the image; the track lines only when they were read.
std::string TextReport(const ImageReport& report);

#endif  // INFO_TEXT_OUTPUT_H_
