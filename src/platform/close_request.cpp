// The window's close button. The main loop answers a request with its quit question; until it
// has, a further request means the user insists, and the program ends at once.
#include "platform/backend.h"
#include "platform/console.h"

namespace platform {

namespace {

enum class CloseState { None, Waiting, Asked };
CloseState closeState = CloseState::None;

}  // namespace

void RequestClose() {
  if (closeState != CloseState::None) Halt(0);
  closeState = CloseState::Waiting;
}

bool TakeCloseRequest() {
  if (closeState != CloseState::Waiting) return false;
  closeState = CloseState::Asked;
  return true;
}

void CloseRequestAnswered() { closeState = CloseState::None; }

void ResetCloseRequest() { closeState = CloseState::None; }

}  // namespace platform
