// The census in a few lines for a terminal: a table of the outcomes per rule configuration, then
// each one's most common objects and its ships.
#pragma once

#include <string>

#include "census/tally.h"

namespace censustool {

inline constexpr std::size_t kSummaryObjects = 10;
// Codes longer than this are cut in the summary; the records and the report hold them whole.
inline constexpr std::size_t kSummaryCode = 60;

std::string SummaryText(const census::CensusTally& tally);

}  // namespace censustool
