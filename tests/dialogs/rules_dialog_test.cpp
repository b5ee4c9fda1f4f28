// The rules dialog opened from the main screen's "KONFIGURATION" and driven as a user clicks: the
// layout as it opens, the tabs of every group, the headers by result, the rule rows, the steps
// of the expression panel with the pointer confined to each, the priority exchange, the cell
// values and "Neu", and the main screen put back at "Fertig".
#include "dialogs/rules_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "harness/frame.h"
#include "harness/input.h"
#include "harness/poll_steps.h"
#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/mouse_driver.h"
#include "shell_test_support.h"
#include "sim/model.h"
#include "ui/mouse.h"
#include "ui/rect.h"

namespace {

using harness::Click;
using harness::ReadText;
using harness::Step;
using ui::Rect;

// ---- What the screen shows ----

// "(x,y)", built piece by piece (GCC 12 warns wrongly about a sum starting with a literal).
std::string PointText(int x, int y) {
  std::string s = "(";
  s += std::to_string(x);
  s += ',';
  s += std::to_string(y);
  s += ')';
  return s;
}

// The first pixel of the bevel rings that does not hold its colour, or "" when all do. Ring k
// of a panel (k = 0, 1) or a button (k = 0): light along the top and left, dark along the
// bottom and right, the dark lines owning the corners where they meet the light ones.
std::string BevelFault(Rect r, std::uint8_t light, std::uint8_t dark, int rings) {
  auto fault = [](int x, int y, int want) {
    const int got = platform::GetPixelAbs(x, y);
    std::string f;
    if (got != want) {
      f = PointText(x, y);
      f += " is " + std::to_string(got) + ", not " + std::to_string(want);
    }
    return f;
  };
  for (int k = 0; k < rings; ++k) {
    const int x1 = r.x1 + k, y1 = r.y1 + k, x2 = r.x2 - k, y2 = r.y2 - k;
    for (int x = x1; x <= x2; ++x) {
      if (auto f = fault(x, y1, x < x2 ? light : dark); !f.empty()) return f;
      if (auto f = fault(x, y2, dark); !f.empty()) return f;
    }
    for (int y = y1; y <= y2; ++y) {
      if (auto f = fault(x1, y, y < y2 ? light : dark); !f.empty()) return f;
      if (auto f = fault(x2, y, dark); !f.empty()) return f;
    }
  }
  return "";
}

// Pixels of the rectangle that are not `colour`.
int PixelsNotOf(Rect r, std::uint8_t colour) {
  int count = 0;
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) count += platform::GetPixelAbs(x, y) != colour;
  return count;
}

// Where the shadow of a text at (x, y) is missing: below-right of every glyph pixel that no other
// glyph pixel covers.
std::string ShadowFault(int x, int y, const std::string& text, std::uint8_t shadow) {
  const std::uint8_t* font = platform::BuiltInFont();
  const auto glyphPixel = [&](int px, int py) {
    const int i = (px - x) / 8, r = py - y, b = (px - x) % 8;
    if (px < x || i >= static_cast<int>(text.size()) || r < 0 || r > 7) return false;
    return (font[8 * static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]) + r] & (0x80 >> b)) != 0;
  };
  for (int py = y; py < y + 8; ++py)
    for (int px = x; px < x + 8 * static_cast<int>(text.size()); ++px)
      if (glyphPixel(px, py) && !glyphPixel(px + 1, py + 1) && platform::GetPixelAbs(px + 1, py + 1) != shadow)
        return PointText(px + 1, py + 1);
  return "";
}

enum Kind { kRaisedPanel, kSunkenPanel, kSunkenRing, kButton, kPressedButton, kText, kBar, kPixel };

// One element of a screen: a panel, a ring, a button with its centred label, a text with its top
// left corner at (x1, y1), a solid bar, or one pixel at (x1, y1).
struct Element {
  std::string name;
  Kind kind;
  Rect r;
  std::uint8_t colour = 0;
  std::string text;
  std::uint8_t shadow = 0;  // texts: the colour one pixel down-right of the glyphs
};

Element Panel(std::string name, Rect r, bool raised) {
  return {std::move(name), raised ? kRaisedPanel : kSunkenPanel, r, 0, ""};
}
Element Btn(std::string name, Rect r, std::string label, bool pressed = false) {
  return {std::move(name), pressed ? kPressedButton : kButton, r, 0, std::move(label)};
}
Element Text(std::string name, int x, int y, std::uint8_t colour, std::uint8_t shadow, std::string text) {
  return {std::move(name), kText, {std::int16_t(x), std::int16_t(y), 0, 0}, colour, std::move(text), shadow};
}
Element Bar(std::string name, Rect r, std::uint8_t colour) { return {std::move(name), kBar, r, colour, ""}; }
Element Pixel(std::string name, int x, int y, std::uint8_t colour) {
  return {std::move(name), kPixel, {std::int16_t(x), std::int16_t(y), 0, 0}, colour, ""};
}

