// The one-line text entry: what the keys make of the text, what the field shows when Enter ends
// it, where the cursor stands, and when Backspace beeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/speaker.h"
#include "ui/text_field.h"
#include "ui_test_support.h"

namespace {

using namespace ui_test;
using platform::ShortText;

struct FieldCase {
  const char* name;
  std::uint8_t cells;
  bool beepWhenEmpty;
  std::string before;       // the text handed in
  std::string shownBefore;  // what the caller shows of it
  std::vector<std::uint8_t> keys;
  std::string after;
  std::string shownAfter;  // the cells from the first one, as the field shows them at the end
  int beeps;
};

class TextFieldTest : public ScreenTest, public ::testing::WithParamInterface<FieldCase> {};

constexpr std::int16_t kX = 100, kY = 120;

ShortText T(const std::string& s) { return ShortText::FromAscii(s); }

int Beeps() {
  int tones = 0;
  for (const platform::SpeakerEvent& e : platform::SpeakerLog()) tones += e.kind == platform::SpeakerEvent::ToneOn;
  return tones;
}

TEST_P(TextFieldTest, TypesUntilEnter) {
  const FieldCase& c = GetParam();
  const int right = kX + 8 * c.cells + 8;
  // The field as its caller draws it: mid grey with the text as it is shown.
  FillBackground();
  platform::SetFillStyle(platform::SolidFill, 14);
  ui::FastBar(kX - 4, kY - 4, static_cast<std::int16_t>(right + 4), kY + 12);
  platform::SetColor(0);
  ui::FastTextAt(kX, kY, T(c.shownBefore));
  Frame expected = Snapshot();
  FillRect(expected, kX, kY, right, kY + 8, 14);
  StampText(expected, kX, kY, T(c.shownAfter), 0);

  platform::headless::QueueKeyBytes(c.keys.data(), c.keys.size());
  RecordFrames();
  ShortText text = T(c.before);
  ui::EditText({kX, kY, c.cells, c.beepWhenEmpty}, text);

  EXPECT_EQ(text.Bytes(), c.after);
  EXPECT_EQ(Beeps(), c.beeps);
  // The cursor is taken away after every key: what stays is the text alone.
  EXPECT_TRUE(SameFrame(expected, Snapshot()));
  // While the first key is awaited, the cursor underlines the cell after the text shown.
  ASSERT_FALSE(RecordedFrames().empty());
  const Frame& waiting = RecordedFrames().front();
  const int cursorX = kX + 8 * static_cast<int>(c.shownBefore.size());
  for (int x = cursorX; x <= cursorX + 8; ++x) EXPECT_EQ(At(waiting, x, kY + 8), 0) << "cursor at " << x;
  EXPECT_EQ(At(waiting, cursorX - 1, kY + 8), 14);
  EXPECT_EQ(At(waiting, cursorX + 9, kY + 8), 14);
}

const FieldCase kFieldCases[] = {
    {"LettersInUpperCase", 8, false, "", "", {'a', 'B', '1', '.', 13}, "AB1.", "AB1.", 0},
    {"TypingStopsAtTheLastCell", 8, false, "", "", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 13},
     "ABCDEFGH", "ABCDEFGH", 0},
    {"BackspaceStopsAtTheStartSilently", 8, false, "", "", {8, 'x', 'y', 8, 8, 8, 'z', 13}, "Z", "Z", 0},
    {"AnExtendedKeyTypesItsSecondCode", 8, false, "", "", {0, 72, 13}, "H", "H", 0},
    {"TypingGoesOnAfterTheTextHandedIn", 8, false, "AB", "AB", {'c', 13}, "ABC", "ABC", 0},
    // One beep as the text empties, one for each Backspace on the empty text.
    {"BackspaceBeepsWhenItFindsOrLeavesNothing", 31, true, "C:", "C:", {8, 8, 8, 'd', 13}, "D", "D", 2},
    // A text longer than its cells: the cursor starts past the last cell and types nothing until
    // Backspace brings it back; the text shortens at its end all the same.
    {"ATextLongerThanTheField", 4, true, "ABCDEF", "CDEF", {'x', 8, 'y', 13}, "ABCDEY", "CDEY", 0},
};

INSTANTIATE_TEST_SUITE_P(Fields, TextFieldTest, ::testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
