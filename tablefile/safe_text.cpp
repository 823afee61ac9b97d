#include "safe_text.h"

#include <cstdio>

namespace {

bool IsUnsafe(std::uint32_t c) {
  // The ranges whose answer the parser's table leaves to an unreachable
  // branch: (c - 0xA0) / 0x3FA is 0, 11 or 63, but for the blanks it names.
  return (c >= 0xA1 && c <= 0x499) || (c >= 0x2C5E && c <= 0x3057 && c != 0x3000) ||
         (c >= 0xFB26 && c <= 0xFEFE);
}

// One character of the text: its code point (the lead byte for a sequence
// that is no UTF-8, which the parser refuses itself) and its bytes.
struct Character {
  std::uint32_t code = 0;
  std::size_t length = 1;
};

Character At(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = byte(0);
  const std::size_t left = text.size() - i;
  const auto follows = [&](std::size_t n) {
    if (left <= n) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      if ((byte(k) & 0xC0) != 0x80) return false;
    }
    return true;
  };
  if (lead >= 0xC2 && lead < 0xE0 && follows(1)) {
    return {static_cast<std::uint32_t>((lead & 0x1Fu) << 6 | (byte(1) & 0x3Fu)), 2};
  }
  if (lead >= 0xE0 && lead < 0xF0 && follows(2)) {
    return {static_cast<std::uint32_t>((lead & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 |
                                       (byte(2) & 0x3Fu)),
            3};
  }
  if (lead >= 0xF0 && lead < 0xF5 && follows(3)) return {0x10000, 4};  // never asked about
  return {lead, 1};
}

std::string Escape(std::uint32_t code) {
  char text[8];
  std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(code));
  return text;
}

enum class State { kOut, kComment, kBasic, kMultiBasic, kLiteral, kMultiLiteral };

// How many of `quote` stand from `i` on.
std::size_t Run(const std::string& text, std::size_t i, char quote) {
  std::size_t n = 0;
  while (i + n < text.size() && text[i + n] == quote) ++n;
  return n;
}

}  // namespace

bool SafeTableText(const std::string& text, std::string* safe, UnsafeCharacter* found) {
  safe->clear();
  safe->reserve(text.size() + text.size() / 8);
  State state = State::kOut;
  std::uint32_t line = 1;
  std::uint32_t column = 1;
  for (std::size_t i = 0; i < text.size();) {
    const Character c = At(text, i);
    const char byte = text[i];
    const std::string bytes = text.substr(i, c.length);
    std::size_t taken = c.length;
    const bool unsafe = c.length > 1 && IsUnsafe(c.code);
    switch (state) {
      case State::kOut:
        if (unsafe) {
          found->line = line;
          found->column = column;
          found->code = c.code;
          return false;
        }
        if (byte == '#') {
          state = State::kComment;
          *safe += byte;
        } else if (byte == '"') {
          taken = Run(text, i, '"') >= 3 ? 3 : 1;
          state = taken == 3 ? State::kMultiBasic : State::kBasic;
          *safe += text.substr(i, taken);
        } else if (byte == '\'') {
          taken = Run(text, i, '\'') >= 3 ? 3 : 1;
          state = taken == 3 ? State::kMultiLiteral : State::kLiteral;
          *safe += taken == 3 ? "\"\"\"" : "\"";
        } else {
          *safe += bytes;
        }
        break;
      case State::kComment:
        if (byte == '\n') state = State::kOut;
        *safe += unsafe ? "?" : bytes;
        break;
      case State::kBasic:
      case State::kMultiBasic: {
        const bool multi = state == State::kMultiBasic;
        if (byte == '\\' && i + 1 < text.size()) {
          // An escape: the character after the backslash as it stands, or,
          // when it is unsafe, one the parser refuses as an escape too.
          const Character next = At(text, i + 1);
          *safe += '\\';
          *safe += next.length > 1 && IsUnsafe(next.code) ? "?" : text.substr(i + 1, next.length);
          taken = 1 + next.length;
          if (text[i + 1] == '\n') {
            ++line;
            column = 0;
          } else {
            column += 1;
          }
        } else if (byte == '"') {
          const std::size_t quotes = Run(text, i, '"');
          taken = multi ? quotes : 1;
          if (!multi || quotes >= 3) state = State::kOut;
          *safe += text.substr(i, taken);
          column += static_cast<std::uint32_t>(taken) - 1;
        } else if (byte == '\n' && !multi) {
          state = State::kOut;  // an unended text: the parser says so
          *safe += byte;
        } else {
          *safe += unsafe ? Escape(c.code) : bytes;
        }
        break;
      }
      case State::kLiteral:
      case State::kMultiLiteral: {
        const bool multi = state == State::kMultiLiteral;
        if (byte == '\'') {
          const std::size_t quotes = Run(text, i, '\'');
          if (!multi) {
            state = State::kOut;
            *safe += '"';
          } else if (quotes >= 3) {
            // Quotes beyond three belong to the text, before its end.
            taken = quotes;
            *safe += std::string(quotes - 3, '\'') + "\"\"\"";
            state = State::kOut;
          } else {
            taken = quotes;
            *safe += std::string(quotes, '\'');
          }
          column += static_cast<std::uint32_t>(taken) - 1;
        } else if (byte == '\n' && !multi) {
          state = State::kOut;  // an unended text: the parser says so
          *safe += byte;
        } else if (byte == '\\') {
          *safe += "\\\\";
        } else if (byte == '"') {
          *safe += "\\\"";
        } else {
          *safe += unsafe ? Escape(c.code) : bytes;
        }
        break;
      }
    }
    if (byte == '\n' && taken == 1) {
      ++line;
      column = 1;
    } else {
      ++column;
    }
    i += taken;
  }
  return true;
}