void ExpectElement(const Element& e) {
  SCOPED_TRACE(e.name);
  switch (e.kind) {
    case kRaisedPanel: EXPECT_EQ(BevelFault(e.r, 15, 13, 2), ""); break;
    case kSunkenPanel: EXPECT_EQ(BevelFault(e.r, 13, 15, 2), ""); break;
    case kSunkenRing: EXPECT_EQ(BevelFault(e.r, 13, 15, 1), ""); break;
    case kButton:
    case kPressedButton: {
      const bool pressed = e.kind == kPressedButton;
      EXPECT_EQ(BevelFault(e.r, pressed ? 13 : 15, pressed ? 15 : 13, 1), "");
      if (e.text.empty()) break;
      // Labels are centred with halves rounded down; a pressed one sinks by a pixel and turns black.
      const int n = static_cast<int>(e.text.size());
      const int tx = e.r.x1 + ((e.r.x2 - e.r.x1) - 8 * n) / 2, ty = e.r.y1 + ((e.r.y2 - e.r.y1) - 8) / 2;
      EXPECT_EQ(pressed ? ReadText(tx + 1, ty + 1, n, 0) : ReadText(tx, ty, n, 15), e.text);
      break;
    }
    case kText:
      EXPECT_EQ(ReadText(e.r.x1, e.r.y1, static_cast<int>(e.text.size()), e.colour), e.text);
      EXPECT_EQ(ShadowFault(e.r.x1, e.r.y1, e.text, e.shadow), "");
      break;
    case kBar: EXPECT_EQ(PixelsNotOf(e.r, e.colour), 0); break;
    case kPixel: EXPECT_EQ(platform::GetPixelAbs(e.r.x1, e.r.y1), e.colour); break;
  }
}

void ExpectElements(const std::vector<Element>& elements) {
  for (const Element& e : elements) ExpectElement(e);
}

Rect Row(Rect r, int row) {
  const auto d = static_cast<std::int16_t>(79 * (row - 1));
  return {r.x1, static_cast<std::int16_t>(r.y1 + d), r.x2, static_cast<std::int16_t>(r.y2 + d)};
}

// A cube icon at (x, y) of size s: its top vertex in the outline colour, the middle of each of
// its three faces in the fill colour.
std::vector<Element> Cube(const std::string& name, int x, int y, int s, std::uint8_t outline, std::uint8_t fill) {
  return {Pixel(name + " top vertex", x, y, outline), Pixel(name + " top face", x, y + s, fill),
          Pixel(name + " left face", x - 3 * s / 2, y + 3 * s, fill),
          Pixel(name + " right face", x + 3 * s / 2, y + 3 * s, fill)};
}

