#include "output/interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Read by the handler: a lock-free atomic is safe to use there.
std::atomic<const char*> g_pending{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free,
              "the handler reads the pending path without a lock");

// Removes the pending file, then lets the signal end the process: the
// disposition was reset on entry (SA_RESETHAND) and the signal raised here is
// delivered as soon as the handler returns. Only async-signal-safe calls.
extern "C" void RemovePendingAndEnd(int signal) {
  const char* path = g_pending.exchange(nullptr);
  if (path != nullptr) unlink(path);
  raise(signal);
}

sigset_t InterruptSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kInterrupts) sigaddset(&set, signal);
  return set;
}

}  // namespace

void InstallInterruptCleanup() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = RemovePendingAndEnd;
  action.sa_flags = SA_RESETHAND;
  // While one interrupt is handled, the others wait.
  action.sa_mask = InterruptSet();
  for (const int signal : kInterrupts) {
    struct sigaction old;
    if (sigaction(signal, nullptr, &old) != 0) continue;
    // A shell starts background jobs with SIGINT and SIGQUIT ignored, nohup
    // SIGHUP: those choices stand.
    if (old.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
  signal(SIGXFSZ, SIG_IGN);
}

void SetPendingTemporary(const char* path) { g_pending.store(path); }

HeldInterrupts::HeldInterrupts() {
  const sigset_t set = InterruptSet();
  sigprocmask(SIG_BLOCK, &set, &saved_);
}

HeldInterrupts::~HeldInterrupts() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
