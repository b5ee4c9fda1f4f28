// Helpers for driving the shell on the headless backend: the start-up run in process, the menus
// chosen as a user chooses them, conditions the steps wait for, and the main loop under a poll
// budget. Clicks, steps and reading texts come from the test harness.
#pragma once

#include <cstdint>
#include <string>

#include "harness/frame.h"
#include "harness/input.h"
#include "harness/poll_steps.h"
#include "platform/short_text.h"

namespace shell_test {

// The program's state as when it is loaded, then its start-up; fails the test when that does
// not return normally.
void StartProgram();

std::string Bytes(const platform::ShortText& text);

// DATEI, "Programm beenden", then "JA" or "NEIN".
void ChooseQuit(bool yes);
// Opens a menu at its button and clicks entry `entry` (1-based) of a menu whose box starts at
// (x1, y1).
void ChooseMenuEntry(int buttonX, int buttonY, int x1, int y1, int entry);

// Conditions.
bool GoAbBoxShown();
bool MainLoopWaiting();  // the pointer is shown and no run box is up

// Runs the main loop under a poll budget; the exit code of RunGuarded, and whether the loop
// returned by itself.
struct LoopOutcome {
  int exitCode;
  bool returned;
};
LoopOutcome RunLoop(std::uint64_t pollBudget = 2'000'000);

}  // namespace shell_test
