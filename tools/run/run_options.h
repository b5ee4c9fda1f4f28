// The batch runner's command line, decided from the words alone.
//
//   vexa3d-run IMAGE.BLD [--rules RULES.KFG] --generations N [--wrap] [--neighbours LIST]
//              [--out OUT.BLD] [--counts COUNTS.CSV] [--frames DIR]
//   vexa3d-run --make-rules RULE OUT.KFG
//   vexa3d-run --help | --version
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sim/model.h"

namespace run {

struct RunOptions {
  enum class Action { kRun, kMakeRules, kHelp, kVersion, kRefuse };
  Action action = Action::kRun;
  std::string image, rules;            // host paths; no rules: the program's start-up rules
  std::uint64_t generations = 0;
  bool wrap = false;                   // the universe "ENDLICH": opposite faces joined
  std::vector<sim::NeighbourhoodEntry> neighbours;  // the cycle; empty: the program's default
  std::string out, counts, frames;     // empty: not written
  std::string lifeRule, madeRules;     // kMakeRules: the rule's text and the file to write
  std::string refusal;                 // kRefuse: what is wrong, in one line
};

inline constexpr std::uint64_t kMostGenerations = 100'000'000;

// args without the program's own name.
RunOptions ParseRunOptions(std::span<const char* const> args);

std::string RunUsageText();

}  // namespace run
