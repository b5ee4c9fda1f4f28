// The census as one page a person would rather look at than read: per rule configuration the
// outcomes as a bar chart, the periods and the first generations of the repeats as histograms,
// the most common objects with their pictures, and every ship with the command that writes its
// soup. HTML with inline SVG charts and PNG pictures: no script, nothing from outside, so it
// opens in any browser offline.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "census/soup.h"
#include "census/tally.h"

namespace censustool {

// The objects of a configuration that the report shows with a picture.
inline constexpr std::size_t kPicturedObjects = 24;

struct ReportHeading {
  std::string census;             // what was run, in one line
  census::SoupSettings soups;     // for the commands that write a ship's soup
};

// The codes of the objects the report shows a picture of, each once.
std::vector<std::string> PicturedCodes(const census::CensusTally& tally);

// pictures: the PNG of each code PicturedCodes names; a code without one is shown without.
std::string ReportHtml(const census::CensusTally& tally, const ReportHeading& heading,
                       const std::map<std::string, std::vector<std::uint8_t>>& pictures);

// The command line that writes a soup as an image, its words quoted for a POSIX shell.
std::string SoupCommand(const census::SoupSettings& soups, std::uint64_t soup);
// A word as a POSIX shell reads it back unchanged.
std::string ShellWord(const std::string& word);

}  // namespace censustool
