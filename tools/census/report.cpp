#include "report.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace censustool {

namespace {

using census::Outcome;
using census::OutcomeCounts;

constexpr const char* kOutcomeColours[census::kOutcomes] = {"#8a8a8a", "#2f5fd0", "#d03a2f", "#2f9a3c", "#c9a227"};

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t n = std::uint32_t{bytes[i]} << 16 | (i + 1 < bytes.size() ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                            (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kDigits[n >> 18 & 63];
    out += kDigits[n >> 12 & 63];
    out += i + 1 < bytes.size() ? kDigits[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

// 12,345
std::string Grouped(std::uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string Percent(std::uint64_t part, std::uint64_t whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%", whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
  return text;
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// One horizontal bar a outcome, its count and share beside it.
std::string OutcomeChart(const census::RuleTally& t) {
  constexpr int kRow = 26, kLabel = 92, kBar = 300, kWidth = kLabel + kBar + 120;
  const std::uint64_t most = std::max<std::uint64_t>(1, *std::max_element(t.outcomes.begin(), t.outcomes.end()));
  std::string svg = "<svg class=\"chart outcomes\" role=\"img\" width=\"" + std::to_string(kWidth) + "\" height=\"" +
                    std::to_string(kRow * census::kOutcomes + 8) + "\" viewBox=\"0 0 " + std::to_string(kWidth) + " " +
                    std::to_string(kRow * census::kOutcomes + 8) + "\">\n" +
                    "<title>Outcomes of " + Escaped(t.rules) + "</title>\n";
  for (int i = 0; i < census::kOutcomes; ++i) {
    const std::uint64_t n = t.outcomes[static_cast<std::size_t>(i)];
    const double width = n == 0 ? 0 : std::max(1.0, kBar * static_cast<double>(n) / static_cast<double>(most));
    const int y = 4 + i * kRow;
    const std::string name = census::OutcomeName(static_cast<Outcome>(i));
    svg += "<text x=\"" + std::to_string(kLabel - 8) + "\" y=\"" + std::to_string(y + 17) +
           "\" text-anchor=\"end\">" + name + "</text>";
    svg += "<rect x=\"" + std::to_string(kLabel) + "\" y=\"" + std::to_string(y + 3) + "\" width=\"" + Number(width) +
           "\" height=\"" + std::to_string(kRow - 6) + "\" fill=\"" + kOutcomeColours[i] + "\"><title>" + name + ": " +
           Grouped(n) + "</title></rect>";
    svg += "<text x=\"" + Number(kLabel + width + 6) + "\" y=\"" + std::to_string(y + 17) + "\">" + Grouped(n) + " (" +
           Percent(n, t.soups) + ")</text>\n";
  }
  return svg + "</svg>";
}

struct Column {
  std::string label;
  OutcomeCounts counts{};
};

// Columns stacked by outcome, the counts of the outcomes in `shown`.
std::string Histogram(const std::string& title, const std::vector<Column>& columns, const std::vector<Outcome>& shown,
                      const std::string& axis) {
  constexpr int kHeight = 160, kTop = 18, kBottom = 40, kLeft = 8;
  const int step = std::clamp(560 / std::max<int>(1, static_cast<int>(columns.size())), 6, 40);
  const int width = kLeft * 2 + step * static_cast<int>(columns.size());
  std::uint64_t most = 1;
  for (const Column& c : columns) {
    std::uint64_t sum = 0;
    for (Outcome o : shown) sum += c.counts[static_cast<std::size_t>(o)];
    most = std::max(most, sum);
  }
  const int total = kTop + kHeight + kBottom;
  std::string svg = "<svg class=\"chart histogram\" role=\"img\" width=\"" + std::to_string(width) + "\" height=\"" +
                    std::to_string(total) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(total) +
                    "\">\n<title>" + Escaped(title) + "</title>\n";
  svg += "<text x=\"" + std::to_string(kLeft) + "\" y=\"12\" class=\"axis\">" + Grouped(most) + " soups at most</text>\n";
  svg += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + std::to_string(kTop + kHeight) + "\" x2=\"" +
         std::to_string(width - kLeft) + "\" y2=\"" + std::to_string(kTop + kHeight) + "\" class=\"base\"/>\n";
  const std::size_t labelEvery = std::max<std::size_t>(1, (columns.size() * 34 + 559) / 560);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int x = kLeft + step * static_cast<int>(i);
    double y = kTop + kHeight;
    std::string tip = axis + " " + columns[i].label + ":";
    for (Outcome o : shown) {
      const std::uint64_t n = columns[i].counts[static_cast<std::size_t>(o)];
      if (n == 0) continue;
      tip += ' ';
      tip += Grouped(n) + " " + census::OutcomeName(o);
      const double h = std::max(1.0, kHeight * static_cast<double>(n) / static_cast<double>(most));
      y -= h;
      svg += "<rect x=\"" + std::to_string(x + 1) + "\" y=\"" + Number(y) + "\" width=\"" + std::to_string(step - 2) +
             "\" height=\"" + Number(h) + "\" fill=\"" + kOutcomeColours[static_cast<int>(o)] + "\"/>";
    }
    svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(kTop) + "\" width=\"" + std::to_string(step) +
           "\" height=\"" + std::to_string(kHeight) + "\" fill=\"transparent\"><title>" + Escaped(tip) + "</title></rect>";
    if (i % labelEvery == 0)
      svg += "<text x=\"" + Number(x + step / 2.0) + "\" y=\"" + std::to_string(kTop + kHeight + 14) +
             "\" text-anchor=\"middle\" class=\"axis\">" + Escaped(columns[i].label) + "</text>";
    svg += "\n";
  }
  svg += "<text x=\"" + std::to_string(width / 2) + "\" y=\"" + std::to_string(total - 6) +
         "\" text-anchor=\"middle\" class=\"axis\">" + Escaped(axis) + "</text>\n";
  return svg + "</svg>";
}

constexpr std::size_t kMostColumns = 40;

// One column a period, in order; the longest periods beyond the columns' room share the last.
std::vector<Column> PeriodColumns(const std::map<int, OutcomeCounts>& periods) {
  std::vector<Column> columns;
  for (const auto& [period, counts] : periods) {
    if (columns.size() == kMostColumns) {
      columns.back().label = std::to_string(std::stoi(columns.back().label)) + "+";
      for (int o = 0; o < census::kOutcomes; ++o) columns.back().counts[static_cast<std::size_t>(o)] += counts[static_cast<std::size_t>(o)];
      continue;
    }
    columns.push_back({std::to_string(period), counts});
  }
  return columns;
}

// Generations 0 to the last t0 in at most kMostColumns columns of equal width.
std::vector<Column> FirstGenerationColumns(const std::map<int, OutcomeCounts>& firsts) {
  if (firsts.empty()) return {};
  const int last = firsts.rbegin()->first;
  const int width = last / static_cast<int>(kMostColumns) + 1;
  std::vector<Column> columns(static_cast<std::size_t>(last / width + 1));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int from = static_cast<int>(i) * width;
    columns[i].label = width == 1 ? std::to_string(from) : std::to_string(from) + "-" + std::to_string(from + width - 1);
  }
  for (const auto& [t0, counts] : firsts)
    for (int o = 0; o < census::kOutcomes; ++o)
      columns[static_cast<std::size_t>(t0 / width)].counts[static_cast<std::size_t>(o)] += counts[static_cast<std::size_t>(o)];
  return columns;
}

std::string Legend(const std::vector<Outcome>& shown) {
  std::string html = "<p class=\"legend\">";
  for (Outcome o : shown)
    html += "<span><i style=\"background:" + std::string(kOutcomeColours[static_cast<int>(o)]) + "\"></i>" +
            census::OutcomeName(o) + "</span> ";
  return html + "</p>";
}

int CellCount(const std::string& code) { return std::atoi(code.c_str()); }

std::string Objects(const census::RuleTally& t, const std::map<std::string, std::vector<std::uint8_t>>& pictures) {
  const auto list = t.ObjectsByFrequency();
  if (list.empty()) return "<p>No still life or oscillator left an object.</p>\n";
  std::uint64_t all = 0;
  for (const auto& [code, n] : list) all += n;
  std::string html = "<p>" + Grouped(all) + " objects of " + Grouped(list.size()) +
                     " kinds in the still lifes and oscillators; the most common:</p>\n<div class=\"objects\">\n";
  for (std::size_t i = 0; i < list.size() && i < kPicturedObjects; ++i) {
    const auto& [code, n] = list[i];
    html += "<figure class=\"object\">";
    if (auto p = pictures.find(code); p != pictures.end())
      html += "<img src=\"data:image/png;base64," + Base64(p->second) + "\" alt=\"the object " + Escaped(code) + "\">";
    html += "<figcaption><b>" + Grouped(n) + " &times;</b> (" + Percent(n, all) + "), " +
            Grouped(static_cast<std::uint64_t>(CellCount(code))) + (CellCount(code) == 1 ? " cell" : " cells") +
            "<code>" + Escaped(code) + "</code><kbd>vexa3d-census --object " + Escaped(code) +
            " --out OBJECT.BLD</kbd></figcaption></figure>\n";
  }
  html += "</div>\n";
  if (list.size() > kPicturedObjects) {
    html += "<details><summary>" + Grouped(list.size() - kPicturedObjects) +
            " kinds more</summary>\n<table class=\"more\"><tr><th>objects</th><th>code</th></tr>\n";
    for (std::size_t i = kPicturedObjects; i < list.size(); ++i)
      html += "<tr><td>" + Grouped(list[i].second) + "</td><td><code>" + Escaped(list[i].first) + "</code></td></tr>\n";
    html += "</table></details>\n";
  }
  return html;
}

std::string Ships(const census::RuleTally& t, const census::SoupSettings& soups) {
  if (t.ships.empty()) return "<p>No soup made a ship.</p>\n";
  std::string html = "<table class=\"ships\"><tr><th>soup</th><th>t0</th><th>period</th><th>shift</th>"
                     "<th>the command that writes its soup</th></tr>\n";
  for (const census::ShipSighting& s : t.ships)
    html += "<tr><td>" + std::to_string(s.soup) + "</td><td>" + std::to_string(s.t0) + "</td><td>" +
            std::to_string(s.period) + "</td><td>(" + std::to_string(s.shift[0]) + ", " + std::to_string(s.shift[1]) +
            ", " + std::to_string(s.shift[2]) + ")</td><td><kbd>" + Escaped(SoupCommand(soups, s.soup)) +
            "</kbd></td></tr>\n";
  return html + "</table>\n";
}

constexpr const char* kStyle = R"(
body { font: 15px/1.45 sans-serif; margin: 0 auto; max-width: 72em; padding: 1em 2em; color: #1d1d1f; background: #fafafa; }
h1 { font-size: 1.7em; margin-bottom: .2em; }
h2 { border-bottom: 2px solid #2f5fd0; padding-bottom: .2em; margin-top: 2em; word-break: break-all; }
nav a { margin-right: 1em; }
.charts { display: flex; flex-wrap: wrap; gap: 1.5em 3em; align-items: flex-start; }
.charts figure { margin: 0; }
figcaption { font-weight: bold; margin-bottom: .3em; }
svg text { font: 12px sans-serif; fill: #1d1d1f; }
svg .axis { fill: #555; font-size: 11px; }
svg .base { stroke: #999; }
.legend span { margin-right: 1em; font-size: 13px; }
.legend i { display: inline-block; width: .9em; height: .9em; margin-right: .3em; vertical-align: -1px; }
.objects { display: grid; grid-template-columns: repeat(auto-fill, minmax(11em, 1fr)); gap: 1em; }
.object { margin: 0; padding: .5em; background: #fff; border: 1px solid #ddd; border-radius: 4px; }
.object img { display: block; margin: 0 auto .4em; max-width: 100%; image-rendering: pixelated; background: #000; }
.object figcaption { font-weight: normal; font-size: 13px; }
code, kbd { font: 12px monospace; display: block; word-break: break-all; max-height: 6em; overflow: auto; margin-top: .3em; }
kbd { color: #444; }
table { border-collapse: collapse; font-size: 13px; }
td, th { border-bottom: 1px solid #ddd; padding: .25em .8em .25em 0; text-align: left; vertical-align: top; }
td kbd, td code { display: inline; }
)";

}  // namespace

std::string ShellWord(const std::string& word) {
  const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-' || c == '/' || c == ',' || c == '+' || c == ':' || c == '=';
  });
  if (plain) return word;
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

std::string SoupCommand(const census::SoupSettings& soups, std::uint64_t soup) {
  std::string command = "vexa3d-census --soup " + ShellWord(soups.seed) + " " + std::to_string(soup);
  command += " --box " + std::to_string(soups.box) + " --density " + ShellWord(soups.densityText) + " --states " +
             census::StatesText(soups.states);
  return command + " --out SOUP" + std::to_string(soup) + ".BLD";
}

std::vector<std::string> PicturedCodes(const census::CensusTally& tally) {
  std::vector<std::string> codes;
  std::set<std::string> seen;
  for (const census::RuleTally& t : tally.Rules()) {
    const auto list = t.ObjectsByFrequency(kPicturedObjects);
    for (std::size_t i = 0; i < list.size(); ++i)
      if (seen.insert(list[i].first).second) codes.push_back(list[i].first);
  }
  return codes;
}

std::string ReportHtml(const census::CensusTally& tally, const ReportHeading& heading,
                       const std::map<std::string, std::vector<std::uint8_t>>& pictures) {
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                     "<title>Vexa 3D soup census</title>\n<style>";
  html += kStyle;
  html += "</style>\n</head>\n<body>\n<h1>Vexa 3D soup census</h1>\n<p class=\"census\">" + Escaped(heading.census) +
          "</p>\n";
  if (tally.Rules().size() > 1) {
    html += "<nav>";
    for (std::size_t i = 0; i < tally.Rules().size(); ++i)
      html += "<a href=\"#rules-" + std::to_string(i + 1) + "\">" + Escaped(tally.Rules()[i].rules) + "</a>";
    html += "</nav>\n";
  }
  const std::vector<Outcome> repeating{Outcome::Still, Outcome::Oscillator, Outcome::Ship};
  const std::vector<Outcome> settled{Outcome::Died, Outcome::Still, Outcome::Oscillator, Outcome::Ship};
  for (std::size_t i = 0; i < tally.Rules().size(); ++i) {
    const census::RuleTally& t = tally.Rules()[i];
    html += "<section id=\"rules-" + std::to_string(i + 1) + "\">\n<h2>" + Escaped(t.rules) + "</h2>\n<p>" +
            Grouped(t.soups) + (t.soups == 1 ? " soup" : " soups") + ".</p>\n<div class=\"charts\">\n";
    html += "<figure><figcaption>Outcomes</figcaption>\n" + OutcomeChart(t) + "</figure>\n";
    html += "<figure><figcaption>Periods</figcaption>\n" +
            Histogram("Periods of " + t.rules, PeriodColumns(t.periods), repeating, "period") + Legend(repeating) +
            "</figure>\n";
    html += "<figure><figcaption>First generation of the repeat (t0)</figcaption>\n" +
            Histogram("t0 of " + t.rules, FirstGenerationColumns(t.firstGenerations), settled, "t0") +
            Legend(settled) + "</figure>\n</div>\n";
    html += "<h3>Objects</h3>\n" + Objects(t, pictures);
    html += "<h3>Ships</h3>\n" + Ships(t, heading.soups) + "</section>\n";
  }
  return html + "</body>\n</html>\n";
}

}  // namespace censustool
