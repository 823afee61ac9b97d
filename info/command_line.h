#ifndef INFO_COMMAND_LINE_H_
#define INFO_COMMAND_LINE_H_

// The exit of the report tools: the last flush of standard output, and an
// image that cannot be opened. (Their options are read by the rules every
// tool shares, usertext/option_parser.h.)

// Flushes standard output, through whose buffer everything went (a full disk
// or a closed pipe shows only then): `status`, or when it failed one line
// "PROGRAM: cannot write the WHAT: REASON" and `failed`. `written`: false
// when a write past the buffer (to a Windows console) failed.
int FinishOutput(const char* program, const char* what, int status, int failed,
                 bool written = true);

// "PROGRAM: PATH: cannot open: REASON" (the path escaped, `error` an errno
// value, 0 for EIO); returns `failed`.
int CannotOpen(const char* program, const char* path, int error, int failed);

#endif  // INFO_COMMAND_LINE_H_
