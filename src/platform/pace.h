// The pace of a run in the window. The program was written for a machine on which one picture
// took a long time to draw, and its run controls rely on that: a click counts for the picture
// while it is drawn and for the "GO AB" box after it. So in the window, one picture of "Start"
// (and one generation of the plane editor's run) is spread over at least the pace, by waiting
// in its per-cell poll whenever the work runs ahead of its schedule: the cells still appear in
// their order, and every poll still reads the mouse.
//
// Without a window there is no pace: the calls wait for nothing and poll nothing, so the
// script runner, the batch runner and the tests see the program poll as it always did.
#pragma once

#include <cstdint>

namespace platform {

// In milliseconds a piece of work; 0 is no pace, as fast as the machine goes. The default lets
// a press begun up to 300 ms after the release of "GO" (a person's second click comes within
// that) still fall into the picture, with 200 ms to spare for a busy machine.
inline constexpr std::uint32_t kDefaultPaceMs = 500;
inline constexpr std::uint32_t kLongestPaceMs = 60000;

// A piece of work of `steps` PacedStep calls begins; the last call ends its time. Calls beyond
// `steps` wait for nothing.
void BeginPacedWork(std::uint32_t steps);
// After each step of the work, before its poll: waits while the work is ahead of its schedule,
// taking the window's input meanwhile.
void PacedStep();
void EndPacedWork();

}  // namespace platform
