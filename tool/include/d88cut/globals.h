#ifndef D88CUT_GLOBALS_H_
#define D88CUT_GLOBALS_H_

#include "d88/d88_image.h"

// The tool's one image reader; closed when it is destroyed after main. Only
// the run's start hands it on; everything below takes it as a parameter.
extern D88Image g_image;

// The tool's one data buffer. The identification sector and every cut file are
// read into its start; it is never cleared.
constexpr int kDataBufferSize = 0x50000;
extern unsigned char g_buffer[kDataBufferSize];

#endif  // D88CUT_GLOBALS_H_
