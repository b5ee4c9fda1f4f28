// The key queue between the backends and the program. It is far larger than the PC's own
// buffer so that a script may type a whole path at once; a key that does not fit is dropped,
// and an extended key is queued whole or not at all.
#include "platform/keyboard.h"

#include <array>
#include <cstddef>

#include "platform/backend.h"

namespace platform {

namespace {

constexpr std::size_t kQueueSize = 4096;
std::array<std::uint8_t, kQueueSize> queue;
std::size_t head = 0;  // next code to read
std::size_t count = 0;

std::size_t Free() { return kQueueSize - count; }

void Push(std::uint8_t code) {
  queue[(head + count) % kQueueSize] = code;
  ++count;
}

}  // namespace

bool KeyPressed() {
  backend::Poll();
  return count > 0;
}

std::uint8_t ReadKey() {
  while (count == 0) backend::Poll();
  const std::uint8_t code = queue[head];
  head = (head + 1) % kQueueSize;
  --count;
  return code;
}

void QueueKey(std::uint8_t code) {
  if (Free() >= 1) Push(code);
}

void QueueExtendedKey(std::uint8_t scanCode) {
  if (Free() < 2) return;
  Push(0);
  Push(scanCode);
}

void ClearKeyQueue() {
  head = 0;
  count = 0;
}

}  // namespace platform
