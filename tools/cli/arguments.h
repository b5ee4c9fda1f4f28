// What the command-line tools read the same way in their command lines: an option's value,
// written "--name=value" or "--name value", and whole numbers within bounds.
#pragma once

#include <charconv>
#include <cstddef>
#include <span>
#include <string>

namespace cli {

// The option's name in a word such as "--out=X": what stands before the '='.
std::string OptionName(const std::string& word);

// The value of the option in args[i], after its '=' or else the next word, which i then moves
// to; false where there is none or it is empty.
bool TakeOptionValue(std::span<const char* const> args, std::size_t& i, std::string& value);

// The whole text is a number from low to high.
template <class T>
bool WholeNumber(const std::string& text, T low, T high, T& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value >= low && value <= high;
}

}  // namespace cli
