// Shared between the DOS service files; not for the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

void SetStatus(std::int16_t status);
void ClearDosError();

// Code page 437 upper case: a..z and the accented letters that have a capital in the code page.
std::uint8_t Cp437Upper(std::uint8_t c);
// DOS name matching: * and ? in the name and the extension separately, case-insensitive.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);
// Read-only as DOS knows it: no write permission bit at all, or none for this process.
bool IsReadOnlyFile(const std::string& hostPath, unsigned mode);

}  // namespace platform
