#include "notation/neighbours.h"

#include <cctype>

namespace notation {

namespace {

// The character that begins at i, as the user typed it: with the bytes that continue it in
// UTF-8, so a message shows "ä" and never half of it.
std::string CharacterAt(const std::string& text, std::size_t i) {
  std::size_t end = i + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return text.substr(i, end - i);
}

}  // namespace

bool ParseNeighbours(const std::string& text, std::vector<sim::NeighbourhoodEntry>& cycle, std::string& why) {
  cycle.clear();
  std::size_t at = 0;
  while (true) {
    std::size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(at, end - at);
    if (entry.empty()) {
      why = "a neighbourhood entry is empty; each is one or more of F, E, C and Z, as in FEC,FE";
      return false;
    }
    sim::NeighbourhoodEntry e{0, 0, 0, 0};
    for (std::size_t i = 0; i < entry.size(); ++i) {
      const char c = entry[i];
      std::uint8_t* flag = nullptr;
      switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'F': flag = &e.face; break;
        case 'E': flag = &e.edge; break;
        case 'C': flag = &e.corner; break;
        case 'Z': flag = &e.centre; break;
        default:
          why = std::string("'").append(CharacterAt(entry, i)).append("' in the neighbourhood entry '").append(entry);
          why += "' is none of F (faces), E (edges), C (corners) and Z (the cell itself)";
          return false;
      }
      if (*flag) {
        why = std::string("the neighbourhood entry '") + entry + "' names " + c + " twice";
        return false;
      }
      *flag = 1;
    }
    cycle.push_back(e);
    if (end == text.size()) break;
    at = end + 1;
  }
  if (cycle.size() > static_cast<std::size_t>(sim::kNeighbourhoodEntries)) {
    why = "the program cycles through at most " + std::to_string(sim::kNeighbourhoodEntries) +
          " neighbourhood entries, not " + std::to_string(cycle.size());
    return false;
  }
  return true;
}

std::string NeighboursText(const sim::NeighbourhoodEntry& entry) {
  std::string text;
  if (entry.face) text += 'F';
  if (entry.edge) text += 'E';
  if (entry.corner) text += 'C';
  if (entry.centre) text += 'Z';
  return text;
}

std::string CycleText(std::span<const sim::NeighbourhoodEntry> cycle) {
  std::string text;
  for (const sim::NeighbourhoodEntry& e : cycle) {
    if (!text.empty()) text += ',';
    text += NeighboursText(e);
  }
  return text;
}

}  // namespace notation
