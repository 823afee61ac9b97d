/*
 * Turns the name bytes of a directory entry into a file name the host can hold, and back.
 * N88HostName drops trailing blanks and writes each byte as itself, as a Unicode character or as
 * %XX. N88NameOfHostName decodes such a name, then encodes the result again and accepts it only if
 * the same text comes out, so each accepted host name has exactly one spelling. A change to the
 * encoding therefore needs the same change in DecodeOne.
 */
#include "n88/host_name.h"

#include <cstring>

namespace {

constexpr unsigned char kBlank = 0x20;
constexpr unsigned char kYen = 0x5C;
constexpr int kKanaFirst = 0xA1;
constexpr int kKanaLast = 0xDF;
// The kana keep their order in Unicode, so one offset converts them all: 0xB1 becomes U+FF71.
constexpr int kUnicodeKanaFirst = 0xFF61;  // the half-width ideographic full stop

// Besides characters that Windows forbids in file names, this refuses '%', which starts an escape,
// and '.', which sets off the extension. The range test also keeps out 0, which strchr would find
// as the string's end.
bool StandsAsItIs(unsigned char b) {
  if (b < 0x20 || b > 0x7E) return false;
  return std::strchr("/\\:*?\"<>|%.", b) == nullptr;
}

void AppendEscape(std::string& out, unsigned char b) {
  static const char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[b >> 4];
  out += kHex[b & 0x0F];
}

// Covers codes up to U+FFFF: U+00A5 becomes C2 A5 and U+FF71 becomes EF BD B1.
void AppendUtf8(std::string& out, int code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

void AppendByte(std::string& out, unsigned char b) {
  if (b == kYen) {
    AppendUtf8(out, 0xA5);
  } else if (b >= kKanaFirst && b <= kKanaLast) {
    AppendUtf8(out, kUnicodeKanaFirst + (b - kKanaFirst));
  } else if (StandsAsItIs(b)) {
    out += static_cast<char>(b);
  } else {
    AppendEscape(out, b);
  }
}

// Blanks at the front or inside the name are kept; a name of blanks alone gives 0.
int TrimmedLength(const unsigned char* bytes, int length) {
  while (length > 0 && bytes[length - 1] == kBlank) --length;
  return length;
}

bool IsDeviceName(const unsigned char* name, int length) {
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$"};
  char upper[kN88NameBytes + 1] = {};
  for (int i = 0; i < length; ++i) {
    const unsigned char b = name[i];
    upper[i] = static_cast<char>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
  }
  for (const char* device : kDevices) {
    if (std::strcmp(upper, device) == 0) return true;
  }
  return length == 4 &&
         (std::strncmp(upper, "COM", 3) == 0 || std::strncmp(upper, "LPT", 3) == 0) &&
         upper[3] >= '0' && upper[3] <= '9';
}

// Reads one character of a host name at `at`: a %XX, the yen sign, a
// half-width katakana or a byte that stands as it is.
bool DecodeOne(const std::string& text, std::size_t& at, unsigned char& b) {
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Lower-case digits are refused, as AppendEscape writes capitals.
    return -1;
  };
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (text[at] == '%') {
    if (at + 2 >= text.size()) return false;
    const int high = hex(text[at + 1]);
    const int low = hex(text[at + 2]);
    if (high < 0 || low < 0) return false;
    b = static_cast<unsigned char>(high * 16 + low);
    at += 3;
    return true;
  }
  if (byte(at) == 0xC2 && at + 1 < text.size() && byte(at + 1) == 0xA5) {
    b = kYen;
    at += 2;
    return true;
  }
  if (byte(at) == 0xEF && at + 2 < text.size()) {
    // The top bits of the two following bytes are not checked here; a malformed sequence fails
    // when N88NameOfHostName compares the spelling.
    const int code =
        ((byte(at) & 0x0F) << 12) | ((byte(at + 1) & 0x3F) << 6) | (byte(at + 2) & 0x3F);
    if (code >= kUnicodeKanaFirst && code <= kUnicodeKanaFirst + (kKanaLast - kKanaFirst)) {
      b = static_cast<unsigned char>(kKanaFirst + (code - kUnicodeKanaFirst));
      at += 3;
      return true;
    }
    return false;
  }
  if (!StandsAsItIs(byte(at))) return false;
  b = byte(at);
  ++at;
  return true;
}

bool DecodePart(const std::string& text, unsigned char* out, int capacity) {
  int length = 0;
  for (std::size_t at = 0; at < text.size();) {
    // Checked before decoding, so out[length] stays inside the part. An empty text succeeds and
    // leaves the caller's blanks in place.
    if (length == capacity) return false;
    if (!DecodeOne(text, at, out[length])) return false;
    ++length;
  }
  return true;
}

}  // namespace

std::string N88HostName(const unsigned char* name) {
  const int nameLength = TrimmedLength(name, kN88NameBytes);
  const int extensionLength = TrimmedLength(name + kN88NameBytes, kN88ExtensionBytes);
  std::string out;
  // Escaping the first byte keeps a blank name from vanishing and a device name from being one:
  // "CON" becomes "%43ON", and blanks alone become "%20".
  if (nameLength == 0 || IsDeviceName(name, nameLength)) {
    AppendEscape(out, name[0]);
  } else {
    AppendByte(out, name[0]);
  }
  for (int i = 1; i < nameLength; ++i) AppendByte(out, name[i]);
  if (extensionLength > 0) {
    out += '.';
    for (int i = 0; i < extensionLength; ++i) AppendByte(out, name[kN88NameBytes + i]);
  }
  return out;
}

bool N88NameOfHostName(const std::string& hostName, unsigned char* name) {
  unsigned char bytes[kN88EntryNameBytes];
  std::memset(bytes, kBlank, sizeof bytes);
  // A dot belonging to the name is written %2E, so the first plain dot is the separator; a second
  // one falls into the extension and is refused.
  const std::size_t dot = hostName.find('.');
  const std::string base = hostName.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : hostName.substr(dot + 1);
  if (!DecodePart(base, bytes, kN88NameBytes) ||
      !DecodePart(extension, bytes + kN88NameBytes, kN88ExtensionBytes)) {
    return false;
  }
  // Only the one spelling the names are given in leads back.
  if (N88HostName(bytes) != hostName) return false;
  // The caller's buffer is written only on success.
  std::memcpy(name, bytes, sizeof bytes);
  return true;
}

// Folds ASCII letters only; the UTF-8 bytes of the yen sign and the kana lie outside a to z and
// pass unchanged.
std::string N88HostNameKey(const std::string& hostName) {
  std::string key = hostName;
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}