template <typename T>
void Append(std::vector<T>& to, const std::vector<T>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

const char* const kHeaderTexts[4] = {
    "Die Zelle stirbt, wenn:", "Zelle wird zu einer blauen Zelle, wenn:", "Zelle wird zu einer roten Zelle, wenn:",
    "Zelle wird zu einer gr\x81nen Zelle, wenn:"};
const std::uint8_t kHeaderColours[4] = {0, 3, 6, 7};

// The header of `row` for `result`: icon, text and priority label.
std::vector<Element> Header(int row, int result) {
  const std::string name = "row " + std::to_string(row) + " header";
  const int d = 79 * (row - 1);
  std::vector<Element> e;
  if (result == 0) {
    e.push_back(Bar(name + " cross upright", Row({32, 136, 36, 166}, row), 0));
    e.push_back(Bar(name + " cross bar", Row({24, 144, 44, 149}, row), 0));
  } else {
    const std::uint8_t outline[4] = {0, 1, 4, 7}, fill[4] = {0, 3, 6, 8};
    Append(e, Cube(name + " cube", 34, 136 + d, 5, outline[result], fill[result]));
  }
  e.push_back(Text(name + " text", 72, 136 + d, kHeaderColours[result], 15, kHeaderTexts[result]));
  e.push_back(Text(name + " priority label", 72, 187 + d, kHeaderColours[result], 15, "Priorit\x84t:"));
  return e;
}

// Row `row` of a rule switched off: the grey stretch and the raised "AUS".
std::vector<Element> InactiveRow(int row) {
  const std::string name = "row " + std::to_string(row);
  return {Bar(name + " grey stretch", Row({72, 156, 404, 176}, row), 14),
          Btn(name + " toggle", Row({15, 176, 53, 194}, row), "AUS")};
}

struct TabLook {
  Rect button;
  int cubeX;
};
const TabLook kTabs[5] = {{{5, 30, 82, 99}, 0},
                          {{88, 30, 165, 99}, 127},
                          {{171, 30, 248, 99}, 210},
                          {{254, 30, 331, 99}, 293},
                          {{337, 30, 415, 99}, 0}};
const std::uint8_t kTabOutline[2][5] = {{0, 3, 6, 9, 0}, {0, 1, 4, 7, 0}};  // not chosen, chosen
const std::uint8_t kTabFill[2][5] = {{0, 1, 4, 7, 0}, {0, 3, 6, 9, 0}};

std::vector<Element> Tab(int group, bool chosen) {
  const std::string name = "tab " + std::to_string(group) + (chosen ? " chosen" : "");
  const TabLook& t = kTabs[group - 1];
  std::vector<Element> e{Btn(name, t.button, group == 1 ? "Global" : "", chosen)};
  if (t.cubeX)
    Append(e, Cube(name + " cube", t.cubeX, chosen ? 45 : 49, chosen ? 8 : 6, kTabOutline[chosen][group - 1],
                   kTabFill[chosen][group - 1]));
  if (group == 5) {
    const int shift = chosen ? 1 : 0;
    const std::uint8_t colour = chosen ? 0 : 15, shadow = chosen ? 15 : 0;
    e.push_back(Text(name + " Tote", 359 + shift, 53 + shift, colour, shadow, "Tote"));
    e.push_back(Text(name + " Zelle", 355 + shift, 69 + shift, colour, shadow, "Zelle"));
  }
  return e;
}

struct Heading {
  const char* text;
  std::uint8_t colour, shadow;
};
const Heading kHeadings[5] = {{"Konfiguration f\x81r alle Zellen", 15, 0},
                              {"Konfiguration f\x81r die blauen Zellen", 3, 15},
                              {"Konfiguration f\x81r die roten Zellen", 6, 15},
                              {"Konfiguration f\x81r die gr\x81nen Zellen", 7, 15},
                              {"Konfiguration f\x81r die toten Zellen", 0, 15}};

Element HeadingOf(int group) {
  const Heading& h = kHeadings[group - 1];
  const int width = 8 * static_cast<int>(std::strlen(h.text));
  return Text("heading", (412 - width) / 2 + 4, 112, h.colour, h.shadow, h.text);
}

// ---- Driving the program ----

bool Idle() { return platform::headless::QueuedMousePolls() == 0 && platform::MousePointerShown(); }
bool DialogWaiting() { return Idle() && ReadText(265, 11, 13, 15) == "KONFIGURATION"; }
bool MainScreenWaiting() { return Idle() && ReadText(30, 11, 5, 15) == "DATEI"; }

bool RangeIs(Rect r) {
  std::int16_t x1, y1, x2, y2;
  platform::MouseRange(x1, y1, x2, y2);
  return x1 == r.x1 && y1 == r.y1 && x2 == r.x2 && y2 == r.y2;
}
constexpr Rect kQuantityArea{424, 53, 631, 202}, kOperatorArea{424, 206, 631, 282}, kOperandArea{424, 286, 631, 362};
constexpr Rect kWholeScreen{0, 0, 639, 479};
bool StepWaiting(Rect area) { return Idle() && RangeIs(area); }

// Where the user clicks.
constexpr int kConfigurationX = 384, kConfigurationY = 15;
void ClickDone() { Click(38, 461); }
void ClickNew() { Click(252, 461); }
void ClickTab(int group) { Click(kTabs[group - 1].button.x1 + 10, 90); }
void ClickToggle(int row) { Click(34, 185 + 79 * (row - 1)); }
void ClickPriority(int row) { Click(168, 191 + 79 * (row - 1)); }
void ClickQuantityOfRow(int row) { Click(170, 166 + 79 * (row - 1)); }
void ClickConditionOfRow(int row) { Click(337, 166 + 79 * (row - 1)); }
void ClickQuantity(int code) { Click(527, 67 + 24 * (code - 1)); }
void ClickOperator(int code) {
  const int xs[8] = {451, 502, 553, 604, 477, 578, 477, 578}, ys[8] = {220, 220, 220, 220, 244, 244, 268, 268};
  Click(xs[code - 1], ys[code - 1]);
}
// The pad's keys by their labels.
void ClickPad(char key) {
  const std::string rows[3] = {"7890", "456A", "123B"};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      if (rows[r][static_cast<std::size_t>(c)] == key) Click(438 + 24 * c, 300 + 24 * r);
}
void ClickOk() { Click(578, 348); }
void ClickPlus(int state) { Click(568, 399 + 20 * state); }
void ClickMinus(int state) { Click(608, 399 + 20 * state); }

std::string ValuePlace(bool b) { return ReadText(582, b ? 321 : 297, 2, 15); }
std::string ConditionButtonText(int row, int n) {
  const int tx = 275 + (125 - 8 * n) / 2;
  return ReadText(tx, 162 + 79 * (row - 1), n, 15);
}

class RulesDialogTest : public testing::Test {
 protected:
  void SetUp() override { shell_test::StartProgram(); }

  // Opens the dialog, runs the steps, then leaves with "Fertig" and quits; fails when the program
  // does not get through all of them.
  void Run(std::vector<Step> steps) {
    Click(kConfigurationX, kConfigurationY);
    steps.push_back({DialogWaiting, [] { ClickDone(); }});
    steps.push_back({MainScreenWaiting, [] { shell_test::ChooseQuit(true); }});
    RunSteps(std::move(steps));
  }

  // Each step's action runs at the first poll at which its condition holds. Unless `ends`, the
  // main loop must return after the last step.
  void RunSteps(std::vector<Step> steps, bool ends = false) {
    std::size_t next = 0;
    harness::SetWatcher([&] {
      if (next < steps.size() && steps[next].condition()) steps[next++].action();
    });
    const shell_test::LoopOutcome outcome = shell_test::RunLoop();
    harness::SetWatcher(nullptr);
    ASSERT_EQ(outcome.exitCode, 0);
    ASSERT_EQ(outcome.returned, !ends);
    ASSERT_EQ(next, steps.size()) << "the program did not get through every step";
  }
};

// ---- The layout ----

TEST_F(RulesDialogTest, OpensWithEveryElementInPlace) {
  std::vector<Element> e = {
      Panel("whole screen", {0, 0, 639, 479}, true),
      Panel("title strip", {4, 4, 635, 25}, false),
      Text("title", 265, 11, 15, 0, "KONFIGURATION"),
      Panel("rules panel", {4, 104, 416, 444}, true),
      Panel("heading strip", {8, 108, 412, 124}, false),
      HeadingOf(1),
      Panel("expression panel", {420, 29, 635, 366}, true),
      Panel("expression title strip", {424, 33, 631, 49}, false),
      Text("expression title", 495, 37, 15, 0, std::string(("Ausdrücke"_cp).Bytes())),
      Panel("quantity area", kQuantityArea, false),
      Panel("operator area", kOperatorArea, false),
      Panel("operand area", kOperandArea, false),
      Btn("operand box A", {550, 290, 607, 310}, "A:  ", true),
      Btn("operand box B", {550, 314, 607, 334}, "B:  ", true),
      Bar("value place A empty", {582, 297, 600, 305}, 14),
      Bar("value place B empty", {582, 321, 600, 329}, 14),
      Btn("Ok", {550, 338, 607, 358}, "Ok"),
      Panel("cell-values panel", {420, 370, 635, 475}, true),
      Panel("cell-values inner", {424, 374, 631, 471}, false),
      Text("cell-values title", 443, 378, 15, 0, "Wertigkeit der Zellen"),
      Panel("button bar", {4, 448, 276, 475}, false),
      Btn("Fertig", {8, 452, 68, 471}, "Fertig"),
      Btn("Speichern", {72, 452, 162, 471}, "Speichern"),
      Btn("Laden", {166, 452, 228, 471}, "Laden"),
      Btn("Neu", {232, 452, 272, 471}, "Neu"),
      Text("active label", 282, 456, 0, 15, "Aktive Regeln:"),
      Text("active count", 397, 456, 15, 0, " 4"),
  };
  const Rect tabFrames[5] = {
      {4, 29, 83, 100}, {87, 29, 166, 100}, {170, 29, 249, 100}, {253, 29, 332, 100}, {336, 29, 416, 100}};
  for (int g = 1; g <= 5; ++g) {
    // The tab button covers the inner ring of its frame.
    e.push_back({"tab frame " + std::to_string(g), kSunkenRing, tabFrames[g - 1], 0, ""});
    Append(e, Tab(g, g == 1));
  }
  const char* quantities[6] = {"Anzahl der leb. Zellen",      "Anzahl der blauen Zellen", "Anzahl der roten Zellen",
                               "Anzahl der gr\x81nen Zellen", "Anzahl der toten Zellen",  "Gesamtwert der Zellen"};
  const Rect quantityButtons[6] = {{428, 57, 627, 77},   {428, 81, 627, 101},  {428, 105, 627, 125},
                                   {428, 129, 627, 149}, {428, 153, 627, 173}, {428, 177, 627, 198}};
  for (int q = 0; q < 6; ++q) e.push_back(Btn("quantity button", quantityButtons[q], quantities[q]));
  const char* operators[8] = {"= A", "<> A", "< A", "> A", "> A AND < B", "< A OR > B", "MOD A = B", "ZIFSUM < A"};
  const Rect operatorButtons[8] = {{428, 210, 475, 230}, {479, 210, 526, 230}, {530, 210, 577, 230},
                                   {581, 210, 627, 230}, {428, 234, 526, 254}, {530, 234, 627, 254},
                                   {428, 258, 526, 278}, {530, 258, 627, 278}};
  for (int op = 0; op < 8; ++op) e.push_back(Btn("operator button", operatorButtons[op], operators[op]));
  const std::string pad[3] = {"7890", "456A", "123B"};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      const auto x = static_cast<std::int16_t>(428 + 24 * c), y = static_cast<std::int16_t>(290 + 24 * r);
      e.push_back(Btn("pad key", {x, y, std::int16_t(x + 20), std::int16_t(y + 20)}, pad[r].substr(std::size_t(c), 1)));
    }
  const char* cellLabels[4] = {"Tote Zellen:", "Blaue Zellen:", "Rote Zellen:", "Gr\x81ne Zellen:"};
  const std::uint8_t cellColours[4] = {0, 3, 6, 7};
  for (int s = 0; s < 4; ++s) {
    const auto e20 = static_cast<std::int16_t>(20 * s);
    e.push_back(Text("cell value label", 432, 395 + e20, cellColours[s], 15, cellLabels[s]));
    e.push_back(Btn("plus", {560, std::int16_t(391 + e20), 576, std::int16_t(407 + e20)}, "+"));
    e.push_back(
        Btn("value box", {580, std::int16_t(391 + e20), 596, std::int16_t(407 + e20)}, std::to_string(s), true));
    e.push_back(Btn("minus", {600, std::int16_t(391 + e20), 616, std::int16_t(407 + e20)}, "-"));
  }
  // The start-up rules: every Global rule on, "= A" on the living cells with A = j - 1, result j - 1.
  for (int j = 1; j <= 4; ++j) {
    const std::string row = "row " + std::to_string(j);
    e.push_back(Panel(row + " left strip", Row({8, 128, 60, 203}, j), false));
    e.push_back(Panel(row + " main strip", Row({64, 128, 412, 203}, j), false));
    e.push_back(Btn(row + " toggle frame", Row({14, 175, 54, 195}, j), "", true));
    e.push_back(Btn(row + " toggle", Row({15, 176, 53, 194}, j), "EIN", true));
    e.push_back(Btn(row + " priority", Row({160, 183, 176, 199}, j), std::to_string(j)));
    e.push_back(Btn(row + " quantity", Row({72, 156, 271, 176}, j), "Anzahl der leb. Zellen"));
    e.push_back(Btn(row + " condition", Row({275, 156, 400, 176}, j), "=  " + std::to_string(j - 1)));
    Append(e, Header(j, j - 1));
  }
  Run({{DialogWaiting, [&] { ExpectElements(e); }}});
}

