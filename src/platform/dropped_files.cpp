// Files dropped onto the window, for the main loop to open as its file menu would.
#include <deque>

#include "platform/backend.h"

namespace platform {

namespace {

std::deque<std::string> dropped;

}  // namespace

void DropFile(const std::string& hostPath) {
  // Anywhere but the main loop's wait the program is in the middle of something the file would
  // change under it.
  if (MainLoopWaiting()) dropped.push_back(hostPath);
}

bool TakeDroppedFile(std::string& hostPath) {
  if (dropped.empty()) return false;
  hostPath = dropped.front();
  dropped.pop_front();
  return true;
}

void ForgetDroppedFiles() { dropped.clear(); }

}  // namespace platform
