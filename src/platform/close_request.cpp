// The window's close button. Only while the main loop waits for a control is a request left for
// it to answer with its quit question; until it has, a further request means the user insists.
// Anywhere else (start-up, and every menu, box, dialog and run the main loop starts) the program
// ends at once, so no modal loop needs code of its own for the button.
#include "platform/backend.h"
#include "platform/console.h"

namespace platform {

namespace {

enum class CloseState { None, Waiting, Asked };
CloseState closeState = CloseState::None;
bool mainLoopWaiting = false;

}  // namespace

void RequestClose() {
  if (closeState != CloseState::None || !mainLoopWaiting) Halt(0);
  closeState = CloseState::Waiting;
}

bool TakeCloseRequest() {
  if (closeState != CloseState::Waiting) return false;
  closeState = CloseState::Asked;
  return true;
}

void CloseRequestAnswered() { closeState = CloseState::None; }

void SetMainLoopWaiting(bool waiting) { mainLoopWaiting = waiting; }

bool MainLoopWaiting() { return mainLoopWaiting; }

void ResetCloseRequest() {
  closeState = CloseState::None;
  mainLoopWaiting = false;
}

}  // namespace platform
