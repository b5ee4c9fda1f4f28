// The main screen brought up and taken down: the start-up sequence up to the drawn main screen,
// shared by the program and by the batch runner, which draws its frames on it.
#pragma once

namespace screen {

// Everything from the mouse check to the drawn main screen with its empty view and status
// panel; ends the program (exit code 0) without a mouse driver or a graphics screen.
void StartUp();
// Pointer hidden and the graphics screen closed.
void ShutDown();
// The main screen as when the program is loaded: the screen's far corner (639, 479), no saved
// areas, an empty font table.
void ResetScreenState();

}  // namespace screen