class ChosenTabTest : public RulesDialogTest, public testing::WithParamInterface<int> {};

TEST_P(ChosenTabTest, ShowsItsGroupAndGoesBackToItsRestingLook) {
  const int group = GetParam();
  std::vector<Element> chosen = Tab(group, true);
  Append(chosen, Tab(1, false));
  chosen.push_back(HeadingOf(group));
  // Only the Global group has rules switched on at start-up.
  for (int j = 1; j <= 4; ++j) {
    Append(chosen, InactiveRow(j));
    Append(chosen, Header(j, j - 1));
  }
  Run({{DialogWaiting, [&] { ClickTab(group); }},
       {DialogWaiting,
        [&] {
          ExpectElements(chosen);
          ClickTab(1);
        }},
       {DialogWaiting, [&] {
          std::vector<Element> back = Tab(group, false);
          Append(back, Tab(1, true));
          back.push_back(HeadingOf(1));
          // The longer heading of the group left nothing behind.
          back.push_back(Bar("heading left of the text", {12, 112, 93, 120}, 14));
          ExpectElements(back);
        }}});
}

INSTANTIATE_TEST_SUITE_P(Groups, ChosenTabTest, testing::Values(2, 3, 4, 5));

TEST_F(RulesDialogTest, TabSwitchesAtThePressAndItsOwnTabChangesNothing) {
  bool switchedWhileHeld = false;
  Run({{DialogWaiting,
        [] {
          // Held down for many polls: the group is shown before the release.
          platform::headless::QueueMouse(220, 80, 1, 400);
          platform::headless::QueueMouse(220, 80, 0, 2);
        }},
       {[] { return platform::headless::QueuedMousePolls() > 0 && platform::headless::QueuedMousePolls() < 100; },
        [&] { switchedWhileHeld = ReadText(HeadingOf(3).r.x1, 112, 34, 6) == kHeadings[2].text; }},
       {DialogWaiting,
        [] {
          platform::PutPixelAbs(200, 40, 5);  // a mark a redraw of the tab would remove
          ClickTab(3);
        }},
       {DialogWaiting, [] {
          EXPECT_EQ(platform::GetPixelAbs(200, 40), 5);
          ExpectElement(HeadingOf(3));
        }}});
  EXPECT_TRUE(switchedWhileHeld);
}

