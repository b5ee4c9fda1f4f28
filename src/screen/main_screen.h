// The main screen: the graphics screen and its palette, the static panels, buttons and labels,
// and the status panel with the generation counter and the cell counts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/widgets.h"

namespace screen {

// The controls of the main screen, in the order the main loop tracks a press.
enum Control : std::size_t {
  kStart, kJump, kDraw, kFullScreen, kFileMenu, kOptionsMenu, kEditor, kConfiguration, kInfo,
  kDistancePlus, kDistanceMinus, kTiltUp, kTiltDown, kTurnLeft, kTurnRight, kZoomPlus, kZoomMinus,
  kStandardView, kControlCount
};
// Their rectangles and labels. "Vollbild" is the toggle's whole rectangle: its face lies one
// pixel inside, in a socket of the pressed look.
extern const ui::Button kControls[kControlCount];

// The screen's largest coordinates, read once at start-up (639 and 479).
extern std::int16_t maxX;
extern std::int16_t maxY;

// Opens the 640 x 480, 16-colour screen; on failure writes an empty line and "Error: " with the
// graphics library's message, and ends the program with exit code 0.
void OpenGraphicsScreen();
// The program's 16 colours, set through the DAC registers the standard 16-colour palette gives
// each colour index.
void SetPalette16();
void DrawMainScreen();
// Counts the blue, red and green cells of the universe and redraws the number column of the
// status panel. Callers hide the pointer around it.
void DrawStatusPanel();
// The same, except with "Vollbild" on, where a full-screen picture covers the panel until its
// image is put back.
void DrawStatusPanelUnlessFullScreen();

}  // namespace screen
