// The reads of the clock this thread has made since it started, counted by a clock_gettime of the
// test program's own that every library of the process calls in place of the C library's.
#pragma once

#include <cstdint>

namespace test_clock {

std::uint64_t ReadsOnThisThread();

}  // namespace test_clock
