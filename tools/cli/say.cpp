#include "cli/say.h"

#include <cstdio>

namespace cli {

std::string ShownLine(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (b < 0x20 || b == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", b);
      shown += escape;
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

void Say(const char* program, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", program, ShownLine(text).c_str());
}

}  // namespace cli
