// The text screen and the end of the process: one line of output before the graphics screen is
// open, and program exit with an exit code.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/short_text.h"

namespace platform {

// Writes the text (code page 437) and a line end to standard output, as UTF-8.
void WriteLine(const ShortText& text);
// Every line written so far, in UTF-8, for tests.
const std::vector<std::string>& ConsoleLines();
void ClearConsoleLines();

// Ends the program with the exit code from wherever it is called. It unwinds to RunGuarded,
// which returns the code; nothing below it may catch ProgramHalt.
struct ProgramHalt {
  int exitCode;
};
[[noreturn]] void Halt(int exitCode);
// Runs the program and returns its exit code: 0 when it returns, the code of a Halt otherwise.
int RunGuarded(const std::function<void()>& program);

}  // namespace platform
