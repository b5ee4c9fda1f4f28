// The text screen before the graphics screen opens, and the end of the program.
#include "platform/console.h"

#include <cstdio>

namespace platform {

namespace {
std::vector<std::string> consoleLines;
}  // namespace

void WriteLine(const ShortText& text) {
  std::string line = Utf8FromShortText(text);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  consoleLines.push_back(std::move(line));
}

const std::vector<std::string>& ConsoleLines() { return consoleLines; }
void ClearConsoleLines() { consoleLines.clear(); }

void Halt(int exitCode) { throw ProgramHalt{exitCode}; }

int RunGuarded(const std::function<void()>& program) {
  try {
    program();
  } catch (const ProgramHalt& halt) {
    return halt.exitCode;
  }
  return 0;
}

}  // namespace platform
