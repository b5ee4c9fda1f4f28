// Shared between the DOS service files; not for the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

void SetStatus(std::int16_t status);

// Code page 437 upper case: a..z and the accented letters that have a capital in the code page.
std::uint8_t Cp437Upper(std::uint8_t c);
// DOS name matching: * and ? in the name and the extension separately, case-insensitive.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);

}  // namespace platform
