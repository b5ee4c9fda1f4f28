// The keyboard as DOS delivers it: printable characters in code page 437, 8 Backspace, 13 Enter,
// 27 Esc, and an extended key as 0 followed by its scan code.
#pragma once

#include <cstdint>

namespace platform {

// True when a key code is waiting; never waits.
bool KeyPressed();
// The next key code, waiting for one if none is there.
std::uint8_t ReadKey();

// For backends and tests: queue key codes as if typed.
void QueueKey(std::uint8_t code);
void QueueExtendedKey(std::uint8_t scanCode);
void ClearKeyQueue();

}  // namespace platform
