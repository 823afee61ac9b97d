#include "output/interrupt_cleanup.h"

#include <windows.h>

#include <atomic>

namespace {

// Windows runs a console control handler on a thread of its own, so the
// handler and HeldInterrupts take one lock: an interrupt waits for a step in
// progress to finish, and the main thread's next step waits, for ever, once
// the handler has the lock.
SRWLOCK g_lock = SRWLOCK_INIT;
std::atomic<const char*> g_pending{nullptr};

BOOL WINAPI RemovePendingAndEnd(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:  // the console window is being closed
      break;
    default:
      return FALSE;  // log-off and shut-down reach services only
  }
  AcquireSRWLockExclusive(&g_lock);  // never released: the process ends here
  // The file may still be open on the main thread; it was opened shared for
  // deletion, and goes when the process's handles close. Its UTF-8 path is
  // widened into storage of its own: the main thread may be stopped inside
  // the allocator.
  const char* path = g_pending.exchange(nullptr);
  static wchar_t wide[32768];  // the longest path Windows takes
  if (path != nullptr && MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, 32768) > 0) {
    DeleteFileW(wide);
  }
  // The status the default handler ends the process with. TerminateProcess,
  // as the default handler does in effect: ExitProcess would run the C
  // runtime's exit code while the main thread may hold its locks.
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return TRUE;
}

}  // namespace

// A process started with Ctrl+C ignored gets no Ctrl+C events at all, so that
// choice stands, as for ignored signals on POSIX.
void InstallInterruptCleanup() { SetConsoleCtrlHandler(RemovePendingAndEnd, TRUE); }

void SetPendingTemporary(const char* path) { g_pending.store(path); }

HeldInterrupts::HeldInterrupts() { AcquireSRWLockExclusive(&g_lock); }

HeldInterrupts::~HeldInterrupts() { ReleaseSRWLockExclusive(&g_lock); }
