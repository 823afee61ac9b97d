#include "tool/cut_table.h"

#include "tool/globals.h"

constexpr CutEntry kCutTable[] = {
    {"PROG1", 0, 2, 0x3700},
    {"PROG2", 67, 5, 0x3000},
    {"NORMAL", 3, 9, 0x3000},
    {"SASURAI", 42, 1, 0x3000},
    {"POCO", 70, 5, 0x8800},
    {"", 0, 0, 0},
};

namespace {

// Every row is read whole into g_buffer; a row that did not fit would be
// skipped as unreadable.
constexpr bool EveryRowFitsTheBuffer() {
  for (const CutEntry& row : kCutTable) {
    if (row.size < 0 || row.size > kDataBufferSize) return false;
  }
  return true;
}
static_assert(EveryRowFitsTheBuffer(), "every cut row fits g_buffer");

}  // namespace
