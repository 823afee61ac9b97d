#include "d88cut/globals.h"

#include "gamedisk/cut_table.h"

D88Image g_image;
unsigned char g_buffer[kDataBufferSize];

// Every row is read whole into g_buffer; a row that did not fit would be
// skipped as unreadable.
static_assert(LargestCutRowSize() <= kDataBufferSize,
              "every cut row fits g_buffer");
