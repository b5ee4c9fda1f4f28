// The runner's lines on standard error: "vexa3d-run: " and the text, one line whatever the text
// holds. Bytes beyond ASCII stay as the user typed them; control characters, which would break
// the line or act on a terminal, are written as escapes (\n, \t, \r, \xNN).
#pragma once

#include <string>

namespace run {

std::string ShownLine(const std::string& text);
void Say(const std::string& text);

}  // namespace run
