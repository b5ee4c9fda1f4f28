/*
 * Turns the text of a script into settings and a list of steps, stopping at the first faulty line.
 * ParseScript cuts a line into tokens, handles settings itself and gives other commands to
 * ParseAction, which fills one Step through a LineParser. The readers of LineParser share one
 * fault text, so a chain of them joined by && stops at the first bad argument and leaves the
 * message for ParseScript, which puts the line number in front. Rules that span lines, such as
 * settings before actions, are kept in ParseScript.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <sstream>

#include "platform/short_text.h"
#include "script.h"

namespace script {
namespace {

struct KeyName {
  const char* name;
  std::uint8_t code;
  bool extended;  // sent as 0 followed by the code (the scan code)
};

// Names must be in lower case, since ParseKeys lowers the script's word before comparing. "up"
// queues 0 and then 72, "enter" just 13.
constexpr KeyName kKeyNames[] = {
    {"backspace", 8, false}, {"tab", 9, false},     {"enter", 13, false},   {"esc", 27, false},
    {"space", 32, false},    {"up", 72, true},      {"down", 80, true},     {"left", 75, true},
    {"right", 77, true},     {"home", 71, true},    {"end", 79, true},      {"pgup", 73, true},
    {"pgdn", 81, true},      {"ins", 82, true},     {"del", 83, true},      {"f1", 59, true},
    {"f2", 60, true},        {"f3", 61, true},      {"f4", 62, true},       {"f5", 63, true},
    {"f6", 64, true},        {"f7", 65, true},      {"f8", 66, true},       {"f9", 67, true},
    {"f10", 68, true},
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Token {
  std::string text;
  // Lets the parsers tell "5" in quotes, which is text, from the number 5, and keeps an empty
  // quoted text as an argument.
  bool quoted;
};

// Splits a line into words and "quoted texts" (\" and \\ inside quotes); # starts a comment.
bool Tokenise(const std::string& line, std::vector<Token>& tokens, std::string& fault) {
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string t;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // i already stands behind d, so line[i] is the character after the backslash. Other pairs
        // stay as they are: \n in quotes remains a backslash and an n.
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) d = line[i++];
        t += d;
      }
      if (!closed) {
        fault = "unterminated quoted text";
        return false;
      }
      tokens.push_back({t, true});
    } else {
      // A word ends at white space or at #, but not at a quote: x#y is the word x and a comment,
      // while ab"c is a single word.
      std::size_t start = i;
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '#') ++i;
      tokens.push_back({line.substr(start, i - start), false});
    }
  }
  return true;
}

bool ParseInt(const Token& t, long long min, long long max, long long& value) {
  if (t.quoted || t.text.empty()) return false;
  const char* end = t.text.data() + t.text.size();
  auto [p, ec] = std::from_chars(t.text.data(), end, value);
  // p == end refuses trailing characters, as in "12px". A number outside min..max has already been
  // stored in `value` by now, so callers must not use it after false.
  return ec == std::errc() && p == end && value >= min && value <= max;
}

// A button mask: a number 0..7 or names joined by '+': left, right, middle, none.
bool ParseButtons(const Token& t, int& buttons) {
  long long n;
  // A number outside 0..7 is not refused here but falls through to the names, where it matches
  // none of them.
  if (ParseInt(t, 0, 7, n)) {
    buttons = static_cast<int>(n);
    return true;
  }
  if (t.quoted) return false;
  buttons = 0;
  std::stringstream parts(Lower(t.text));
  std::string part;
  // The names are or-ed together, so "left+right" gives 1 | 2 = 3, and "none" adds no bit.
  while (std::getline(parts, part, '+')) {
    if (part == "left") buttons |= 1;
    else if (part == "right") buttons |= 2;
    else if (part == "middle") buttons |= 4;
    else if (part != "none") return false;
  }
  return true;
}

// UTF-8 to code page 437, refusing characters the code page lacks.
bool ToCodePage(const std::string& utf8, std::vector<std::uint8_t>& bytes) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    // The loop has no step of its own: DecodeUtf8 moves i past the character it reads. Bytes
    // converted before a refused character stay in `bytes`.
    int b = platform::Cp437FromCodePoint(platform::detail::DecodeUtf8(utf8, i));
    if (b < 0) return false;
    bytes.push_back(static_cast<std::uint8_t>(b));
  }
  return true;
}

// With no path separators allowed, and "." and ".." ruled out, the name cannot lead to another
// folder.
bool ValidFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

// Reads the arguments of one line by index, 0 being the command itself, and keeps the fault text.
// It holds references to the tokens and the step, so both must outlive it.
class LineParser {
 public:
  LineParser(const std::vector<Token>& tokens, Step& step) : tokens_(tokens), step_(step) {}

  // Needs at least one token, or the subtraction would wrap around; ParseScript skips lines
  // without tokens before it makes a parser.
  std::size_t Count() const { return tokens_.size() - 1; }  // arguments after the command

  // `out` is written on success alone. min and max must lie within int, or the cast would change
  // the value; Polls has a larger range and therefore reads into 64 bits itself.
  bool Int(std::size_t i, long long min, long long max, int& out, const char* wanted = nullptr) {
    long long v;
    if (i >= tokens_.size() || !ParseInt(tokens_[i], min, max, v))
      return Fail(i, wanted ? std::string(wanted) : "a number " + std::to_string(min) + ".." + std::to_string(max));
    out = static_cast<int>(v);
    return true;
  }
  bool Polls(std::size_t i, std::uint64_t& out) {
    long long v;
    if (i >= tokens_.size() || !ParseInt(tokens_[i], 1, 1'000'000'000'000LL, v))
      return Fail(i, "a number of polls (1 or more)");
    out = static_cast<std::uint64_t>(v);
    return true;
  }
  bool ScreenX(std::size_t i, int& out) { return Int(i, 0, 639, out, "x 0..639"); }
  bool ScreenY(std::size_t i, int& out) { return Int(i, 0, 479, out, "y 0..479"); }
  bool Colour(std::size_t i, std::uint8_t& out) {
    int c;
    if (!Int(i, 0, 15, c, "a colour index 0..15")) return false;
    out = static_cast<std::uint8_t>(c);
    return true;
  }
  bool Quoted(std::size_t i, std::string& out) {
    if (i >= tokens_.size() || !tokens_[i].quoted) return Fail(i, "a \"quoted text\"");
    out = tokens_[i].text;
    return true;
  }
  // Takes quoted tokens as well, so a name with spaces or a # can be given in quotes.
  bool Word(std::size_t i, std::string& out) {
    if (i >= tokens_.size()) return Fail(i, "a name");
    out = tokens_[i].text;
    return true;
  }
  bool Buttons(std::size_t i, int& out) {
    if (i >= tokens_.size() || !ParseButtons(tokens_[i], out))
      return Fail(i, "buttons (0..7 or left, right, middle, none joined by +)");
    return true;
  }
  // Unlike Fail, this overwrites an earlier fault, so it belongs before the readers in a chain.
  bool Arguments(std::size_t min, std::size_t max) {
    if (Count() < min || Count() > max) {
      fault_ = "'" + tokens_[0].text + "' takes " +
               (min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max)) +
               " argument" + (max == 1 ? "" : "s");
      return false;
    }
    return true;
  }
  // Returns false so that callers can end with it. The first message stays, so a more general Fail
  // after a failed reader does not hide the exact one. For a missing argument i lies past the last
  // token, and the "not ..." part is left out.
  bool Fail(std::size_t i, const std::string& wanted) {
    if (fault_.empty()) {
      fault_ = "argument " + std::to_string(i) + " of '" + tokens_[0].text + "' must be " + wanted;
      if (i < tokens_.size()) fault_ += ", not '" + tokens_[i].text + "'";
    }
    return false;
  }
  const std::string& Fault() const { return fault_; }
  // Does no bounds check; callers compare i with Count() first.
  const Token& At(std::size_t i) const { return tokens_[i]; }
  Step& step() { return step_; }

 private:
  const std::vector<Token>& tokens_;
  Step& step_;
  std::string fault_;
};

bool ParseKeys(LineParser& p) {
  // Called for its message: with no arguments it cannot succeed.
  if (p.Count() == 0) return p.Arguments(1, 1000);
  for (std::size_t i = 1; i <= p.Count(); ++i) {
    const Token& t = p.At(i);
    long long code;
    // Numbers are raw bytes, not characters: "key 5" queues 5, whereas text "5" queues 53. An
    // extended key can also be spelled out, "key 0 72" being the same as "key up".
    if (ParseInt(t, 0, 255, code)) {
      p.step().bytes.push_back(static_cast<std::uint8_t>(code));
      continue;
    }
    bool found = false;
    for (const KeyName& k : kKeyNames) {
      if (!t.quoted && Lower(t.text) == k.name) {
        if (k.extended) p.step().bytes.push_back(0);
        p.step().bytes.push_back(k.code);
        found = true;
        break;
      }
    }
    if (!found) return p.Fail(i, "a key code 0..255 or a key name");
  }
  return true;
}

// One action line into step; false with the fault in p.
bool ParseAction(const std::string& command, LineParser& p) {
  Step& s = p.step();
  if (command == "mouse") {
    s.op = Op::Mouse;
    // Stands for what the line leaves out: "mouse 10 20" becomes {10, 20, 0, 1}. Unlike click, it
    // accepts positions outside the screen.
    MouseState m{0, 0, 0, 1};
    if (!p.Arguments(2, 4) || !p.Int(1, -32768, 32767, m.x) || !p.Int(2, -32768, 32767, m.y)) return false;
    if (p.Count() >= 3 && !p.Buttons(3, m.buttons)) return false;
    if (p.Count() >= 4 && !p.Int(4, 1, 1'000'000'000, m.polls)) return false;
    s.mouse.push_back(m);
    return true;
  }
  if (command == "click" || command == "rightclick") {
    s.op = Op::Mouse;
    int x = 0, y = 0, hold = 2;
    int buttons = command == "click" ? 1 : 2;
    if (!p.Arguments(2, 3) || !p.ScreenX(1, x) || !p.ScreenY(2, y)) return false;
    if (p.Count() == 3 && !p.Int(3, 1, 1'000'000'000, hold)) return false;
    // The press lies between two states without buttons at the same place, so both its start and
    // its end are changes. "click 100 50" gives {100, 50, 0, 1}, {100, 50, 1, 2}, {100, 50, 0, 1},
    // four polls in all.
    s.mouse = {{x, y, 0, 1}, {x, y, buttons, hold}, {x, y, 0, 1}};
    return true;
  }
  if (command == "settle") {
    s.op = Op::Settle;
    // Stays in force when the line gives no number.
    s.polls = 100;
    return p.Arguments(0, 1) && (p.Count() == 0 || p.Polls(1, s.polls));
  }
  if (command == "wait") {
    s.op = Op::Wait;
    return p.Arguments(1, 1) && p.Polls(1, s.polls);
  }
  if (command == "key") {
    s.op = Op::Keys;
    return ParseKeys(p);
  }
  if (command == "text") {
    s.op = Op::Keys;
    std::string t;
    if (!p.Arguments(1, 1) || !p.Quoted(1, t)) return false;
    // ToCodePage gives no reason of its own, so Fail supplies it, and its false becomes the
    // result.
    return ToCodePage(t, s.bytes) || p.Fail(1, "text in code page 437");
  }
  if (command == "close") {
    s.op = Op::Close;
    return p.Arguments(0, 0);
  }
  if (command == "drop") {
    s.op = Op::Drop;
    return p.Arguments(1, 1) && p.Word(1, s.text);
  }
  if (command == "screenshot") {
    s.op = Op::Screenshot;
    if (!p.Arguments(1, 2) || !p.Word(1, s.text)) return false;
    if (!ValidFileName(s.text)) return p.Fail(1, "a plain file name (letters, digits, . _ -)");
    if (p.Count() == 2) {
      if (p.At(2).quoted || p.At(2).text != "pointer") return p.Fail(2, "'pointer'");
      s.withPointer = true;
    }
    return true;
  }
  if (command == "expect-pixel") {
    s.op = Op::ExpectPixel;
    return p.Arguments(3, 3) && p.ScreenX(1, s.x) && p.ScreenY(2, s.y) && p.Colour(3, s.colour);
  }
  if (command == "expect-rect") {
    s.op = Op::ExpectRect;
    if (!p.Arguments(5, 5) || !p.ScreenX(1, s.x) || !p.ScreenY(2, s.y) || !p.ScreenX(3, s.x2) ||
        !p.ScreenY(4, s.y2) || !p.Colour(5, s.colour))
      return false;
    // Two opposite corners may come in either order; afterwards x <= x2 and y <= y2.
    if (s.x2 < s.x) std::swap(s.x, s.x2);
    if (s.y2 < s.y) std::swap(s.y, s.y2);
    return true;
  }
  if (command == "expect-rgb") {
    s.op = Op::ExpectRgb;
    std::string hex;
    if (!p.Arguments(3, 3) || !p.ScreenX(1, s.x) || !p.ScreenY(2, s.y) || !p.Word(3, hex)) return false;
    // Checked first because the next line reads exactly six characters. The test of ptr then
    // catches what is no hexadecimal digit: "12G456" stops at the G, after two.
    if (hex.size() != 6) return p.Fail(3, "a colour RRGGBB in hexadecimal");
    auto [ptr, ec] = std::from_chars(hex.data(), hex.data() + 6, s.rgb, 16);
    if (ec != std::errc() || ptr != hex.data() + 6) return p.Fail(3, "a colour RRGGBB in hexadecimal");
    return true;
  }
  if (command == "expect-text") {
    s.op = Op::ExpectText;
    std::string t;
    if (!p.Arguments(4, 4) || !p.ScreenX(1, s.x) || !p.ScreenY(2, s.y) || !p.Colour(3, s.colour) ||
        !p.Quoted(4, t))
      return false;
    if (!ToCodePage(t, s.bytes)) return p.Fail(4, "text in code page 437");
    // Counts 8 by 8 pixels for a character: ten of them at x 560 end at 560 + 80 = 640 and fit, at
    // 561 they do not. The lowest y that fits is 472.
    if (s.bytes.empty() || s.x + 8 * static_cast<int>(s.bytes.size()) > 640 || s.y + 8 > 480)
      return p.Fail(4, "a text of at least one character that fits on the screen");
    return true;
  }
  if (command == "expect-console") {
    s.op = Op::ExpectConsole;
    return p.Arguments(1, 1) && p.Quoted(1, s.text);
  }
  if (command == "expect-file") {
    s.op = Op::ExpectFile;
    return p.Arguments(1, 1) && p.Word(1, s.text);
  }
  if (command == "expect-same-file") {
    s.op = Op::ExpectSameFile;
    return p.Arguments(2, 2) && p.Word(1, s.text) && p.Word(2, s.other);
  }
  if (command == "expect-screen") {
    s.op = Op::ExpectScreen;
    if (!p.Arguments(1, 5) || !p.Word(1, s.text)) return false;
    if (p.Count() == 1) return true;
    // Arguments(1, 5) also lets two to four arguments through, but the rectangle needs all four
    // numbers after the name.
    if (p.Count() != 5) return p.Fail(2, "a rectangle X1 Y1 X2 Y2 left out of the comparison");
    s.outside = true;
    if (!p.ScreenX(2, s.x) || !p.ScreenY(3, s.y) || !p.ScreenX(4, s.x2) || !p.ScreenY(5, s.y2)) return false;
    if (s.x2 < s.x) std::swap(s.x, s.x2);
    if (s.y2 < s.y) std::swap(s.y, s.y2);
    return true;
  }
  if (command == "expect-end") {
    s.op = Op::ExpectEnd;
    if (!p.Arguments(0, 1)) return false;
    if (p.Count() == 1) {
      // Makes "expect-end 0" demand exit code 0, whereas a plain "expect-end" leaves anyExitCode
      // true.
      s.anyExitCode = false;
      return p.Int(1, 0, 255, s.exitCode);
    }
    return true;
  }
  // Index 0 makes the message quote the command as written in the script, not its lower-case form.
  return p.Fail(0, "a known command");
}

}  // namespace

std::string ScreenshotKey(const std::string& name) {
  // The size is tested first because size() - 4 would wrap around for shorter names. Case counts,
  // so "main.PNG" keeps its ending.
  const bool png = name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0;
  return png ? name.substr(0, name.size() - 4) : name;
}

// An Op not listed here falls to the default, so a new kind of check is refused after expect-end
// until it is added.
bool ChecksOnly(Op op) {
  switch (op) {
    case Op::Screenshot:
    case Op::ExpectPixel:
    case Op::ExpectRect:
    case Op::ExpectRgb:
    case Op::ExpectText:
    case Op::ExpectConsole:
    case Op::ExpectFile:
    case Op::ExpectSameFile:
    case Op::ExpectScreen:
      return true;
    default:
      return false;
  }
}

bool ParseScript(const std::string& text, Script& script, std::string& error) {
  // Clears steps and settings from an earlier use. After a failure the script still holds what the
  // lines before the fault gave.
  script = Script{};
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool endExpected = false;
  std::vector<std::string> screenshots;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    // Counted before lines are skipped, so blank lines and comments count too and the number
    // matches the one in an editor.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<Token> tokens;
    std::string fault;
    if (!Tokenise(line, tokens, fault)) return fail(fault);
    if (tokens.empty()) continue;
    if (tokens[0].quoted) return fail("a line must start with a command");
    std::string command = Lower(tokens[0].text);

    Step step{};
    step.line = number;
    // p writes into `step` and refers to `tokens`, so `step` is moved into the script only after p
    // has done its work.
    LineParser p(tokens, step);
    bool setting = command == "budget" || command == "no-mouse" || command == "screen-fails";
    if (setting) {
      // Settings add no step, so several may follow one another; a second budget replaces the
      // first.
      if (!script.steps.empty()) return fail("'" + command + "' must come before the first action");
      if (command == "budget") {
        long long n;
        if (tokens.size() != 2 || !ParseInt(tokens[1], 1, 1'000'000'000'000LL, n))
          return fail("'budget' takes a number of polls (1 or more)");
        script.budget = static_cast<std::uint64_t>(n);
      } else if (tokens.size() != 1) {
        return fail("'" + command + "' takes no arguments");
      } else if (command == "no-mouse") {
        script.mouseAbsent = true;
      } else {
        script.screenFails = true;
      }
      continue;
    }
    if (!ParseAction(command, p)) return fail(p.Fault());
    // Stored as keys, so "screenshot main" and "expect-screen main.png" match. The list holds
    // names from the lines above, which is why a comparison with a later screenshot is refused.
    if (step.op == Op::Screenshot) screenshots.push_back(ScreenshotKey(step.text));
    if (step.op == Op::ExpectScreen &&
        std::find(screenshots.begin(), screenshots.end(), ScreenshotKey(step.text)) == screenshots.end())
      return fail("no screenshot '" + step.text + "' before this line");
    // Tested before the flag is set below, so the first expect-end passes; a second one is
    // refused, as ChecksOnly does not list it.
    if (endExpected && !ChecksOnly(step.op))
      return fail("after 'expect-end' only checks and screenshots may follow");
    if (step.op == Op::ExpectEnd) endExpected = true;
    script.steps.push_back(std::move(step));
  }
  return true;
}

}  // namespace script
