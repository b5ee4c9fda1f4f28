#include "cli/arguments.h"

namespace cli {

std::string OptionName(const std::string& word) { return word.substr(0, word.find('=')); }

bool TakeOptionValue(std::span<const char* const> args, std::size_t& i, std::string& value) {
  const std::string word = args[i];
  const std::size_t equals = word.find('=');
  if (equals != std::string::npos) {
    value = word.substr(equals + 1);
  } else {
    if (i + 1 == args.size()) return false;
    value = args[++i];
  }
  return !value.empty();
}

}  // namespace cli
