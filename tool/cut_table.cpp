#include "tool/cut_table.h"

#include "tool/globals.h"

const CutEntry kCutTable[] = {
    {"PROG1", 0, 2, 0x3700},
    {"PROG2", 67, 5, 0x3000},
    {"NORMAL", 3, 9, 0x3000},
    {"SASURAI", 42, 1, 0x3000},
    {"POCO", 70, 5, 0x8800},
    {"", 0, 0, 0},
};

// Every row is read whole into g_buffer.
static_assert(0x8800 <= kBufferSize, "largest row fits the buffer");
