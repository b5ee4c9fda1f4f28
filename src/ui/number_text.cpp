#include "ui/number_text.h"

namespace ui {

platform::ShortText RightAligned(std::int32_t value, int width) {
  // Digits are collected backwards; 11 places hold any 32-bit value with its sign.
  char digits[11];
  int count = 0;
  std::int64_t rest = value;
  const bool negative = rest < 0;
  if (negative) rest = -rest;
  do {
    digits[count++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (negative) digits[count++] = '-';

  platform::ShortText text;
  for (int pad = count; pad < width; ++pad) text.Append(' ');
  while (count > 0) text.Append(static_cast<std::uint8_t>(digits[--count]));
  return text;
}

}  // namespace ui
