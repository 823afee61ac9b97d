#ifndef INFO_TEXT_H_
#define INFO_TEXT_H_

// Small text helpers for d88info's listing.

#include <string>
#include <vector>

// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Printable ASCII (0x20 to 0x7E) as it is, every other byte as \xNN.
std::string EscapeBytes(const std::string& bytes);

// The first `limit` items joined by ", ", then "+K more" for the rest.
std::string JoinLimited(const std::vector<std::string>& items, std::size_t limit = 4);

// Sorted distinct values as ranges: {7, 9, 10, 11} gives {"7", "9-11"}.
std::vector<std::string> Ranges(const std::vector<int>& sortedValues);

#endif  // INFO_TEXT_H_
