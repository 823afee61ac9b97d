#ifndef USERTEXT_TOOL_LINES_H_
#define USERTEXT_TOOL_LINES_H_

// The console lines of the tools that write images (d88put, d88patch): each
// shown by ShownText, so that no name can drive the terminal, and written
// through PrintUtf8, so that names (UTF-8 on Windows) read right on a console.

#include <cstdarg>

// One line "PROGRAM: TEXT" on standard error, TEXT made from `format` as
// printf makes it. Returns 1, the status of a run that failed.
int FailLineV(const char* program, const char* format, std::va_list args);

// A line on standard output, TEXT made as above; a failure to write it is
// kept for FinishLines.
void PrintLineV(const char* format, std::va_list args);

// A file or a pipe takes standard output through the stream's buffer, so a
// full disk or a closed pipe may show only once it is flushed: `status`, or
// after the line "PROGRAM: standard output: REASON" 1, when the flush or an
// earlier line failed. Forgets that failure, for the next run in the process.
int FinishLines(const char* program, int status);

#endif  // USERTEXT_TOOL_LINES_H_
