#ifndef TOOL_GLOBALS_H_
#define TOOL_GLOBALS_H_

#include "d88/d88_image.h"

// The tool's one image reader; closed when it is destroyed after main.
extern D88Image g_image;

// The tool's one data buffer. The identification sector and every cut file are
// read into its start; it is never cleared.
constexpr int kDataBufferSize = 0x50000;
extern unsigned char g_buffer[kDataBufferSize];

#endif  // TOOL_GLOBALS_H_
