// What a backend provides to the platform core. Exactly one backend is linked into a program:
// platform_sdl (the window) or platform_headless (scripts and tests). The core calls these;
// the program never does.
#pragma once

#include <cstdint>
#include <string>

namespace platform::backend {

// InitGraph: make the screen visible (open the window). False when that is impossible.
bool OpenScreen();
// CloseGraph: the window goes away, back to "text mode".
void CloseScreen();
// Called from every input poll (mouse state, KeyPressed, ReadKey): feeds input into the mouse
// driver and the key queue and presents the frame when due. Must stay cheap.
void Poll();
// Whether a mouse is there at all.
bool MousePresent();
// The speaker.
void ToneOn(std::uint16_t hertz);
void ToneOff();
// Delay: really waits in the window, counts time in the headless backend.
void Wait(std::uint16_t milliseconds);
// The pace of a run (platform/pace.h): kept and waited for in the window, nothing headless.
void BeginPacedWork(std::uint32_t steps);
void PacedStep();
void EndPacedWork();

}  // namespace platform::backend

namespace platform {

// The window's close button. A request that arrives while the main loop waits for a control is
// left for it to take and answer with its quit question; a request at any other time, or while an
// earlier one is still unanswered, ends the program at once (Halt(0)).
void RequestClose();                    // backends
bool TakeCloseRequest();                // main loop: true once per request
void CloseRequestAnswered();            // main loop: the question was answered with "NEIN"
void SetMainLoopWaiting(bool waiting);  // main loop: on while it polls and tracks its controls
bool MainLoopWaiting();
void ResetCloseRequest();               // tests and backend resets: nothing outstanding, no loop waiting

// Files dropped onto the window (host paths). They are kept only while the main loop waits for a
// control, for it to open one after another; a drop on a menu, box, dialog or run does nothing,
// and the main loop forgets those that came during a press.
void DropFile(const std::string& hostPath);  // backends
bool TakeDroppedFile(std::string& hostPath);  // main loop: the oldest one not yet taken
void ForgetDroppedFiles();                    // main loop after a press; tests and backend resets

}  // namespace platform
