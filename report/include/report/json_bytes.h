#ifndef REPORT_JSON_BYTES_H_
#define REPORT_JSON_BYTES_H_

// What the report tools' JSON documents share.

#include <nlohmann/json.hpp>

#include <string>

#include "gamedisk/recognition.h"

// Keys in the order they are set.
using Json = nlohmann::ordered_json;

// Raw bytes as the plain listing's escaped text, and exactly in hex.
Json BytesJson(const std::string& bytes);

// "disk_a", "disk_b" or "unknown".
const char* KindName(DiskKind kind);

#endif  // REPORT_JSON_BYTES_H_
