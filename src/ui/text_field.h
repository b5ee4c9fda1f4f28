// A one-line text entry typed key by key: the characters in colour 0 on a field of mid grey (14),
// a cursor line under the cell the next character goes to. Letters are typed in upper case, as
// DOS names are; Enter ends the entry and Backspace takes back the last character. Only keys are
// read: the mouse is not polled while a field is typed in.
#pragma once

#include <cstdint>
#include <string>

#include "platform/short_text.h"

namespace ui {

struct TextField {
  std::int16_t x, y;   // the top-left corner of the first 8 x 8 character cell
  std::uint8_t cells;  // how many cells typing may fill
  bool beepWhenEmpty;  // Backspace that finds or leaves the text empty beeps
};

// Types into text until Enter. The caller has drawn the field with the text in it, in at most
// `cells` cells; the cursor starts after those. Backspace always shortens the text but
// moves the cursor back only while it is past the first cell; a key other than 0, 8 and 13 is
// appended while the cursor is on one of the cells.
void EditText(const TextField& field, platform::ShortText& text);
// The same for a text of any length (code page 437), such as a deep directory's path.
void EditText(const TextField& field, std::string& text);

}  // namespace ui
