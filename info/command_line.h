#ifndef INFO_COMMAND_LINE_H_
#define INFO_COMMAND_LINE_H_

// The exit of the report tools: the last flush of standard output, and an
// image that cannot be opened. (Their options are read by the rules every
// tool shares, usertext/option_parser.h.)

class D88Image;

// Flushes standard output, through whose buffer everything went (a full disk
// or a closed pipe shows only then): `status`, or when it failed one line
// "PROGRAM: cannot write the WHAT: REASON" and `failed`. `written`: false
// when a write past the buffer (to a Windows console) failed.
int FinishOutput(const char* program, const char* what, int status, int failed,
                 bool written = true);

// Why `image` did not open `path`: "PROGRAM: PATH: cannot open: REASON", or
// "cannot read" when a read of the opened file failed (the path escaped, the
// reason the system's for the reader's errno value, EIO for none); returns
// `failed`.
int CannotOpen(const char* program, const char* path, const D88Image& image, int failed);

#endif  // INFO_COMMAND_LINE_H_
