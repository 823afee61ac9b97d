#ifndef TOOL_CONSOLE_H_
#define TOOL_CONSOLE_H_

// d88cut's standard output, written so that a failure is never lost: the first
// write that fails is kept with the system's reason, and the run reports it
// at its end.

// Starts a run's console: forgets an earlier run's failure, and makes sure
// descriptors 0 to 2 are open before the run opens any file, so that the image
// or an output file never takes the place of a closed standard stream (and
// receives the console's lines). A closed standard output then counts as
// failing once anything is written to it.
void StartConsole();

// d88cut's texts to standard output and standard error. Each is one of its
// own Shift_JIS texts; a format's `%s` arguments are names and the system's
// reasons, UTF-8 on Windows and bytes elsewhere. A file or a pipe receives
// the bytes as printf writes them; a Windows console receives the line as
// UTF-16 (see d88cut/console_text.h), so that it reads right under any
// console code page.
void PutOut(const char* text);
void PutErr(const char* text);
void PrintOut(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintErr(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Flushes standard output, so that a line on standard error comes after the
// lines printed before it.
void FlushOut();

// Flushes standard output; 0 when everything written reached it, otherwise the
// system's error number of the first failure.
int FinishOut();

#endif  // TOOL_CONSOLE_H_
