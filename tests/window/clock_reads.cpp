#include "clock_reads.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {
thread_local std::uint64_t reads = 0;
}  // namespace

// The kernel's answer, which is the C library's without its shortcut in the process's memory.
extern "C" int clock_gettime(clockid_t id, struct timespec* t) {
  ++reads;
  return static_cast<int>(syscall(SYS_clock_gettime, id, t));
}

namespace test_clock {

std::uint64_t ReadsOnThisThread() { return reads; }

}  // namespace test_clock
