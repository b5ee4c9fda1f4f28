// The scripted backend: no window. Input comes from queues filled by a test or by the script
// runner, the presented frame can be written as a PNG, and a poll budget stops a program that
// never reaches the next step instead of letting it hang.
// The frame is written as a PNG by platform/screen_png.h.
//
// A "poll" is one call of backend::Poll(), which the core makes from every input poll (mouse
// state, KeyPressed, ReadKey). A "mouse poll" is a read of the mouse state (driver function 3).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/short_text.h"

namespace platform::headless {

// The exit code of a program stopped because it used up its poll budget.
inline constexpr int kBudgetExhaustedExitCode = 124;

// Fresh driver, screen, key queue, speaker log, console lines, close requests and DOS status;
// empty queues, no budget, no poll hook, mouse present, screen opening works, poll count 0.
void Reset();

// The next `polls` mouse polls deliver this state (position clamped by the driver). Queued states
// follow one another; after the queue is used up the last state holds.
void QueueMouse(int x, int y, int buttons, int polls = 1);
// Mouse polls still to be served from the queue.
std::uint64_t QueuedMousePolls();

// Key codes become readable (KeyPressed true) at the poll `afterPolls` polls from now; with 0
// at the very next poll. An extended key is the code 0 followed by its scan code.
void QueueKeys(std::initializer_list<std::uint8_t> codes, std::uint64_t afterPolls = 0);
void QueueKeyBytes(const std::uint8_t* codes, std::size_t count, std::uint64_t afterPolls = 0);
// Typed text: its code page 437 bytes, one key each.
void QueueText(const ShortText& text, std::uint64_t afterPolls = 0);
void QueueExtendedKey(std::uint8_t scanCode, std::uint64_t afterPolls = 0);

// More polls than this: Halt(kBudgetExhaustedExitCode). Reset leaves no budget.
void SetPollBudget(std::uint64_t polls);
bool BudgetExhausted();
std::uint64_t PollCount();

// Called at the end of every poll, after input has been delivered; the script runner drives a
// program through it. It may queue input, take screenshots or Halt. nullptr: none.
using PollHook = void (*)();
void SetPollHook(PollHook hook);

void SetMousePresent(bool present);
void SetScreenOpenFails(bool fails);
// Whether InitGraph opened the (virtual) screen and CloseGraph has not closed it.
bool ScreenOpen();

// The speaker's current tone in hertz, 0 when silent.
std::uint16_t CurrentTone();
// Milliseconds the program has waited through Delay.
std::uint64_t WaitedMilliseconds();

}  // namespace platform::headless
