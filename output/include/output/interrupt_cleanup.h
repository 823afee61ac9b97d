#ifndef OUTPUT_INTERRUPT_CLEANUP_H_
#define OUTPUT_INTERRUPT_CLEANUP_H_

// Removing the temporary output file when the run is interrupted, so that an
// interrupt never leaves one behind: SIGINT, SIGTERM, SIGHUP and SIGQUIT on
// POSIX (each then ends the process as it would have), Ctrl+C and Ctrl+Break
// on Windows.

#ifndef _WIN32
#include <signal.h>
#endif

// Installs the handlers that remove the pending temporary file when the run is
// interrupted. Signals ignored when the process started stay ignored. On
// POSIX, SIGXFSZ is ignored too: under a file-size limit, a write past it then
// fails with EFBIG and is reported, instead of killing the run with a
// temporary file left behind.
void InstallInterruptCleanup();

// The temporary output file that exists from now on (UTF-8 on Windows);
// nullptr when none. The text must stay valid until the next call.
void SetPendingTemporary(const char* path);

// Holds off interrupts for its lifetime, so that creating, renaming or
// removing a temporary file and recording it happen as one step: an interrupt
// in between would otherwise leave the file, or remove a name it never made.
class HeldInterrupts {
 public:
  HeldInterrupts();
  ~HeldInterrupts();
  HeldInterrupts(const HeldInterrupts&) = delete;
  HeldInterrupts& operator=(const HeldInterrupts&) = delete;

 private:
#ifndef _WIN32
  sigset_t saved_;  // the signal mask to restore
#endif
};

#endif  // OUTPUT_INTERRUPT_CLEANUP_H_
