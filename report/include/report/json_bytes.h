#ifndef REPORT_JSON_BYTES_H_
#define REPORT_JSON_BYTES_H_

// What the report tools' JSON documents share.

#include <nlohmann/json.hpp>

#include <string>

// Keys in the order they are set.
using Json = nlohmann::ordered_json;

// Raw bytes as the plain listing's escaped text, and exactly in hex.
Json BytesJson(const std::string& bytes);

#endif  // REPORT_JSON_BYTES_H_