TEST_F(RulesDialogTest, AResultNoResetGivesShowsNoHeader) {
  sim::RuleAt(1, 2).result = 9;  // only a configuration written elsewhere brings one
  Run({{DialogWaiting, [] {
          ExpectElements({Bar("icon cell", Row({16, 136, 52, 170}, 2), 14),
                          Bar("header text stretch", Row({72, 136, 384, 144}, 2), 14),
                          Bar("priority label stretch", Row({72, 187, 152, 195}, 2), 14)});
          // The other rows keep their headers.
          ExpectElements(Header(1, 0));
          ExpectElements(Header(3, 2));
        }}});
}

// A configuration written elsewhere can hold any byte in any field: the dialog shows what the
// fields can say (empty labels and conditions, no headers), and the priority button still moves
// the row's own result.
TEST_F(RulesDialogTest, ATableOfForeignBytesShowsWhatItCan) {
  std::memset(&sim::ruleTable, 0xFF, sizeof sim::ruleTable);
  Run({{DialogWaiting,
        [] {
          ExpectElement(Text("active count", 397, 456, 15, 0, "20"));
          for (int j = 1; j <= 4; ++j) {
            ExpectElement(Btn("toggle", Row({15, 176, 53, 194}, j), "EIN", true));
            ExpectElement(Bar("quantity label place", Row({80, 160, 262, 172}, j), 14));
            ExpectElement(Bar("condition place", Row({280, 160, 396, 172}, j), 14));
            ExpectElement(Bar("no header text", Row({72, 136, 384, 144}, j), 14));
          }
          // Wider than its box, the value spills over the bevel.
          ExpectElement(Text("value", 577, 396, 0, 15, "255"));
          ClickPriority(2);
          ClickMinus(0);
          ClickPlus(1);
        }},
       {DialogWaiting, [] {
          EXPECT_EQ(sim::RuleAt(1, 2).result, 0);
          EXPECT_EQ(sim::RuleAt(1, 4).result, 255);
          ExpectElements(Header(2, 0));
          EXPECT_EQ(sim::CellValue(sim::Dead), 254);
          EXPECT_EQ(sim::CellValue(sim::Blue), 255);
        }}});
}

