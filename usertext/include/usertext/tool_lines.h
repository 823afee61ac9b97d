#ifndef USERTEXT_TOOL_LINES_H_
#define USERTEXT_TOOL_LINES_H_

// The console lines of the tools that write files (d88put, d88patch, d88get,
// d88conv): each shown by ShownText, so that no name can drive the terminal,
// and written through PrintUtf8, so that names (UTF-8 on Windows) read right on a
// console. (Only conversions that every printf knows, as MinGW checks
// against Microsoft's.)

class ToolLines {
 public:
  explicit constexpr ToolLines(const char* program) : program_(program) {}

  // One line "PROGRAM: TEXT" on standard error, TEXT made from `format` as
  // printf makes it. Returns 1, the status of a run that failed.
  int Fail(const char* format, ...) const __attribute__((format(printf, 2, 3)));

  // The line of an image that did not open: "PROGRAM: PATH: cannot open:
  // REASON", or "cannot read" when it failed in a read (OpenFailureWord),
  // with the system's reason for `error`. Returns 1.
  int CannotOpen(const char* path, bool inRead, int error) const;

  // A line on standard output, made as above; a failure to write it is kept
  // for Finish.
  void Print(const char* format, ...) const __attribute__((format(printf, 2, 3)));

  // A file or a pipe takes standard output through the stream's buffer, so a
  // full disk or a closed pipe may show only once it is flushed: `status`,
  // or after the line "PROGRAM: standard output: REASON" 1, when the flush
  // or an earlier line failed. Forgets that failure, for the next run in the
  // process.
  int Finish(int status) const;

 private:
  const char* program_;
};

#endif  // USERTEXT_TOOL_LINES_H_
