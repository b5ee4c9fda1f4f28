// Where the file selector's parts stand on the screen, shared by its files; internal to the
// selector.
#pragma once

#include "ui/rect.h"
#include "ui/text_field.h"

namespace dialogs::selector_layout {

constexpr ui::Rect kBody{150, 95, 490, 381};
constexpr ui::Rect kNameField{210, 125, 324, 145};
constexpr ui::Rect kPathField{210, 154, 480, 174};

// The name field's text area holds a listed name; a typed one has at most eight characters, the
// point and the extension standing after them.
constexpr ui::Rect kNameText{220, 131, 316, 139};
constexpr ui::TextField kNameEntry{220, 131, 8, false};
// The path field's text area holds the path's last 31 characters; Backspace on an empty path
// beeps.
constexpr ui::TextField kPathEntry{220, 160, 31, true};
constexpr std::int16_t kExtensionX = 284;

}  // namespace dialogs::selector_layout