// ---- Rules switched on and off, and the expression panel ----

bool QueueDone() { return platform::headless::QueuedMousePolls() == 0; }

bool MouseAt(int x, int y) { return ui::mouse.x == x && ui::mouse.y == y; }

// Tries to leave a step's area: polls far outside in both directions arrive at its corners, and a
// press on the button at (x, y) dragged out to the area's edge and released there chooses nothing.
std::vector<Step> TryToLeave(Rect area, int x, int y, std::function<void()> nothingChosen) {
  return {{[area] { return StepWaiting(area); }, [] { platform::headless::QueueMouse(-3000, -3000, 0, 3); }},
          {QueueDone,
           [area] {
             EXPECT_TRUE(MouseAt(area.x1, area.y1)) << ui::mouse.x << "," << ui::mouse.y;
             platform::headless::QueueMouse(3000, 3000, 0, 3);
           }},
          {QueueDone,
           [area, x, y] {
             EXPECT_TRUE(MouseAt(area.x2, area.y2)) << ui::mouse.x << "," << ui::mouse.y;
             platform::headless::QueueMouse(x, y, 0, 1);
             platform::headless::QueueMouse(x, y, 1, 2);
             platform::headless::QueueMouse(x, -3000, 1, 2);
             platform::headless::QueueMouse(x, -3000, 0, 3);
           }},
          {[area] { return StepWaiting(area); }, std::move(nothingChosen)}};
}

// Switching a rule on runs all three steps, each keeping the pointer in its own area until its
// choice is made.
TEST_F(RulesDialogTest, SwitchingOnRunsTheThreeStepsWithThePointerConfined) {
  sim::Rule& rule = sim::RuleAt(2, 1);
  std::vector<Step> steps = {{DialogWaiting, [] { ClickTab(2); }}, {DialogWaiting, [] { ClickToggle(1); }}};
  Append(steps, TryToLeave(kQuantityArea, 527, 67, [&] {
           EXPECT_EQ(rule.quantity, 0) << "a release beside the button chose it";
           ClickQuantity(2);
         }));
  Append(steps, TryToLeave(kOperatorArea, 451, 220, [&] {
           EXPECT_EQ(rule.quantity, 2);
           EXPECT_EQ(rule.op, 0) << "a release beside the button chose it";
           ExpectElement(Btn("quantity button of the row", Row({72, 156, 271, 176}, 1), "Anzahl der blauen Zellen"));
           ClickOperator(5);
         }));
  Append(steps, TryToLeave(kOperandArea, 438, 300, [&] {
           EXPECT_EQ(rule.op, 5);
           EXPECT_EQ(ValuePlace(false), "00") << "a release beside the key typed it";
           EXPECT_EQ(ValuePlace(true), "00");
           ClickPad('1');
           ClickPad('B');
           ClickPad('2');
         }));
  steps.push_back({[] { return StepWaiting(kOperandArea); },
                   [] {
                     EXPECT_EQ(ValuePlace(false), "01");
                     EXPECT_EQ(ValuePlace(true), "02");
                     ClickOk();
                   }});
  steps.push_back({DialogWaiting, [&] {
                     EXPECT_TRUE(RangeIs(kWholeScreen));
                     EXPECT_EQ(rule.active, 1);
                     EXPECT_EQ(rule.a, 1);
                     EXPECT_EQ(rule.b, 2);
                     ExpectElements({Btn("condition", Row({275, 156, 400, 176}, 1), ">  1 AND <  2"),
                                     Btn("toggle", Row({15, 176, 53, 194}, 1), "EIN", true),
                                     Text("active count", 397, 456, 15, 0, " 5"),
                                     Bar("value place A cleared", {582, 297, 600, 305}, 14),
                                     Bar("value place B cleared", {582, 321, 600, 329}, 14)});
                   }});
  Run(steps);
}

