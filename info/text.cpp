/*
 * Builds the short strings the listing is made of. Format does the printf work that EscapeBytes,
 * JoinLimited and Ranges rely on for numbers.
 */
#include "info/text.h"

#include <cstdarg>
#include <cstdio>

std::string Format(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  // The measuring call uses up args, so the writing call needs a copy taken before it.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  if (length > 0) {
    // vsnprintf also writes a terminating null, hence one byte more, cut off again below.
    out.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(&out[0], out.size(), format, again);
    out.resize(static_cast<std::size_t>(length));
  }
  va_end(again);
  return out;
}

std::string EscapeBytes(const std::string& bytes) {
  std::string out;
  for (const char ch : bytes) {
    // Without the cast a negative char would be widened with its sign, and 0x83 would print as
    // \xFFFFFF83.
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte <= 0x7E) {
      out += ch;
    } else {
      out += Format("\\x%02X", byte);
    }
  }
  return out;
}

std::string JoinLimited(const std::vector<std::string>& items, std::size_t limit) {
  std::string out;
  for (std::size_t i = 0; i < items.size() && i < limit; ++i) {
    if (i > 0) out += ", ";
    out += items[i];
  }
  if (items.size() > limit) out += Format(", +%zu more", items.size() - limit);
  return out;
}

std::vector<std::string> Ranges(const std::vector<int>& sortedValues) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < sortedValues.size();) {
    std::size_t j = i;
    while (j + 1 < sortedValues.size() && sortedValues[j + 1] == sortedValues[j] + 1) ++j;
    out.push_back(j == i ? Format("%d", sortedValues[i])
                         : Format("%d-%d", sortedValues[i], sortedValues[j]));
    i = j + 1;
  }
  return out;
}
