// The command line of the desktop programs, which the program itself never had: the files to
// open at start-up, the rules, neighbourhoods and boundary to start with, and how the window
// starts. Decided here from the words alone; main acts on it.
//
//   vexa3d [IMAGE.BLD] [RULES.KFG | --rule RULE] [--neighbours LIST] [--wrap] [--scale N]
//          [--fullscreen] [--pace MS] | --help | --version
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/model.h"

namespace shell {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kRefuse };
  Action action = Action::kRun;
  std::string image, rules;  // host paths as given; empty when none
  std::optional<sim::RuleTable> madeRules;          // --rule: the table made from its notation
  std::vector<sim::NeighbourhoodEntry> neighbours;  // the cycle; empty: the program's default
  bool wrap = false;                                // the universe "ENDLICH"
  std::string caution;                              // a reading of --rule to be said, or ""
  int scale = 0;             // window size in whole screens, 0: as large as fits
  bool fullScreen = false;
  int pace = -1;             // milliseconds a picture of a run; -1: the window's default
  std::string refusal;       // kRefuse: what is wrong, in one line
};

inline constexpr int kLargestScale = 8;

// args without the program's own name.
CommandLine ParseCommandLine(std::span<const char* const> args);
// Whether a file name names a rule configuration (.KFG in any case) rather than an image.
bool NamesConfiguration(const std::string& path);

std::string UsageText(const std::string& program);

}  // namespace shell
