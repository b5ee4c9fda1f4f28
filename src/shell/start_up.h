// The two halves of the program's run around the main loop, so that the start-up sequence is
// one piece of code whether the loop follows or not.
#pragma once

namespace shell {

// Everything from the mouse check to the drawn main screen with its empty view and status
// panel; ends the program (exit code 0) without a mouse driver or a graphics screen.
void StartUp();
// Pointer hidden and the graphics screen closed.
void ShutDown();

}  // namespace shell
