// Helpers for driving the shell on the headless backend: the start-up run in process, clicks as
// a user makes them, steps that wait for something on the screen, and reading texts back from
// the framebuffer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/short_text.h"

namespace shell_test {

// Fresh backend and model state, then the program's start-up; fails the test when it does not
// return normally.
void StartProgram();

// The characters of `count` glyph cells at (x, y) whose pixels of `colour` form a glyph of the
// built-in font; '?' where no glyph matches.
std::string ReadText(int x, int y, int count, std::uint8_t colour);
std::string Bytes(const platform::ShortText& text);

// A left (or right) press held for two polls and released in place for three.
void Click(int x, int y);
void RightClick(int x, int y);
// DATEI, "Programm beenden", then "JA" or "NEIN".
void ChooseQuit(bool yes);
// Opens a menu at its button and clicks entry `entry` (1-based) of a menu whose box starts at
// (x1, y1).
void ChooseMenuEntry(int buttonX, int buttonY, int x1, int y1, int entry);

// Steps run from the poll hook: when a step's condition holds, its action runs (typically queueing
// input for the next polls) and the next step is waited for.
struct Step {
  std::function<bool()> condition;
  std::function<void()> action;
};
void SetSteps(std::initializer_list<Step> steps);
bool AllStepsDone();
// Also runs on every poll, before the steps; for recording what the screen shows meanwhile.
void SetWatcher(std::function<void()> watcher);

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
