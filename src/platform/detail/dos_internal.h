// Shared between the DOS service files; not for the program.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

void SetStatus(std::int16_t status);
// The parts of ResetDosServices kept by the files that own them.
void ClearDosError();
void ForgetLastShownDirectory();
void ForgetShownNames();

// Code page 437 upper case: a..z and the accented letters that have a capital in the code page.
std::uint8_t Cp437Upper(std::uint8_t c);
std::string Cp437UpperText(std::string_view cp437);
// DOS name matching: * and ? in the name and the extension separately, case-insensitive.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);
// Read-only as DOS knows it: no write permission bit at all, or none for this process.
bool IsReadOnlyFile(const std::string& hostPath, unsigned mode);

// A character DOS allows in a file name: letters, digits, !#$%&'()-@^_`{}~ and the upper half
// of the code page.
bool IsDosNameCharacter(std::uint8_t c);
// A DOS name in either case: one to eight name characters, optionally a point and one to three
// more.
bool IsDosName(std::string_view cp437);
// The code page 437 characters of a host name; false when some code point has no place in the
// code page or the UTF-8 is malformed (those characters are left out).
bool Cp437CharactersOf(std::string_view host, std::string& cp437);
// The upper-case DOS form of a host name that is a DOS name in some case.
bool DosFormOf(std::string_view host, std::string& shown);

// One entry of a host folder and the name DOS shows for it (code page 437, upper case; empty
// when the folder has no alias left to give).
struct FolderEntry {
  std::string host;
  std::string shown;
};
// The aliases a folder has given out: host name to alias.
using AliasMemory = std::map<std::string, std::string>;
// Gives the entries, sorted by their host names' bytes, their shown names: the aliases they were
// given before, else their DOS form where no other entry shows it, else a new alias, which is
// remembered.
void AssignShownNames(std::vector<FolderEntry>& entries, AliasMemory& aliases);
// The folder's entries other than "." and "..", sorted, with their shown names; false when the
// folder cannot be read.
bool ReadFolder(const std::string& hostDir, std::vector<FolderEntry>& entries);

std::string JoinHostPath(const std::string& dir, const std::string& name);
// The host's current directory; false when its path cannot be read (the directory was deleted,
// or its path is longer than the host allows). Then it stands for no directory at all.
bool HostCurrentDirectory(std::string& path);
// The host path of a DOS path (code page 437, any length): kDosOk, kInvalidDrive for another
// drive, kPathNotFound for a relative path while the current directory cannot be read.
std::int16_t ResolveHostPath(std::string_view dosPath, std::string& host);
// The DOS form of an absolute host path: every part under the name its folder shows for it.
std::string ShownPathOf(const std::string& hostPath);

}  // namespace platform
