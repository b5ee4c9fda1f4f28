// The script runner: drives the real program on the headless backend from a script of mouse
// states, keys, waits and checks, and writes screenshots. The format is described in the README.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace script {

enum class Op : std::uint8_t {
  Mouse,           // queue mouse states; done when the program has read them all
  Settle,          // done after `polls` polls in a row without drawing
  Wait,            // done after `polls` polls
  Keys,            // queue key codes
  Close,           // the window's close button
  Drop,            // a file of the working directory dropped onto the window
  Screenshot,      // write NAME.png
  ExpectPixel,     // framebuffer index at (x, y)
  ExpectRect,      // every framebuffer index in (x, y)-(x2, y2)
  ExpectRgb,       // presented colour at (x, y)
  ExpectText,      // glyphs of the built-in font at (x, y) in one colour
  ExpectConsole,   // a console line equal to `text`
  ExpectFile,      // a file exists in the working directory
  ExpectSameFile,  // a file in the working directory equals one beside the script
  ExpectScreen,    // the framebuffer equals the one an earlier screenshot wrote, outside a rectangle
  ExpectEnd,       // the program ends by itself (optionally with `exitCode`)
};

struct MouseState {
  int x, y, buttons, polls;
};

struct Step {
  Op op;
  int line;                          // in the script, for messages
  int x = 0, y = 0, x2 = 0, y2 = 0;
  std::vector<MouseState> mouse;     // Mouse
  std::uint64_t polls = 0;           // Settle, Wait
  std::vector<std::uint8_t> bytes;   // Keys; ExpectText: the text in code page 437
  std::string text;                  // ExpectConsole (UTF-8); Screenshot, ExpectScreen, Drop and file names
  std::string other;                 // ExpectSameFile: the file beside the script
  std::uint32_t rgb = 0;             // ExpectRgb, 0xRRGGBB
  std::uint8_t colour = 0;           // ExpectPixel, ExpectRect, ExpectText
  bool withPointer = false;          // Screenshot
  bool outside = false;              // ExpectScreen: compared outside (x, y)-(x2, y2) only
  bool anyExitCode = true;           // ExpectEnd
  int exitCode = 0;
};

struct Script {
  std::vector<Step> steps;
  std::uint64_t budget = 20'000'000;  // polls for the whole run
  bool mouseAbsent = false;
  bool screenFails = false;
};

// A screenshot's name without its ".png": "main" and "main.png" are one screenshot.
std::string ScreenshotKey(const std::string& name);

// Steps that only look at what the program left behind: they may follow the program's end.
bool ChecksOnly(Op op);

// Parses a whole script. On a fault: false, and `error` names the line and the fault.
bool ParseScript(const std::string& text, Script& script, std::string& error);

struct Outcome {
  bool passed = false;
  bool endedByItself = false;   // false: stopped at the end of the script, by a failed check or the budget
  int exitCode = 0;             // the program's, when it ended by itself
  bool budgetExhausted = false;
  std::uint64_t polls = 0;
  std::string message;          // one line saying what happened
};

// Runs `program` (the whole program, e.g. shell::RunProgram) under the script. Screenshots go to
// outputFolder; ExpectSameFile names files relative to scriptFolder; ExpectFile and the program
// itself use the current directory.
using Program = void (*)();
Outcome RunScript(const Script& script, Program program, const std::string& outputFolder,
                  const std::string& scriptFolder);

// The command line of a runner executable: SCRIPT OUTPUT-FOLDER, or --help or --version alone.
// Returns the process exit code: 0 the script passed (or the help or version was written), 1 it
// failed, 2 it could not be read or run.
int RunnerMain(int argc, char** argv, Program program);
// What --help writes, for the runner named `self`.
std::string RunnerUsageText(const std::string& self);

}  // namespace script
