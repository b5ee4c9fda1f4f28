// What the command-line tools say on standard error: the program's name and the text, one line
// whatever the text holds. Bytes beyond ASCII stay as the user typed them; control characters,
// which would break the line or act on a terminal, are written as escapes (\n, \t, \r, \xNN).
#pragma once

#include <string>

namespace cli {

std::string ShownLine(const std::string& text);
// The text between single quotes, as the tools name what the user typed.
std::string Quoted(const std::string& text);
void Say(const char* program, const std::string& text);

}  // namespace cli
