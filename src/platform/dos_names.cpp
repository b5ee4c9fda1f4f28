// Case and wildcards of DOS names, on code page 437 bytes.
#include <string_view>

#include "platform/detail/dos_internal.h"

namespace platform {

// Matches code page 437 names against wildcard patterns without regard to case. Pattern and name
// are each split at their last point and the halves matched apart, so a star never crosses the
// point. Bytes compare by their upper-case form.
std::uint8_t Cp437Upper(std::uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 'a' + 'A');
  switch (c) {
    case 0x81: return 0x9A;  // ü
    case 0x82: return 0x90;  // é
    case 0x84: return 0x8E;  // ä
    case 0x86: return 0x8F;  // å
    case 0x87: return 0x80;  // ç
    case 0x91: return 0x92;  // æ
    case 0x94: return 0x99;  // ö
    case 0xA4: return 0xA5;  // ñ
    default: return c;
  }
}

namespace {

bool Glob(std::string_view p, std::string_view s) {
  // Iterative match with one back-tracking point for the last star.
  std::size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
  while (si < s.size()) {
    if (pi < p.size() && (p[pi] == '?' ||
                          Cp437Upper(static_cast<std::uint8_t>(p[pi])) ==
                              Cp437Upper(static_cast<std::uint8_t>(s[si])))) {
      ++pi;
      ++si;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = si;
    } else if (star != std::string_view::npos) {
      // The last star takes one more character and matching resumes behind it: *B on ABCB fails at
      // C after the first B, then succeeds at the last.
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

void SplitAtLastPoint(std::string_view s, std::string_view& base, std::string_view& ext) {
  std::size_t dot = s.find_last_of('.');
  if (dot == std::string_view::npos || s == "." || s == "..") {
    base = s;
    ext = {};
  } else {
    base = s.substr(0, dot);
    ext = s.substr(dot + 1);
  }
}

}  // namespace

// A pattern without a point has an empty extension half, so * matches README but not READ.ME,
// while *.* matches both.
bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return false;
  std::string_view pb, pe, nb, ne;
  SplitAtLastPoint(pattern, pb, pe);
  SplitAtLastPoint(name, nb, ne);
  return Glob(pb, nb) && Glob(pe, ne);
}

}  // namespace platform
