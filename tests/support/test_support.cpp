/*
 * Gives tests a scratch directory that goes away with its object, a byte comparison that explains
 * a mismatch, and small converters for test texts. The directory's path is kept as UTF-8 and
 * turned into a filesystem path at each use. The comparison finds the first difference and has the
 * row printer dump both sides around it. The converters keep no state.
 */
#include "tests/support/test_support.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace d88test {

TempDir::TempDir() : path_(MakeScratchDirectory()) {}

TempDir::~TempDir() {
  std::error_code ec;
  // The error code overload reports failure without throwing, which a destructor must not do.
  fs::remove_all(fs::u8path(path_), ec);
}

std::vector<std::string> TempDir::List() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::u8path(path_))) {
    names.push_back(entry.path().filename().u8string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

void HexRow(std::ostringstream& s, const char* label, const Bytes& b, std::size_t row) {
  char text[16];
  std::snprintf(text, sizeof text, "%s %08zx:", label, row);
  s << text;
  for (std::size_t i = row; i < row + 16; ++i) {
    if (i < b.size()) {
      std::snprintf(text, sizeof text, " %02x", b[i]);
      s << text;
    } else {
      s << "   ";
    }
  }
  s << "\n";
}

}  // namespace

::testing::AssertionResult SameBytes(const Bytes& want, const Bytes& got) {
  if (want == got) return ::testing::AssertionSuccess();
  std::size_t first = 0;
  while (first < want.size() && first < got.size() && want[first] == got[first]) ++first;
  std::ostringstream s;
  s << "sizes: wanted " << want.size() << ", got " << got.size()
    << "; first difference at offset " << first << "\n";
  // Two rows before the differing one: offset 100 lies in row 96, so the dump covers rows 64 to
  // 128.
  const std::size_t start = first / 16 * 16 >= 32 ? first / 16 * 16 - 32 : 0;
  for (std::size_t row = start; row < first / 16 * 16 + 48; row += 16) {
    if (row >= want.size() && row >= got.size()) break;
    HexRow(s, "want", want, row);
    HexRow(s, "got ", got, row);
  }
  return ::testing::AssertionFailure() << s.str();
}

std::string FromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

Bytes PlainTextFile() {
  const std::string line = "Notes for the trip, not a disk image.\n";
  Bytes text;
  while (text.size() < 2000) text.insert(text.end(), line.begin(), line.end());
  // 53 lines of 38 bytes make 2014, so the cut leaves the last line without its line feed.
  text.resize(2000);
  return text;
}

std::string LineFeedsOnly(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A lone CR stays, so CR CR LF becomes CR LF.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace d88test
