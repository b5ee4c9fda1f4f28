// The notice box and the yes/no box, centred on the screen, sized by their text line. Both save
// the area beneath them and put it back when they close, and leave the whole screen selected as
// the view port.
#pragma once

#include <cstdint>

#include "platform/short_text.h"
#include "ui/saved_area.h"

namespace ui {

// waitFor 9: draws the box and returns, leaving it standing. Any other value: waits until the
// polled button mask (into the shared MouseState) equals waitFor exactly, then removes the box.
// Neither shows nor hides the pointer; callers hide it first.
void ShowNotice(const platform::ShortText& title, const platform::ShortText& text, std::uint16_t waitFor);
// The box that stands (waitFor 9), the screen beneath it kept in beneath: the caller takes the
// box away with RestoreArea, or leaves it standing with DiscardArea.
void ShowNotice(const platform::ShortText& title, const platform::ShortText& text, SavedArea& beneath);
// Switches the flag and confirms it in a notice under the title: "AKTIVIERT" when it is now on,
// "DEAKTIVIERT" when off. The notice stays until no button is held, so one click switches once.
void SwitchWithNotice(const platform::ShortText& title, std::uint8_t& flag);
// Asks until "JA" or "NEIN" is clicked; answer := non-zero for "JA". Installs the hand pointer,
// shows the pointer while asking and returns with it hidden.
void AskYesNo(const platform::ShortText& title, const platform::ShortText& text, std::uint8_t& answer);

}  // namespace ui