TEST_F(RulesDialogTest, SwitchingOffKeepsTheConditionAndGreysItsPlace) {
  Run({{DialogWaiting, [] { ClickToggle(3); }}, {DialogWaiting, [] {
                                                   const sim::Rule& r = sim::RuleAt(1, 3);
                                                   EXPECT_EQ(r.active, 0);
                                                   EXPECT_EQ(r.quantity, 1);
                                                   EXPECT_EQ(r.op, 1);
                                                   EXPECT_EQ(r.a, 2);
                                                   ExpectElements(InactiveRow(3));
                                                   ExpectElements(Header(3, 2));
                                                   ExpectElement(Text("active count", 397, 456, 15, 0, " 3"));
                                                 }}});
}

TEST_F(RulesDialogTest, QuantityButtonRunsTheQuantityStepAlone) {
  Run({{DialogWaiting, [] { ClickQuantityOfRow(2); }},
       {[] { return StepWaiting(kQuantityArea); }, [] { ClickQuantity(6); }},
       {DialogWaiting, [] {
          const sim::Rule& r = sim::RuleAt(1, 2);
          EXPECT_EQ(r.quantity, 6);
          EXPECT_EQ(r.op, 1);
          EXPECT_EQ(r.a, 1);
          ExpectElement(Btn("quantity", Row({72, 156, 271, 176}, 2), "Gesamtwert der Zellen"));
        }}});
}

// The pad keeps the last two digits; a B typed under "= A" stays in the rule.
TEST_F(RulesDialogTest, ConditionButtonRunsOperatorAndOperandSteps) {
  Run({{DialogWaiting, [] { ClickConditionOfRow(1); }},
       {[] { return StepWaiting(kOperatorArea); }, [] { ClickOperator(1); }},
       {[] { return StepWaiting(kOperandArea); },
        [] {
          // The button keeps its old text until the operands are given.
          EXPECT_EQ(ConditionButtonText(1, 4), "=  0");
          for (char k : {'1', '2', '3', 'A', 'B', '9', '9', '9', 'B'}) ClickPad(k);
        }},
       {[] { return StepWaiting(kOperandArea); },
        [] {
          EXPECT_EQ(ValuePlace(false), "23");
          EXPECT_EQ(ValuePlace(true), "99");
          ClickOk();
        }},
       {DialogWaiting, [] {
          const sim::Rule& r = sim::RuleAt(1, 1);
          EXPECT_EQ(r.quantity, 1);
          EXPECT_EQ(r.op, 1);
          EXPECT_EQ(r.a, 23);
          EXPECT_EQ(r.b, 99);
          EXPECT_EQ(ConditionButtonText(1, 4), "= 23");
        }}});
}

TEST_F(RulesDialogTest, OkWithoutKeysGivesModuloOne) {
  sim::RuleAt(1, 4).b = 7;
  Run({{DialogWaiting, [] { ClickConditionOfRow(4); }},
       {[] { return StepWaiting(kOperatorArea); }, [] { ClickOperator(7); }},
       {[] { return StepWaiting(kOperandArea); }, [] { ClickOk(); }},
       {DialogWaiting, [] {
          const sim::Rule& r = sim::RuleAt(1, 4);
          EXPECT_EQ(r.op, 7);
          EXPECT_EQ(r.a, 1);
          EXPECT_EQ(r.b, 0);
          EXPECT_EQ(ConditionButtonText(4, 11), "MOD  1 =  0");
        }}});
}

// ---- Priorities, cell values, "Neu" ----

TEST_F(RulesDialogTest, PriorityButtonExchangesTwoHeaders) {
  Run({{DialogWaiting, [] { ClickPriority(1); }},
       {DialogWaiting,
        [] {
          ExpectElements(Header(1, 1));
          ExpectElements(Header(2, 0));
          ClickPriority(1);
        }},
       {DialogWaiting, [] {
          ExpectElements(Header(1, 2));
          ExpectElements(Header(3, 1));
          ExpectElements(Header(2, 0));
          EXPECT_EQ(sim::RuleAt(1, 1).result, 2);
          EXPECT_EQ(sim::RuleAt(1, 2).result, 0);
          EXPECT_EQ(sim::RuleAt(1, 3).result, 1);
          EXPECT_EQ(sim::RuleAt(1, 4).result, 3);
          // The conditions stay in their rows.
          EXPECT_EQ(sim::RuleAt(1, 1).a, 0);
          EXPECT_EQ(ConditionButtonText(1, 4), "=  0");
        }}});
}

TEST_F(RulesDialogTest, CellValuesStepWithinZeroToNine) {
  sim::CellValue(sim::Green) = 9;
  Run({{DialogWaiting,
        [] {
          ClickMinus(0);  // dead at 0
          ClickPlus(3);   // green at 9
          ClickPlus(1);
          ClickPlus(1);
          ClickMinus(2);
        }},
       {DialogWaiting, [] {
          EXPECT_EQ(sim::CellValue(sim::Dead), 0);
          EXPECT_EQ(sim::CellValue(sim::Blue), 3);
          EXPECT_EQ(sim::CellValue(sim::Red), 1);
          EXPECT_EQ(sim::CellValue(sim::Green), 9);
          for (int s = 0; s < 4; ++s) {
            const auto e20 = static_cast<std::int16_t>(20 * s);
            ExpectElement(Btn("value box", {580, std::int16_t(391 + e20), 596, std::int16_t(407 + e20)},
                              std::to_string(sim::CellValue(static_cast<sim::CellState>(s))), true));
          }
        }}});
}

