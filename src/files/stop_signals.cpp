#include "files/stop_signals.h"

#include <unistd.h>

#include <csignal>

#include "platform/replacement.h"

namespace files {

namespace {

volatile std::sig_atomic_t firstSignal = 0;

void OnStopSignal(int signal) {
  if (firstSignal != 0) {
    platform::RemoveReplacementNames();
    ::_exit(StopExitCode(signal));
  }
  firstSignal = signal;
}

}  // namespace

void StopOnSignals() {
  struct sigaction stop{};
  stop.sa_handler = OnStopSignal;
  sigemptyset(&stop.sa_mask);
  // No SA_RESTART: a read that waits on a stream returns, so the work can look at the flag.
  stop.sa_flags = 0;
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &stop, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

int StopSignal() { return firstSignal; }

}  // namespace files
