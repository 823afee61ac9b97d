#ifndef INFO_JSON_OUTPUT_H_
#define INFO_JSON_OUTPUT_H_

// d88info's report as one JSON document (d88info --json).

#include <string>

#include "report.h"

// The document's layout; a change that breaks a reader raises it.
constexpr int kJsonFormat = 1;

// The whole report as JSON text, ASCII only, ending with a newline.
std::string JsonReport(const ImageReport& report);

#endif  // INFO_JSON_OUTPUT_H_
