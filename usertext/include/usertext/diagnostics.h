#ifndef USERTEXT_DIAGNOSTICS_H_
#define USERTEXT_DIAGNOSTICS_H_

// What every tool says when its image does not open or its standard output
// fails: the system's reason, the open failure's word, the last flush of
// standard output, and the report tools' lines for them.

// The system's reason for errno value `error`; EIO's for 0, when a failure
// came without one.
const char* ReasonText(int error);

// "cannot read" when a read of an opened file failed (`inRead`), otherwise
// "cannot open".
const char* OpenFailureWord(bool inRead);

// Flushes standard output, through whose buffer a tool's lines went (a full
// disk or a closed pipe shows only then): 0 when everything reached it,
// otherwise errno as the flush or an earlier write left it, EIO for none.
// `written`: false when a write past the buffer (to a Windows console) failed.
int FlushStandardOutput(bool written = true);

// The report tools' last flush: `status`, or when FlushStandardOutput fails one
// line "PROGRAM: cannot write the WHAT: REASON" and `failed`.
int FinishOutput(const char* program, const char* what, int status, int failed,
                 bool written = true);

// The report tools' line for an image that did not open: "PROGRAM: PATH:
// cannot open: REASON", or "cannot read" (OpenFailureWord), the path escaped
// (EscapeBytes), the reason ReasonText's for `error`; returns `failed`.
int CannotOpen(const char* program, const char* path, bool inRead, int error, int failed);

#endif  // USERTEXT_DIAGNOSTICS_H_
