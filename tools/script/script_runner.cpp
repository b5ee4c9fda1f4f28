#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "harness/frame_compare.h"
#include "harness/glyphs.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/present.h"
#include "platform/screen_png.h"
#include "script.h"

namespace script {
namespace {

// Kept outside the functions because the poll hook takes no arguments, so OnPoll has no other way
// to find its place.
struct Run {
  const Script* script = nullptr;
  std::string outputFolder, scriptFolder;
  std::size_t current = 0;     // the step being carried out
  bool started = false;        // whether the current step has been begun
  // quietPolls counts unchanged polls in a row and lastChange is the screen change count they are
  // measured against, both for Settle. waitUntil is an absolute poll count, not a remaining
  // number.
  std::uint64_t quietPolls = 0, lastChange = 0, waitUntil = 0;
  // Tells a halt made by the script from an end the program reached alone; RunScript picks its
  // verdict by it.
  bool stoppedByScript = false;
  bool failed = false;
  std::string failure;
  // The framebuffer as each screenshot found it, by ScreenshotKey, for expect-screen.
  std::map<std::string, std::vector<std::uint8_t>> screenshots;
};

Run run;

std::string At(const Step& s) { return "line " + std::to_string(s.line) + ": "; }

// Pads to six digits, so 0xff gives "0000ff". The width holds for the next number only, which is
// why it is set afresh in each call.
std::string Hex(std::uint32_t rgb) {
  std::ostringstream o;
  o.width(6);
  o.fill('0');
  o << std::hex << rgb;
  return o.str();
}

std::string Point(int x, int y) {
  std::ostringstream o;
  o << '(' << x << ", " << y << ')';
  return o.str();
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
  // Binary mode keeps line ends untranslated, so the sizes and byte offsets reported for
  // ExpectSameFile are those on disk.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The checks; each says what it found when it fails.
bool Check(const Step& s, std::string& why) {
  switch (s.op) {
    case Op::Screenshot: {
      const std::string key = ScreenshotKey(s.text);
      const std::uint8_t* pixels = platform::ScreenPixels();
      run.screenshots[key].assign(pixels, pixels + platform::kScreenWidth * platform::kScreenHeight);
      std::string path = (std::filesystem::path(run.outputFolder) / (key + ".png")).string();
      if (platform::WriteScreenPng(path, s.withPointer)) return true;
      why = "could not write " + path;
      return false;
    }
    case Op::ExpectPixel: {
      std::uint8_t found = platform::GetPixelAbs(s.x, s.y);
      if (found == s.colour) return true;
      why = "expected colour " + std::to_string(s.colour) + " at " + Point(s.x, s.y) + ", found " +
            std::to_string(found);
      return false;
    }
    case Op::ExpectRect:
      for (int y = s.y; y <= s.y2; ++y)
        for (int x = s.x; x <= s.x2; ++x)
          if (platform::GetPixelAbs(x, y) != s.colour) {
            why = "expected colour " + std::to_string(s.colour) + " in " + Point(s.x, s.y) + "-" +
                  Point(s.x2, s.y2) + ", found " + std::to_string(platform::GetPixelAbs(x, y)) +
                  " at " + Point(x, y);
            return false;
          }
      return true;
    case Op::ExpectRgb: {
      platform::Rgb c = platform::PresentedColour(platform::GetPixelAbs(s.x, s.y));
      std::uint32_t found = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
      if (found == s.rgb) return true;
      why = "expected " + Hex(s.rgb) + " shown at " + Point(s.x, s.y) + ", found " + Hex(found);
      return false;
    }
    case Op::ExpectText: {
      // Set glyph bits must be in the colour and clear ones must not, so a different text in
      // the same colour, or a bar of it, cannot pass. The parser keeps the text on the screen.
      const std::optional<harness::TextDifference> d =
          harness::FindTextDifference(platform::ScreenPixels(), s.x, s.y, s.bytes, s.colour);
      if (!d) return true;
      why = "the text differs at " + Point(d->x, d->y) + " (character " + std::to_string(d->character) +
            "): colour " + std::to_string(d->found) + (d->glyphPixel ? " where " : " where no ") +
            "glyph pixel of colour " + std::to_string(s.colour) + " belongs";
      return false;
    }
    case Op::ExpectConsole:
      for (const std::string& l : platform::ConsoleLines())
        if (l == s.text) return true;
      why = "no console line \"" + s.text + "\"";
      if (!platform::ConsoleLines().empty()) why += "; the last was \"" + platform::ConsoleLines().back() + "\"";
      return false;
    case Op::ExpectFile: {
      // A name the host cannot take, or a folder that has lost its path, holds no file either.
      std::error_code error;
      if (std::filesystem::is_regular_file(s.text, error)) return true;
      const std::filesystem::path folder = std::filesystem::current_path(error);
      why = "no file " + s.text + " in " + (error ? "the program's folder, which has no path" : folder.string());
      return false;
    }
    case Op::ExpectSameFile: {
      std::string a, b;
      std::filesystem::path other = std::filesystem::path(run.scriptFolder) / s.other;
      if (!ReadWholeFile(s.text, a)) {
        why = "cannot read " + s.text;
        return false;
      }
      if (!ReadWholeFile(other, b)) {
        why = "cannot read " + other.string();
        return false;
      }
      if (a == b) return true;
      std::size_t i = 0;
      while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
      why = s.text + " (" + std::to_string(a.size()) + " bytes) differs from " + other.string() + " (" +
            std::to_string(b.size()) + " bytes) first at byte " + std::to_string(i);
      return false;
    }
    case Op::ExpectScreen: {
      // The parser saw the screenshot before this line.
      const std::string key = ScreenshotKey(s.text);
      const std::vector<std::uint8_t>& then = run.screenshots.at(key);
      const std::uint8_t* now = platform::ScreenPixels();
      std::optional<harness::FrameRect> leftOut;
      if (s.outside) leftOut = harness::FrameRect{s.x, s.y, s.x2, s.y2};
      const harness::FrameDifference d = harness::CompareFrames(then.data(), now, leftOut);
      if (d.count == 0) return true;
      why = std::to_string(d.count) + " pixels differ from screenshot " + s.text + ", the first at " +
            Point(d.x, d.y) + ": colour " + std::to_string(d.actual) + ", then " + std::to_string(d.expected);
      // Both pictures in the palette of now, for a person to hold side by side.
      const std::filesystem::path stem = std::filesystem::path(run.outputFolder) / key;
      const std::string expected = stem.string() + "-expected.png", actual = stem.string() + "-actual.png";
      if (platform::WriteIndexedPng(expected, then.data()) && platform::WriteIndexedPng(actual, now))
        why += "; pictures: " + expected + " and " + actual;
      else
        why += "; the pictures could not be written to " + run.outputFolder;
      return false;
    }
    default:
      return true;
  }
}

// The script fails at the step and ends the program.
[[noreturn]] void Fail(const Step& s, const std::string& why) {
  run.failed = true;
  run.failure = At(s) + why;
  run.stoppedByScript = true;
  platform::Halt(0);
}

// Begins a step. True when it is complete at once.
bool Begin(const Step& s) {
  switch (s.op) {
    case Op::Mouse:
      for (const MouseState& m : s.mouse) platform::headless::QueueMouse(m.x, m.y, m.buttons, m.polls);
      return false;
    case Op::Settle:
      run.quietPolls = 0;
      run.lastChange = platform::ScreenChangeCount();
      return false;
    case Op::Wait:
      run.waitUntil = platform::headless::PollCount() + s.polls;
      return false;
    case Op::Keys:
      platform::headless::QueueKeyBytes(s.bytes.data(), s.bytes.size());
      return true;
    case Op::Close:
      platform::RequestClose();
      return true;
    case Op::Drop: {
      std::error_code error;
      const std::filesystem::path path = std::filesystem::absolute(s.text, error);
      if (error) Fail(s, "drop: " + s.text + " has no path: the program's folder has none (" + error.message() + ")");
      platform::DropFile(path.string());
      return true;
    }
    case Op::ExpectEnd:
      return false;
    default: {
      std::string why;
      if (!Check(s, why)) Fail(s, why);
      return true;
    }
  }
}

bool Finished(const Step& s) {
  switch (s.op) {
    case Op::Mouse:
      return platform::headless::QueuedMousePolls() == 0;
    case Op::Settle: {
      std::uint64_t change = platform::ScreenChangeCount();
      if (change != run.lastChange) {
        run.lastChange = change;
        run.quietPolls = 0;
        return false;
      }
      // Relies on OnPoll calling this once per poll. For 3 polls, begun at poll 10 with a still
      // screen, it ends at poll 13; a change seen at poll 12 restarts the count and moves the end
      // to 15.
      return ++run.quietPolls >= s.polls;
    }
    case Op::Wait:
      return platform::headless::PollCount() >= run.waitUntil;
    default:
      return false;  // ExpectEnd: only the program's own end completes it
  }
}

void OnPoll() {
  const std::vector<Step>& steps = run.script->steps;
  // Steps that complete at once run one after another within a single poll, so a row of checks
  // sees the program at the same moment.
  while (run.current < steps.size()) {
    const Step& s = steps[run.current];
    if (!run.started) {
      run.started = true;
      if (!Begin(s)) return;  // its first poll is the next one
    } else if (!Finished(s)) {
      return;
    }
    ++run.current;
    run.started = false;
  }
  // Reached when no step is left, and on the first poll if the script is empty. The flag must be
  // set before Halt, or the stop would be judged as the program's own end.
  run.stoppedByScript = true;
  platform::Halt(0);
}

// What is left once the program has ended by itself: the end must have been expected there,
// and the checks after it are made on what the program left behind.
void AfterOwnEnd(Outcome& o) {
  const std::vector<Step>& steps = run.script->steps;
  std::size_t end = run.current;
  // The program may end while the step just before the expected end is still being served:
  // the release of a click on "JA" is read once, not as often as it was queued.
  if (end < steps.size() && steps[end].op != Op::ExpectEnd && end + 1 < steps.size() &&
      steps[end + 1].op == Op::ExpectEnd)
    ++end;
  if (end >= steps.size() || steps[end].op != Op::ExpectEnd) {
    // Names the step that was under way, or says that all steps were already done.
    o.message = (run.current < steps.size() ? At(steps[run.current]) : std::string("after the last step: ")) +
                "the program ended by itself (exit code " + std::to_string(o.exitCode) +
                ") before the script expected it";
    return;
  }
  const Step& e = steps[end];
  if (!e.anyExitCode && e.exitCode != o.exitCode) {
    o.message = At(e) + "expected exit code " + std::to_string(e.exitCode) + ", the program ended with " +
                std::to_string(o.exitCode);
    return;
  }
  // These steps never went through OnPoll, since polling stopped with the program.
  for (std::size_t i = end + 1; i < steps.size(); ++i) {
    std::string why;
    if (!Check(steps[i], why)) {
      o.message = At(steps[i]) + why;
      return;
    }
  }
  o.passed = true;
  o.message = "the program ended by itself with exit code " + std::to_string(o.exitCode);
}

}  // namespace

Outcome RunScript(const Script& script, Program program, const std::string& outputFolder,
                  const std::string& scriptFolder) {
  run = Run{};
  // Only a pointer is kept, so the caller's script must outlive the run.
  run.script = &script;
  run.outputFolder = outputFolder;
  run.scriptFolder = scriptFolder;

  platform::headless::Reset();
  platform::headless::SetMousePresent(!script.mouseAbsent);
  platform::headless::SetScreenOpenFails(script.screenFails);
  platform::headless::SetPollBudget(script.budget);
  platform::headless::SetPollHook(OnPoll);
  int exitCode = platform::RunGuarded([program] { program(); });
  // Removed as soon as the program is over, so no later poll can advance the script.
  platform::headless::SetPollHook(nullptr);

  Outcome o;
  o.polls = platform::headless::PollCount();
  // Tested first, so a run that used up its budget is reported as such whatever the other flags
  // say.
  if (platform::headless::BudgetExhausted()) {
    o.budgetExhausted = true;
    o.message = (run.current < script.steps.size() ? At(script.steps[run.current]) : std::string()) +
                "the poll budget of " + std::to_string(script.budget) + " polls ran out";
  } else if (run.stoppedByScript) {
    o.passed = !run.failed;
    o.message = run.failed ? run.failure : "the script ended with the program still running";
  } else {
    o.endedByItself = true;
    // Passed on only here, because after a halt by the script the code is not the program's own
    // choice.
    o.exitCode = exitCode;
    AfterOwnEnd(o);
  }
  return o;
}

std::string RunnerUsageText(const std::string& self) {
  return "Usage: " + self + " SCRIPT OUTPUT-FOLDER\n"
         "       " + self + " --help | --version\n"
         "\n"
         "Runs Vexa 3D without a window, driven by SCRIPT (one command a line: mouse states, clicks,\n"
         "keys, waits, screenshots and checks), and writes its screenshots into OUTPUT-FOLDER.\n"
         "\n"
         "  --help     this text\n"
         "  --version  the program's version\n"
         "\n"
         "Exit code 0: the script passed; 1: it failed; 2: the script or the folder could not be used.\n";
}

int RunnerMain(int argc, char** argv, Program program) {
  const std::string self = std::filesystem::path(argc > 0 && argv[0] ? argv[0] : "vexa3d-script").filename().string();
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << RunnerUsageText(self);
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << self << " " << VEXA_VERSION << "\n";
    return 0;
  }
  if (argc != 3) {
    std::cerr << "usage: " << self << " SCRIPT OUTPUT-FOLDER (see " << self << " --help)\n";
    return 2;
  }
  std::string text;
  if (!ReadWholeFile(argv[1], text)) {
    std::cerr << self << ": cannot read " << argv[1] << "\n";
    return 2;
  }
  Script s;
  std::string error;
  if (!ParseScript(text, s, error)) {
    std::cerr << argv[1] << ": " << error << "\n";
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[2], ec);
  if (!std::filesystem::is_directory(argv[2], ec)) {
    std::cerr << self << ": cannot create the output folder " << argv[2] << "\n";
    return 2;
  }
  std::error_code outputError, scriptError;
  const std::filesystem::path outputFolder = std::filesystem::absolute(argv[2], outputError);
  const std::filesystem::path scriptFolder = std::filesystem::absolute(argv[1], scriptError).parent_path();
  if (outputError || scriptError) {
    std::cerr << self << ": the current folder has no path ("
              << (outputError ? outputError : scriptError).message() << ")\n";
    return 2;
  }

  Outcome o = RunScript(s, program, outputFolder.string(), scriptFolder.string());
  std::cout << "script: " << o.message << "\n";
  if (o.endedByItself)
    std::cout << "program: ended by itself, exit code " << o.exitCode << "\n";
  else
    std::cout << "program: did not end by itself\n";
  std::cout << "polls: " << o.polls << "\n";
  std::cout << "result: " << (o.passed ? "PASS" : "FAIL") << std::endl;
  return o.passed ? 0 : 1;
}

}  // namespace script
