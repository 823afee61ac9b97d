#include "diskfiles/plain_name.h"

#include <cctype>
#include <cstdio>

namespace {

// Names Windows gives its devices in every folder, also with an extension.
bool IsDeviceName(const std::string& name) {
  std::string stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* device : kDevices) {
    if (stem == device) return true;
  }
  // COM1 to COM9 and LPT1 to LPT9 (also with the superscript digits).
  if (stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0)) {
    return stem[3] >= '0' && stem[3] <= '9';
  }
  if (stem.size() == 5 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0)) {
    return stem.compare(3, 2, "\xC2\xB9") == 0 || stem.compare(3, 2, "\xC2\xB2") == 0 ||
           stem.compare(3, 2, "\xC2\xB3") == 0;
  }
  return false;
}

}  // namespace

std::string WhyNotPlainName(const std::string& name) {
  if (name.empty()) return "it is empty";
  if (name == "." || name == "..") return "it names a folder";
  if (name.size() > kLongestPlainName) {
    return "it is longer than " + std::to_string(kLongestPlainName) + " bytes";
  }
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      return std::string("it holds the control byte ") + hex;
    }
    // A path's separators, a drive's colon, and what Windows refuses in names.
    if (std::string("/\\:*?\"<>|").find(c) != std::string::npos) {
      return std::string("it holds \"") + c + "\"";
    }
  }
  if (name.back() == '.' || name.back() == ' ') return "it ends in a dot or a space";
  if (IsDeviceName(name)) return "it is a device name";
  return "";
}
