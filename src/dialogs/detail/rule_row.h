// The rule rows of the rules dialog: the on/off face, the header chosen by the rule's result, and
// the quantity and condition buttons of an active rule. The dialog and the expression panel's
// steps both draw them; callers hide the pointer around every call.
#pragma once

#include <cstdint>

#include "ui/rect.h"

namespace dialogs {

// group 1..5, row 1..4.
void DrawRuleToggle(int group, int row);
// Icon, header text and priority label, after their places were cleared.
void DrawRuleHeader(int group, int row);
void DrawQuantityButton(int group, int row);
void DrawConditionButton(int group, int row);
// The place of both buttons cleared, both buttons while the rule is active, the header.
void DrawRuleRow(int group, int row);

// Three faces seen from above, each filled and outlined: top (x, y)..(x, y + 2 size) between
// x - 3 size and x + 3 size, the two side faces below it down to y + 5 size.
void DrawCubeIcon(std::int16_t x, std::int16_t y, std::int16_t size, std::uint8_t outline, std::uint8_t fill);

}  // namespace dialogs
