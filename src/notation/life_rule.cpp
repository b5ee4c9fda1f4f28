#include "notation/life_rule.h"

#include <algorithm>
#include <cctype>
#include <tuple>
#include <vector>

namespace notation {

namespace {

constexpr sim::NeighbourhoodEntry kMoore{1, 1, 1, 0};
constexpr sim::NeighbourhoodEntry kFaces{1, 0, 0, 0};
constexpr sim::NeighbourhoodEntry kEdges{0, 1, 0, 0};
constexpr sim::NeighbourhoodEntry kCorners{0, 0, 1, 0};

const char* const kNotations =
    "it is none of the rule notations read here: S4,5/B5 or 4,5/5 (survival/birth), 3D4,5/5 (Golly's 3D), "
    "4555 (ElEuFlFu, one digit each) and 4,5/5/3 or S4,5/B5/C3 (survival/birth/states)";

bool IsDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::vector<std::string> Parts(const std::string& t) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (true) {
    const std::size_t slash = t.find('/', at);
    parts.push_back(t.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
    if (slash == std::string::npos) return parts;
    at = slash + 1;
  }
}

void Name(LifeRule& rule, const sim::NeighbourhoodEntry& entry) {
  rule.neighbourhoodNamed = true;
  rule.neighbourhood = entry;
  rule.mostCount = sim::NeighbourCount(entry);
}

// What a count beyond the rule's neighbourhood is told.
std::string Beyond(const LifeRule& rule, const std::string& count) {
  if (!rule.neighbourhoodNamed)
    return "a cell has at most " + std::to_string(kMostCount) + " neighbours (26 and itself), so there is no count " +
           count;
  const sim::NeighbourhoodEntry& e = rule.neighbourhood;
  const std::string name = e.edge && e.face ? "the Moore neighbourhood (all 26)"
                           : e.face         ? "the faces neighbourhood (F)"
                           : e.edge         ? "the edges neighbourhood (E)"
                                            : "the corners neighbourhood (C)";
  return "a cell has " + std::to_string(rule.mostCount) + " neighbours in " + name + ", so there is no count " + count;
}

// 2D Life writes its counts as single digits run together (B3/S23, 23/3, 345/2/4); here, where a
// count reaches 27, 23 is the count 23. How to write what 2D Life means by such a number.
std::string AsSingleDigits(const std::string& number, const std::string& letter) {
  std::string words, list;
  for (std::size_t i = 0; i < number.size(); ++i) {
    if (i > 0) {
      words += i + 1 == number.size() ? " and " : ", ";
      list += ',';
    }
    words += number[i];
    list += number[i];
  }
  return "for the counts " + words + ", as 2D Life reads " + letter + number + ", write " + letter + list;
}

// A list of one such number is read as the count, and said.
void CautionAboutDigits(const std::string& list, const std::string& letter, LifeRule& rule) {
  if (list.size() < 2 || !IsDigits(list)) return;
  if (!rule.caution.empty()) rule.caution += "; ";
  rule.caution += letter + list + " is read as the count " + list + "; " + AsSingleDigits(list, letter);
}

// "4,5", "5..7", "2-3", "": counts up to the rule's most. Where the notation is also 2D Life's,
// a number too large to be a count is told how 2D Life would have read it.
bool ParseCounts(const std::string& list, const LifeRule& rule, std::uint32_t& counts, std::string& why,
                 bool alsoLife = false) {
  counts = 0;
  std::size_t at = 0;
  while (at < list.size()) {
    std::size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    const std::string item = list.substr(at, end - at);
    std::size_t dash = item.find("..");
    std::size_t width = 2;
    if (dash == std::string::npos) {
      dash = item.find('-');
      width = 1;
    }
    const std::string from = dash == std::string::npos ? item : item.substr(0, dash);
    const std::string to = dash == std::string::npos ? item : item.substr(dash + width);
    const auto number = [&](const std::string& s, int& n) {
      if (s.size() > 3 || !IsDigits(s)) {
        why = "'" + item + "' is no count or range of counts";
        return false;
      }
      n = std::stoi(s);
      if (n > rule.mostCount) {
        why = Beyond(rule, s) + (alsoLife && item == list && s.size() > 1 ? "; " + AsSingleDigits(s, "") : "");
        return false;
      }
      return true;
    };
    int low = 0, high = 0;
    if (!number(from, low) || !number(to, high)) return false;
    if (high < low) {
      why = "the range '" + item + "' runs backwards";
      return false;
    }
    for (int n = low; n <= high; ++n) counts |= 1u << n;
    at = end + 1;
    if (end + 1 == list.size()) {
      why = "a count is missing after the last comma";
      return false;
    }
  }
  return true;
}

bool ParseStates(const std::string& digits, LifeRule& rule, std::string& why) {
  if (digits.size() > 3 || !IsDigits(digits)) {
    why = "'" + digits + "' is no number of states";
    return false;
  }
  rule.states = std::stoi(digits);
  if (rule.states < 2 || rule.states > 4) {
    why = "the program's cells have four states (dead, blue, red, green), so a rule of 2, 3 or 4 states, not " + digits;
    return false;
  }
  return true;
}

// The 3D explorers' last part: M for all 26 neighbours, N for the faces alone.
bool IsNeighbourhoodPart(const std::string& part) { return part == "M" || part == "N"; }

void NameExplorers(LifeRule& rule, const std::string& part) { Name(rule, part == "M" ? kMoore : kFaces); }

// 3D4,5/5, 3D5..7/6F: Golly's order, survival first, and the neighbourhood as the last letter.
bool ParseGolly(const std::string& t, LifeRule& rule, std::string& why) {
  const std::vector<std::string> parts = Parts(t);
  if (parts.size() != 2) {
    why = "Golly's 3D rules are written 3D<survival>/<birth>, a neighbourhood letter after them, as in 3D4,5/5 or "
          "3D5..7/6F";
    return false;
  }
  std::string birth = parts[1];
  std::string letters;
  while (!birth.empty() && std::isalpha(static_cast<unsigned char>(birth.back()))) {
    letters.insert(letters.begin(), birth.back());
    birth.pop_back();
  }
  if (letters.empty()) {
    Name(rule, kMoore);
  } else if (letters == "F") {
    Name(rule, kFaces);
  } else if (letters == "E") {
    Name(rule, kEdges);
  } else if (letters == "C") {
    Name(rule, kCorners);
  } else if (letters == "H") {
    why = "the program has no hexahedral neighbourhood (H); it counts faces (F), edges (E), corners (C) or all 26 "
          "(no letter)";
    return false;
  } else {
    why = "'" + letters + "' is none of the neighbourhoods the program has: F (faces), E (edges), C (corners) or no "
          "letter (all 26)";
    return false;
  }
  return ParseCounts(parts[0], rule, rule.survive, why) && ParseCounts(birth, rule, rule.birth, why);
}

// 4555: one digit each of El, Eu, Fl, Fu.
bool ParseFourNumbers(const std::string& t, LifeRule& rule, std::string& why) {
  Name(rule, kMoore);
  const int el = t[0] - '0', eu = t[1] - '0', fl = t[2] - '0', fu = t[3] - '0';
  for (const auto& [low, high, what] : {std::tuple{el, eu, "survival"}, std::tuple{fl, fu, "birth"}})
    if (high < low) {
      why = std::string("the ") + what + " range of " + t + ", " + std::to_string(low) + " to " + std::to_string(high) +
            ", runs backwards";
      return false;
    }
  for (int n = el; n <= eu; ++n) rule.survive |= 1u << n;
  for (int n = fl; n <= fu; ++n) rule.birth |= 1u << n;
  return true;
}

// S4,5/B5, B5, S4,5/B5/C3, S4,5/B5/C3/M: each part says by its letter what it holds.
bool ParseLettered(const std::string& t, LifeRule& rule, std::string& why) {
  std::vector<std::string> parts = Parts(t);
  if (parts.size() > 4 || (parts.size() > 2 && std::find(parts.begin(), parts.end(), "") != parts.end())) {
    why = "a rule is written as S<counts>/B<counts>, optionally /C<states>, for example S4,5/B5 or S4,5/B5/C3";
    return false;
  }
  if (IsNeighbourhoodPart(parts.back())) {
    parts.pop_back();
    if (std::none_of(parts.begin(), parts.end(), [](const std::string& p) { return !p.empty() && p[0] == 'C'; })) {
      why = "M or N names the neighbourhood of a rule of states, after them, as in S4,5/B5/C3/M";
      return false;
    }
    NameExplorers(rule, t.substr(t.size() - 1));
  }
  bool seenS = false, seenB = false, seenC = false;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (part[0] != 'S' && part[0] != 'B' && part[0] != 'C') {
      why = "each part of the rule begins with S (survival), B (birth) or C (states), for example S4,5/B5";
      return false;
    }
    const char* name = part[0] == 'S' ? "survival" : part[0] == 'B' ? "birth" : "states";
    bool& seen = part[0] == 'S' ? seenS : part[0] == 'B' ? seenB : seenC;
    if (seen) {
      why = std::string("the rule has two ") + name + " parts";
      return false;
    }
    seen = true;
    const std::string rest = part.substr(1);
    const bool read = part[0] == 'C' ? ParseStates(rest, rule, why)
                                     : ParseCounts(rest, rule, part[0] == 'S' ? rule.survive : rule.birth, why, true);
    if (!read) return false;
    if (part[0] != 'C') CautionAboutDigits(rest, part.substr(0, 1), rule);
  }
  return true;
}

// 4,5/5, 4,5/5/3, 4/4/4/M: the parts by their places, survival first.
bool ParseByPlace(const std::string& t, LifeRule& rule, std::string& why) {
  std::vector<std::string> parts = Parts(t);
  if (parts.size() == 4 && IsNeighbourhoodPart(parts[3])) {
    NameExplorers(rule, parts[3]);
    parts.pop_back();
  }
  if (parts.size() < 2 || parts.size() > 3) {
    why = kNotations;
    return false;
  }
  if (parts.size() == 3 && !ParseStates(parts[2], rule, why)) return false;
  if (!ParseCounts(parts[0], rule, rule.survive, why, true) || !ParseCounts(parts[1], rule, rule.birth, why, true))
    return false;
  CautionAboutDigits(parts[0], "", rule);
  CautionAboutDigits(parts[1], "", rule);
  return true;
}

}  // namespace

bool ParseRule(const std::string& text, LifeRule& rule, std::string& why) {
  std::string t;
  for (unsigned char c : text)
    if (!std::isspace(c)) t += static_cast<char>(std::toupper(c));
  LifeRule read;
  bool ok = false;
  if (t.rfind("3D", 0) == 0)
    ok = ParseGolly(t.substr(2), read, why);
  else if (t.size() == 4 && IsDigits(t))
    ok = ParseFourNumbers(t, read, why);
  else if (t.find_first_of("SBC") != std::string::npos)
    ok = ParseLettered(t, read, why);
  else
    ok = ParseByPlace(t, read, why);
  if (ok) rule = read;
  return ok;
}

std::string CountsText(std::uint32_t counts) {
  std::string text;
  for (int n = 0; n <= kMostCount; ++n) {
    if (!(counts >> n & 1)) continue;
    int last = n;
    while (last < kMostCount && (counts >> (last + 1) & 1)) ++last;
    if (!text.empty()) text += ',';
    text += std::to_string(n);
    if (last >= n + 2) {
      text += ".." + std::to_string(last);
      n = last;
    }
  }
  return text;
}

}  // namespace notation
