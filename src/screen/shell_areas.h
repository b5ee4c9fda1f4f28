// The menu bar and the control panel, kept as images while a full-screen picture or dialog
// covers them.
#pragma once

namespace screen {

void SaveShellAreas();
void RestoreShellAreas();
// Lets go of both images without putting them back.
void ForgetShellAreas();

}  // namespace screen
