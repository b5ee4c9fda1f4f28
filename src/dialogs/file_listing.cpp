// What the file selector lists: the files of the kind and the plain subdirectories of a path,
// in code order, and the first free proposed name.
#include <set>
#include <string>

#include "files/file_formats.h"
#include "dialogs/file_selector.h"
#include "platform/dos.h"

namespace dialogs {

namespace {

using platform::ShortText;

bool EndsWith(const ShortText& name, const ShortText& tail) {
  if (name.length < tail.length) return false;
  for (std::size_t i = 0; i < tail.length; ++i)
    if (name[name.length - tail.length + i] != tail[i]) return false;
  return true;
}

// A file whose name ends in the three letters of the extension (with or without a point before
// them), or a directory with no other attribute bit: hidden, system and read-only directories
// stay out.
bool Qualifies(const platform::SearchRec& rec, const ShortText& extension) {
  return EndsWith(rec.name, extension) || rec.attr == platform::Directory;
}

// Steps over "." to the entry after it, which then stands in its place untested; false when the
// search ends there.
bool PassOverCurrentDirectory(platform::SearchRec& rec) {
  if (!(rec.name == ShortText::FromAscii("."))) return true;
  platform::FindNext(rec);
  return platform::DosError() == 0;
}

ShortText ListedForm(const platform::SearchRec& rec) {
  ShortText entry = rec.name;
  if (rec.attr == platform::Directory) entry.Append('\\');
  if (entry.length > kListedNameLength) entry.length = kListedNameLength;
  return entry;
}

// Less in code order; a text that begins another comes first.
bool Less(const ShortText& a, const ShortText& b) {
  std::size_t n = a.length < b.length ? a.length : b.length;
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return a[i] < b[i];
  return a.length < b.length;
}

ShortText FourDigits(int n) {
  ShortText digits = ShortText::FromAscii(std::to_string(n));
  ShortText out;
  for (std::size_t pad = digits.length; pad < 4; ++pad) out.Append('0');
  out.Append(digits);
  return out;
}

void ClearListing(FileSelectorState& selector) {
  for (int i = 1; i <= kListingLimit; ++i) selector.listing[i] = ShortText();
  selector.entryCount = 0;
}

void ListNothingSearchable(FileSelectorState& selector) {
  ClearListing(selector);
  selector.entryCount = 1;
  selector.listing[1] = "<Keine>"_cp;
}

}  // namespace

void BuildListing(FileSelectorState& selector, const std::string& path) {
  const ShortText extension = files::KindExtension(selector.isImage);
  ClearListing(selector);

  std::string pattern = path;
  if (pattern.empty() || pattern.back() != '\\') pattern.push_back('\\');
  pattern.append("*.*");

  platform::SearchRec rec;
  platform::FindFirst(pattern, platform::AnyFile, rec);
  if (platform::DosError() != 0) {
    ListNothingSearchable(selector);
    return;
  }
  int count = 0;
  while (platform::DosError() == 0 && count < kListingLimit) {
    if (Qualifies(rec, extension)) {
      if (!PassOverCurrentDirectory(rec)) break;
      ++count;
    }
    platform::FindNext(rec);
  }

  // The directory may have changed since the count; the pass also ends with the search.
  platform::FindFirst(pattern, platform::AnyFile, rec);
  int filled = 0;
  while (platform::DosError() == 0 && filled < count) {
    if (Qualifies(rec, extension)) {
      if (!PassOverCurrentDirectory(rec)) break;
      selector.listing[++filled] = ListedForm(rec);
    }
    platform::FindNext(rec);
  }
  selector.entryCount = static_cast<std::uint8_t>(filled);
}

void ListCurrentDirectory(FileSelectorState& selector) {
  selector.path = platform::GetDir();
  // Never another directory's listing in place of the one that cannot be read.
  if (platform::IOResult() != 0) {
    ListNothingSearchable(selector);
    return;
  }
  BuildListing(selector, selector.path);
  SortListing(selector);
}

void SortListing(FileSelectorState& selector) {
  const int n = selector.entryCount;
  for (int i = 2; i <= n; ++i)
    for (int j = n; j >= i; --j)
      if (Less(selector.listing[j], selector.listing[j - 1])) std::swap(selector.listing[j], selector.listing[j - 1]);
}

ShortText ProposeFileNumber(const FileSelectorState& selector) {
  const ShortText extension = files::KindExtension(selector.isImage);
  int k = 1;
  auto proposed = [&extension](int n) { return "VEXA"_cp + FourDigits(n) + "."_cp + extension; };
  for (int i = 1; i <= selector.entryCount; ++i)
    if (selector.listing[i] == proposed(k)) ++k;
  // Past the listing's limit a name not listed may still be taken; the proposal never is.
  std::set<std::string> taken;
  platform::SearchRec rec;
  platform::FindFirst("VEXA*."_cp + extension, platform::AnyFile, rec);
  for (; platform::DosError() == 0; platform::FindNext(rec)) taken.insert(std::string(rec.name.Bytes()));
  while (taken.count(std::string(proposed(k).Bytes()))) ++k;
  return FourDigits(k);
}

}  // namespace dialogs
