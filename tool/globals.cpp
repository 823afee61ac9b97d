/*
 * Defines the reader and buffer that RunD88Cut passes to VisitDisks.
 */
#include "d88cut/globals.h"

D88Image g_image;
unsigned char g_buffer[kDataBufferSize];
