// The names DOS shows for the entries of a host folder.
//
// A host name that is a valid DOS name in any case is shown in upper case. Every other name (too
// long, several points, a character DOS cannot hold) and the second of two names that differ only
// in case get a short alias: the first six valid characters, "~", the lowest number that no other
// entry of the folder shows, a point and the first three characters of the extension. Real names
// are given out before aliases, both in the byte order of the host names, so a folder shows the
// same way whenever it is first read. An alias then stays with its host name for the rest of the
// run, also while that name is gone: a name once shown never comes to mean another file when
// other files appear or vanish beside it.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/detail/dos_internal.h"
#include "platform/dos.h"
#include "platform/short_text.h"

namespace platform {

namespace {

// A number longer than this leaves no room for a name in front of the "~".
constexpr int kLastAliasNumber = 9999999;

// The aliases each folder has given out in this run, by the folder's device and inode.
std::map<std::pair<dev_t, ino_t>, AliasMemory> remembered;

}  // namespace

bool Cp437CharactersOf(std::string_view host, std::string& out) {
  out.clear();
  bool whole = true;
  std::size_t i = 0;
  while (i < host.size()) {
    // Malformed UTF-8 decodes as U+FFFD, which the code page lacks as well.
    int b = Cp437FromCodePoint(detail::DecodeUtf8(host, i));
    if (b < 0) {
      whole = false;
    } else {
      out.push_back(static_cast<char>(b));
    }
  }
  return whole;
}

namespace {

std::string ValidCharacters(std::string_view s, std::size_t most) {
  std::string out;
  for (char c : s) {
    if (out.size() == most) break;
    if (IsDosNameCharacter(static_cast<std::uint8_t>(c))) out.push_back(c);
  }
  return out;
}

// The alias's parts before numbering: up to six characters of the name, up to three of the
// extension, upper case. Leading points (hidden host names) count for nothing.
void AliasStem(std::string_view host, std::string& base, std::string& extension) {
  // Characters the code page lacks turn into "?", which no alias holds, so that they still keep
  // a point from leading the name.
  std::string chars = Cp437UpperText(ShortTextFromUtf8(host).Bytes());
  std::size_t first = chars.find_first_not_of('.');
  std::string_view rest = first == std::string::npos ? std::string_view() : std::string_view(chars).substr(first);
  std::size_t dot = rest.find_last_of('.');
  base = ValidCharacters(rest.substr(0, dot), 6);
  extension = dot == std::string_view::npos ? std::string() : ValidCharacters(rest.substr(dot + 1), 3);
}

std::string NumberedAlias(const std::string& base, const std::string& extension, int number) {
  std::string tail(1, '~');
  tail += std::to_string(number);
  std::string alias = base.substr(0, std::min(base.size(), 8 - tail.size())) + tail;
  if (!extension.empty()) alias += "." + extension;
  return alias;
}

}  // namespace

std::string Cp437UpperText(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(Cp437Upper(static_cast<std::uint8_t>(c)));
  return u;
}

bool IsDosNameCharacter(std::uint8_t c) {
  if (c >= 0x80) return true;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsDosName(std::string_view name) {
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string_view::npos && extension.empty()) return false;
  for (std::string_view part : {base, extension})
    for (char c : part)
      if (!IsDosNameCharacter(static_cast<std::uint8_t>(c))) return false;
  return true;
}

bool DosFormOf(std::string_view host, std::string& shown) {
  std::string chars;
  if (!Cp437CharactersOf(host, chars) || !IsDosName(chars)) return false;
  shown = Cp437UpperText(chars);
  return true;
}

void AssignShownNames(std::vector<FolderEntry>& entries, AliasMemory& aliases) {
  std::set<std::string> taken;
  for (const auto& [host, alias] : aliases) taken.insert(alias);
  std::vector<FolderEntry*> needAlias;
  for (FolderEntry& e : entries) {
    e.shown.clear();
    auto known = aliases.find(e.host);
    std::string form;
    if (known != aliases.end()) {
      e.shown = known->second;
    } else if (DosFormOf(e.host, form) && taken.insert(form).second) {
      e.shown = form;
    } else {
      needAlias.push_back(&e);
    }
  }
  // Where the numbers of one stem stopped, so a folder of many similar names is numbered in one
  // pass instead of trying every number again for each of them.
  std::map<std::string, int> nextNumber;
  for (FolderEntry* e : needAlias) {
    std::string base, extension;
    AliasStem(e->host, base, extension);
    int& number = nextNumber.try_emplace(base + "." + extension, 1).first->second;
    while (e->shown.empty() && number <= kLastAliasNumber) {
      std::string alias = NumberedAlias(base, extension, number++);
      if (taken.insert(alias).second) e->shown = alias;
    }
    if (!e->shown.empty()) aliases[e->host] = e->shown;
  }
}

bool ReadFolder(const std::string& hostDir, std::vector<FolderEntry>& entries) {
  entries.clear();
  DIR* d = ::opendir(hostDir.c_str());
  if (d == nullptr) return false;
  struct stat st{};
  const bool known = ::fstat(::dirfd(d), &st) == 0;
  while (dirent* e = ::readdir(d)) {
    std::string host = e->d_name;
    if (host == "." || host == "..") continue;
    entries.push_back({host, std::string()});
  }
  ::closedir(d);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.host < b.host; });
  AliasMemory unknownFolder;
  AssignShownNames(entries, known ? remembered[{st.st_dev, st.st_ino}] : unknownFolder);
  return true;
}

void ForgetShownNames() { remembered.clear(); }

}  // namespace platform
