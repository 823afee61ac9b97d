#ifndef REPORT_TEXT_H_
#define REPORT_TEXT_H_

// Small text helpers for the report tools' listings.

#include <cstddef>
#include <string>
#include <vector>

#include "usertext/hex_digits.h"  // HexDigits, the hex of a name
#include "usertext/shown_text.h"  // EscapeBytes, the text of a name

// printf into a std::string. MinGW checks the format against the printf its
// headers picked (its own C99 one, see the Windows toolchain file).
#ifdef __MINGW_PRINTF_FORMAT
#define REPORT_PRINTF_FORMAT __MINGW_PRINTF_FORMAT
#else
#define REPORT_PRINTF_FORMAT printf
#endif
std::string Format(const char* format, ...)
    __attribute__((format(REPORT_PRINTF_FORMAT, 1, 2)));

// The shown items joined by ", ", then ", +K more" for `total` beyond them.
std::string JoinItems(const std::vector<std::string>& shown, std::size_t total);

// The items of one note: all are counted, the first few are shown. An item's
// text is made only when it will be shown, so that a listing of tens of
// thousands of records stays cheap.
class ItemList {
 public:
  static constexpr std::size_t kShown = 4;

  template <typename MakeText>
  void Add(MakeText makeText) {
    if (shown_.size() < kShown) shown_.push_back(makeText());
    ++total_;
  }
  // Sorted distinct values as ranges: 7, 9, 10, 11 give "7" and "9-11".
  void AddRanges(const std::vector<int>& sortedValues);

  bool empty() const { return total_ == 0; }
  const std::vector<std::string>& Shown() const { return shown_; }
  std::size_t size() const { return total_; }
  // The shown items joined by ", ", then "+K more" for the rest.
  std::string Joined() const;

 private:
  std::vector<std::string> shown_;
  std::size_t total_ = 0;
};

#endif  // REPORT_TEXT_H_