// A value of three digits, which only a configuration written elsewhere brings, is wider than its
// box; once it falls to two digits nothing of it may stay beside the box.
TEST_F(RulesDialogTest, AThreeDigitCellValueLeavesNothingWhenItNarrows) {
  sim::CellValue(sim::Dead) = 100;
  Run({{DialogWaiting, [] { ClickMinus(0); }},
       {DialogWaiting, [] {
          EXPECT_EQ(sim::CellValue(sim::Dead), 99);
          ExpectElements({Bar("gap left of the box", {577, 391, 579, 407}, 14),
                          Bar("gap right of the box", {597, 391, 599, 407}, 14),
                          Btn("value box", {580, 391, 596, 407}, "99", true), Btn("+", {560, 391, 576, 407}, "+"),
                          Btn("-", {600, 391, 616, 407}, "-")});
        }}});
}

TEST_F(RulesDialogTest, NewClearsEveryGroupAndKeepsTheCellValues) {
  for (int g = 2; g <= 5; ++g) sim::RuleAt(g, 4) = sim::Rule{1, 3, 4, 5, 6, 3, 8};
  sim::CellValue(sim::Red) = 7;
  Run({{DialogWaiting, [] { ClickNew(); }}, {DialogWaiting, [] {
                                               for (int g = 1; g <= 5; ++g)
                                                 for (int j = 1; j <= 4; ++j) {
                                                   const sim::Rule& r = sim::RuleAt(g, j);
                                                   EXPECT_EQ(r.active + r.quantity + r.op + r.a + r.b, 0)
                                                       << g << " " << j;
                                                   EXPECT_EQ(r.result, j - 1);
                                                 }
                                               EXPECT_EQ(sim::CellValue(sim::Red), 7);
                                               EXPECT_EQ(sim::RuleAt(3, 4).value, 8);
                                               for (int j = 1; j <= 4; ++j) ExpectElements(InactiveRow(j));
                                               ExpectElement(Text("active count", 397, 456, 15, 0, " 0"));
                                             }}});
}

// ---- Closing ----

// The window's close button ends the program at once wherever the dialog waits, without the
// main loop's question.
class CloseButtonTest : public RulesDialogTest, public testing::WithParamInterface<int> {};

TEST_P(CloseButtonTest, EndsTheProgramAtOnce) {
  const int stage = GetParam();  // 0 the dialog, 1..3 the steps of a rule switched on
  const Rect areas[4] = {kWholeScreen, kQuantityArea, kOperatorArea, kOperandArea};
  std::vector<Step> steps = {{DialogWaiting, [] { ClickToggle(2); }},
                             {DialogWaiting, [] { ClickToggle(2); }},
                             {[] { return StepWaiting(kQuantityArea); }, [] { ClickQuantity(1); }},
                             {[] { return StepWaiting(kOperatorArea); }, [] { ClickOperator(1); }}};
  // Up to the stage, then the close request there.
  steps.resize(static_cast<std::size_t>(stage == 0 ? 0 : stage + 1));
  const Rect area = areas[stage];
  steps.push_back({[area] { return StepWaiting(area) && ReadText(265, 11, 13, 15) == "KONFIGURATION"; },
                   [] { platform::RequestClose(); }});
  Click(kConfigurationX, kConfigurationY);
  RunSteps(steps, true);
  EXPECT_NE(ReadText(256, 233, 16, 15), "Sind Sie sicher?");
}

const char* const kStageNames[4] = {"Dialog", "QuantityStep", "OperatorStep", "OperandStep"};
INSTANTIATE_TEST_SUITE_P(Stages, CloseButtonTest, testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return std::string(kStageNames[info.param]); });

// "Fertig" puts the menu bar and the control panel back and redraws the view with the grid alone:
// after a start-up with an empty universe that is the screen as it was, and the next opening
// shows the Global group again.
TEST_F(RulesDialogTest, DoneGivesTheMainScreenBackAndTheNextOpeningShowsGlobal) {
  const harness::Frame before = harness::Snapshot();
  platform::PutPixelAbs(630, 470, 5);  // in the view area, which the redraw clears
  harness::Frame after;
  Click(kConfigurationX, kConfigurationY);
  RunSteps({{DialogWaiting, [] { ClickTab(3); }},
            {DialogWaiting, [] { ClickDone(); }},
            {MainScreenWaiting,
             [&] {
               after = harness::Snapshot();
               EXPECT_TRUE(RangeIs(kWholeScreen));
               Click(kConfigurationX, kConfigurationY);
             }},
            {DialogWaiting,
             [] {
               ExpectElements(Tab(1, true));
               ExpectElements(Tab(3, false));
               ExpectElement(HeadingOf(1));
               ClickDone();
             }},
            {MainScreenWaiting, [] { shell_test::ChooseQuit(true); }}});
  EXPECT_TRUE(harness::SameFrame(before, after));
}

}  // namespace
