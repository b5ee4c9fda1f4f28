/*
 * Edits a line of text in place, keeping the string and its picture on the screen in step. Both
 * EditText overloads run the same Edit template, with DropLast and AppendKey hiding the difference
 * between the two string types. Each pass draws the cursor, waits for a key, wipes the cursor and
 * then applies the key.
 */
#include "ui/text_field.h"

#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "ui/fast_draw.h"

namespace ui {

namespace {

constexpr std::uint8_t kBackspace = 8, kEnter = 13;

std::uint8_t ReadUpperKey() {
  std::uint8_t c = platform::ReadKey();
  if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
  return c;
}

// An extended key's leading 0 is not typed; its second code is, as a key of its own.
bool Typeable(std::uint8_t c) { return c != 0 && c != kBackspace && c != kEnter; }

void Cursor(std::int16_t x, std::int16_t y, std::uint16_t colour) {
  platform::SetColor(colour);
  platform::Line(x, y, static_cast<std::int16_t>(x + 8), y);
}

// Both corners count, so this clears 9 x 9 pixels, including the cursor's row at top + 8.
void ClearCellBefore(std::int16_t x, std::int16_t top) {
  ClearToGrey({static_cast<std::int16_t>(x - 8), top, x, static_cast<std::int16_t>(top + 8)});
}

void Beep() {
  platform::Sound(3000);
  platform::Delay(3);
  platform::NoSound();
}

void DropLast(platform::ShortText& text) { --text.length; }
void DropLast(std::string& text) { text.pop_back(); }
void AppendKey(platform::ShortText& text, std::uint8_t c) { text.Append(c); }
void AppendKey(std::string& text, std::uint8_t c) { text.push_back(static_cast<char>(c)); }

template <typename Text>
void Edit(const TextField& field, Text& text) {
  // A text longer than the field starts with the cursor just past the last cell: with 12 cells and
  // 20 characters x is field.x + 96 while lastX is field.x + 88, so typing is refused until a
  // Backspace.
  const int shown = text.size() < field.cells ? static_cast<int>(text.size()) : field.cells;
  std::int16_t x = static_cast<std::int16_t>(field.x + 8 * shown);
  const int lastX = field.x + 8 * (field.cells - 1);
  const auto baseline = static_cast<std::int16_t>(field.y + 8);
  std::uint8_t c = 0;
  do {
    Cursor(x, baseline, 0);
    c = ReadUpperKey();
    Cursor(x, baseline, 14);
    if (c == kBackspace && !text.empty()) {
      DropLast(text);
      if (x >= field.x + 8) {
        ClearCellBefore(x, field.y);
        x = static_cast<std::int16_t>(x - 8);
      }
    }
    // Tested after the removal above, so deleting the only character beeps on that same key press.
    if (c == kBackspace && text.empty()) {
      if (field.beepWhenEmpty) Beep();
    } else if (Typeable(c) && x <= lastX) {
      AppendKey(text, c);
      platform::ShortText one;
      one.Append(c);
      platform::SetColor(0);
      // Text is drawn transparent, so the cell must already be grey; ClearCellBefore sees to that
      // after a Backspace.
      FastTextAt(x, field.y, one);
      x = static_cast<std::int16_t>(x + 8);
    }
  } while (c != kEnter);
}

}  // namespace

void EditText(const TextField& field, platform::ShortText& text) { Edit(field, text); }
void EditText(const TextField& field, std::string& text) { Edit(field, text); }

}  // namespace ui
