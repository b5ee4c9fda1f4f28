#include "summary.h"

#include <algorithm>
#include <vector>

namespace censustool {

namespace {

std::string Padded(const std::string& text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string fill(width - text.size(), ' ');
  return right ? fill + text : text + fill;
}

}  // namespace

std::string SummaryText(const census::CensusTally& tally) {
  std::vector<std::string> header{"rules", "soups"};
  for (int o = 0; o < census::kOutcomes; ++o) header.push_back(census::OutcomeName(static_cast<census::Outcome>(o)));
  std::vector<std::vector<std::string>> rows{header};
  for (const census::RuleTally& t : tally.Rules()) {
    std::vector<std::string> row{t.rules, std::to_string(t.soups)};
    for (std::uint64_t n : t.outcomes) row.push_back(std::to_string(n));
    rows.push_back(row);
  }
  std::vector<std::size_t> widths(header.size(), 0);
  for (const auto& row : rows)
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  std::string text;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += "  ";
      text += Padded(row[i], widths[i], i > 0);
    }
    text += "\n";
  }
  for (const census::RuleTally& t : tally.Rules()) {
    const auto objects = t.ObjectsByFrequency(kSummaryObjects);
    text += "\n" + t.rules + ": " + std::to_string(t.objects.size()) + " kinds of object, " +
            std::to_string(t.ships.size()) + (t.ships.size() == 1 ? " ship" : " ships") + "\n";
    for (std::size_t i = 0; i < objects.size() && i < kSummaryObjects; ++i) {
      std::string code = objects[i].first;
      if (code.size() > kSummaryCode) code = code.substr(0, kSummaryCode - 3) + "...";
      text += Padded(std::to_string(objects[i].second), 10, true) + "  " + code + "\n";
    }
  }
  return text;
}

}  // namespace censustool
