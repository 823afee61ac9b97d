#ifndef CONV_PROBLEM_TEXT_H_
#define CONV_PROBLEM_TEXT_H_

// d88conv's words for why a disk cannot be written, and for the marks an HFE
// image does not keep.

#include <string>

#include "convert/convert_problem.h"
#include "convert/hfe_writer.h"
#include "d88/media_geometry.h"

// "track 3 R 5 (C 1 H 1): data CRC error (0xB0)"; `geometry` is the raw
// image's, for the faults of a regular disk (null otherwise).
std::string ProblemText(const ConvertProblem& problem, const MediaGeometry* geometry);

// "track 3 R 5 (C 1 H 1) no address mark (0xE0)", and " and K more".
std::string UnkeptMarksText(const UnkeptMarks& unkept);

// "2D" or "media 0x50".
std::string MediaText(int mediaType);

#endif  // CONV_PROBLEM_TEXT_H_
