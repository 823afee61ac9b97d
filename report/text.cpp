/*
 * Builds report text: printf-style formatting, and comma-separated lists that show some items and
 * count the rest.
 */
#include "report/text.h"

#include <cstdarg>

#include "usertext/console_text.h"

std::string Format(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string out = FormatV(format, args);
  va_end(args);
  return out;
}

void ItemList::AddRanges(const std::vector<int>& sortedValues) {
  // Each pass takes the longest run of values that rise by one, from i to j: 1, 2, 3, 7 gives
  // "1-3" and "7". A repeated value ends the run.
  for (std::size_t i = 0; i < sortedValues.size();) {
    std::size_t j = i;
    while (j + 1 < sortedValues.size() &&
           sortedValues[j + 1] == sortedValues[j] + 1) {
      ++j;
    }
    Add([&] {
      return j == i ? Format("%d", sortedValues[i])
                    : Format("%d-%d", sortedValues[i], sortedValues[j]);
    });
    i = j + 1;
  }
}

std::string JoinItems(const std::vector<std::string>& shown, std::size_t total) {
  std::string out;
  for (const std::string& item : shown) {
    if (!out.empty()) out += ", ";
    out += item;
  }
  // With 3 items shown of 9 this adds ", +6 more". The test also keeps the unsigned subtraction
  // from wrapping.
  if (total > shown.size()) out += Format(", +%zu more", total - shown.size());
  return out;
}

std::string ItemList::Joined() const { return JoinItems(shown_, total_); }
