// Long work ended cleanly by SIGINT, SIGTERM and SIGHUP, as a terminal, a service manager and a
// closed session send them: the first asks the work to stop, and the work, which looks between
// its steps, drops what is half written, keeps what is complete and ends with 128 + the signal's
// number (130, 143, 129), as shells expect. A second of them ends the process at once, with the
// same code, after removing the names of the files under way (platform/replacement.h), so
// nothing half written stays even then.
//
// A blocking read or write of a stream is interrupted by the first signal: reads give up with
// Fault::Stopped (files/file_input.h); a write goes on until its reader takes it or the second
// signal comes. Writing to a pipe that no one reads any more fails (EPIPE) instead of ending the
// process, so that failure is reported like any other.
#pragma once

namespace files {

// Installs the handlers; for the tools' main functions, not for the window program.
void StopOnSignals();
// The first signal that came, 0 while none did.
int StopSignal();
inline bool StopRequested() { return StopSignal() != 0; }
// The exit code of work ended by that signal.
inline int StopExitCode(int signal) { return 128 + signal; }

}  // namespace files
