/*
 * Checks the script parser by itself: text goes in, and the steps, settings or error that come out
 * are compared with expected values, without running any program. Tests that look at one step use
 * a helper that parses a single line; those for settings, faults and lines that depend on earlier
 * ones call the parser directly. A good script must fill in its steps, and a faulty one must be
 * refused with a message that begins with the line at fault.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/script.h"

namespace {

using script::Op;

// Uses EXPECT because ASSERT cannot stand in a function that returns a value; on failure the
// caller gets an empty step to compare instead of an index out of range.
script::Step ParseOne(const std::string& line) {
  script::Script s;
  std::string error;
  EXPECT_TRUE(script::ParseScript(line, s, error)) << error;
  EXPECT_EQ(s.steps.size(), 1u) << line;
  return s.steps.empty() ? script::Step{} : s.steps[0];
}

TEST(ScriptParser, MouseLinesBecomeQueuedStates) {
  struct Case {
    const char* line;
    // Each state is x, y, buttons, polls. Buttons add up as left 1, right 2 and middle 4, so
    // left+right is 3, and polls default to 1. A click is one step of three states: arrive, press,
    // release. Its press lasts 2 polls unless a number is given, as the 5 after rightclick.
    std::vector<script::MouseState> states;
  } cases[] = {
      {"mouse 10 20", {{10, 20, 0, 1}}},
      {"mouse 10 20 3 7", {{10, 20, 3, 7}}},
      {"mouse -5 900 left+right", {{-5, 900, 3, 1}}},
      {"mouse 1 2 middle 2", {{1, 2, 4, 2}}},
      {"mouse 1 2 none", {{1, 2, 0, 1}}},
      {"click 50 14", {{50, 14, 0, 1}, {50, 14, 1, 2}, {50, 14, 0, 1}}},
      {"rightclick 50 14 5", {{50, 14, 0, 1}, {50, 14, 2, 5}, {50, 14, 0, 1}}},
  };
  for (const Case& c : cases) {
    script::Step s = ParseOne(c.line);
    EXPECT_EQ(s.op, Op::Mouse) << c.line;
    ASSERT_EQ(s.mouse.size(), c.states.size()) << c.line;
    for (std::size_t i = 0; i < s.mouse.size(); ++i) {
      EXPECT_EQ(s.mouse[i].x, c.states[i].x) << c.line;
      EXPECT_EQ(s.mouse[i].y, c.states[i].y) << c.line;
      EXPECT_EQ(s.mouse[i].buttons, c.states[i].buttons) << c.line;
      EXPECT_EQ(s.mouse[i].polls, c.states[i].polls) << c.line;
    }
  }
}

TEST(ScriptParser, KeysAndTextBecomeDosKeyCodes) {
  struct Case {
    const char* line;
    // Cursor and function keys give a 0 and then their code, while numbers stand for the bytes
    // themselves. Key names are read in either case. Within quotes a backslash escapes a quote or
    // a backslash, and # is ordinary text.
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"key Enter", {13}},
      {"key esc BACKSPACE tab space", {27, 8, 9, 32}},
      {"key Up Down Left Right", {0, 72, 0, 80, 0, 75, 0, 77}},
      {"key Home End PgUp PgDn Ins Del", {0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}},
      {"key F1 F10", {0, 59, 0, 68}},
      {"key 0 72 65 255", {0, 72, 65, 255}},
      {"text \"Flächen\"", {'F', 'l', 0x84, 'c', 'h', 'e', 'n'}},
      {"text \"say \\\"hi\\\" \\\\ # not a comment\"",
       {'s', 'a', 'y', ' ', '"', 'h', 'i', '"', ' ', '\\', ' ', '#', ' ', 'n', 'o', 't', ' ', 'a', ' ', 'c', 'o',
        'm', 'm', 'e', 'n', 't'}},
  };
  for (const Case& c : cases) {
    script::Step s = ParseOne(c.line);
    EXPECT_EQ(s.op, Op::Keys) << c.line;
    EXPECT_EQ(s.bytes, c.bytes) << c.line;
  }
}

TEST(ScriptParser, ChecksAndWaits) {
  script::Step s = ParseOne("expect-pixel 639 479 15");
  EXPECT_EQ(s.op, Op::ExpectPixel);
  EXPECT_EQ(s.x, 639);
  EXPECT_EQ(s.y, 479);
  EXPECT_EQ(s.colour, 15);

  s = ParseOne("expect-rect 90 26 10 4 14");  // corners in either order
  EXPECT_EQ(s.op, Op::ExpectRect);
  // The corners are sorted on parsing, so 90 26 10 4 is stored as (10, 4) to (90, 26).
  EXPECT_EQ(s.x, 10);
  EXPECT_EQ(s.y, 4);
  EXPECT_EQ(s.x2, 90);
  EXPECT_EQ(s.y2, 26);

  s = ParseOne("expect-rgb 3 4 A0b1C2");
  EXPECT_EQ(s.op, Op::ExpectRgb);
  EXPECT_EQ(s.rgb, 0xA0B1C2u);

  s = ParseOne("expect-text 10 4 0 \"DATEI\"");
  EXPECT_EQ(s.op, Op::ExpectText);
  EXPECT_EQ(s.bytes, (std::vector<std::uint8_t>{'D', 'A', 'T', 'E', 'I'}));

  s = ParseOne("screenshot main-screen pointer");
  EXPECT_EQ(s.op, Op::Screenshot);
  EXPECT_EQ(s.text, "main-screen");
  EXPECT_TRUE(s.withPointer);

  // Needs a whole script, because expect-screen accepts only a name that an earlier screenshot
  // line has used; before.png and before count as the same name.
  script::Script script;
  std::string error;
  ASSERT_TRUE(script::ParseScript("screenshot before.png\nexpect-screen before\nexpect-screen before 639 479 101 31\n",
                                  script, error))
      << error;
  EXPECT_EQ(script.steps[1].op, Op::ExpectScreen);
  EXPECT_FALSE(script.steps[1].outside);
  // Four numbers after the name mark a rectangle to leave out of the comparison, and its corners
  // are sorted too.
  EXPECT_TRUE(script.steps[2].outside);
  EXPECT_EQ(script.steps[2].x, 101);
  EXPECT_EQ(script.steps[2].y, 31);
  EXPECT_EQ(script.steps[2].x2, 639);
  EXPECT_EQ(script.steps[2].y2, 479);

  s = ParseOne("settle");
  EXPECT_EQ(s.op, Op::Settle);
  EXPECT_EQ(s.polls, 100u);
  EXPECT_EQ(ParseOne("settle 5000").polls, 5000u);
  EXPECT_EQ(ParseOne("wait 3").polls, 3u);

  // Without a number the end is expected with whatever exit code the program gives.
  s = ParseOne("expect-end");
  EXPECT_TRUE(s.anyExitCode);
  s = ParseOne("expect-end 0");
  EXPECT_FALSE(s.anyExitCode);
  EXPECT_EQ(s.exitCode, 0);

  s = ParseOne("expect-console \"Maus oder Maustreiber nicht gefunden!\"  # the first failure");
  EXPECT_EQ(s.text, "Maus oder Maustreiber nicht gefunden!");
}

TEST(ScriptParser, SettingsCommentsAndLineNumbers) {
  script::Script s;
  std::string error;
  ASSERT_TRUE(script::ParseScript("# a comment\r\nbudget 5000\nno-mouse\nscreen-fails\n\n  mouse 1 2   # move\r\nclose\n",
                                  s, error))
      << error;
  EXPECT_EQ(s.budget, 5000u);
  EXPECT_TRUE(s.mouseAbsent);
  EXPECT_TRUE(s.screenFails);
  ASSERT_EQ(s.steps.size(), 2u);
  EXPECT_EQ(s.steps[0].line, 6);
  EXPECT_EQ(s.steps[1].op, Op::Close);
  EXPECT_EQ(s.steps[1].line, 7);
}

TEST(ScriptParser, FaultsNameTheirLine) {
  struct Case {
    // Many cases sit just past a limit: buttons 8, column 640, row 480, colour 16, byte 256. The
    // text at column 632 starts on the screen, but its second letter would cross the right edge.
    // Others break the order: a setting after a step, or input after expect-end, where checks are
    // still allowed.
    const char* script;
    const char* where;
  } cases[] = {
      {"jump 1 2", "line 1:"},
      {"mouse 1", "line 1:"},
      {"\nmouse 1 2 8", "line 2:"},
      {"mouse 1 2 left+thumb", "line 1:"},
      {"mouse 1 2 0 0", "line 1:"},
      {"click 640 0", "line 1:"},
      {"expect-pixel 0 480 1", "line 1:"},
      {"expect-pixel 0 0 16", "line 1:"},
      {"expect-pixel 0 0", "line 1:"},
      {"expect-rgb 0 0 12345", "line 1:"},
      {"expect-rgb 0 0 12345G", "line 1:"},
      {"expect-text 632 0 1 \"AB\"", "line 1:"},
      {"expect-text 0 0 1 \"\"", "line 1:"},
      {"expect-text 0 0 1 DATEI", "line 1:"},
      {"key F11", "line 1:"},
      {"key 256", "line 1:"},
      {"key", "line 1:"},
      {"text \"unterminated", "line 1:"},
      {"text \"€\"", "line 1:"},
      {"screenshot ../outside", "line 1:"},
      {"screenshot a b", "line 1:"},
      {"expect-screen never", "line 1:"},
      {"screenshot a\nexpect-screen a 1 2 3", "line 2:"},
      {"screenshot a\nexpect-screen a 0 0 640 10", "line 2:"},
      {"settle 0", "line 1:"},
      {"wait", "line 1:"},
      {"close now", "line 1:"},
      {"expect-end 256", "line 1:"},
      {"mouse 1 2\nbudget 10", "line 2:"},
      {"budget 0", "line 1:"},
      {"no-mouse please", "line 1:"},
      {"expect-end\nexpect-pixel 1 1 1\nmouse 1 1", "line 3:"},
      {"expect-end\nexpect-end", "line 2:"},
      {"\"mouse\" 1 2", "line 1:"},
  };
  for (const Case& c : cases) {
    script::Script s;
    std::string error;
    EXPECT_FALSE(script::ParseScript(c.script, s, error)) << c.script;
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // message begins with the line.
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.script << " -> " << error;
  }
}

}  // namespace
