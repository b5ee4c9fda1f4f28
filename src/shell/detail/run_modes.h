// The three run modes of the run box: "Start" (compute and draw generation after generation),
// "Sprung" (compute as fast as possible until Esc, then draw) and "Zeichnen" (draw once), each
// over the 3D view area or, with "Vollbild", over the whole screen.
#pragma once

namespace shell {

void StartRun();
void JumpRun();
// Draws the current universe once; the caller hides the pointer around it.
void DrawUniverse();
// The "GO AB" box: waits for the left button (go on) or the right one (abort, which sets
// abortRequested).
void WaitGoOrAbort();
// Polled after every cell position while "Start" draws: the right button switches
// abortRequested, the left one waitEachGeneration, each confirmed in a notice.
void PollRunControls();

void EnterFullScreenView();
void LeaveFullScreenView();

}  // namespace shell
