// The census command line, decided from the words alone.
//
//   vexa3d-census RULES.KFG [RULES.KFG ...] --soups N [--seed TEXT] [--box B] [--density D]
//                 [--states LIST] [--generations G] [--wrap] [--neighbours LIST] [--threads T]
//                 [--shard K/M] [--out CENSUS.JSONL] [--report REPORT.HTML]
//   vexa3d-census --soup SEED INDEX [--box B] [--density D] [--states LIST] --out SOUP.BLD
//   vexa3d-census --object CODE --out OBJECT.BLD
//   vexa3d-census --join A.JSONL [B.JSONL ...] [--seed TEXT] [--box B] [--density D]
//                 [--states LIST] [--out CENSUS.JSONL] [--report REPORT.HTML]
//   vexa3d-census --help | --version
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "census/census.h"
#include "census/soup.h"
#include "sim/model.h"

namespace censustool {

struct CensusOptions {
  enum class Action { kCensus, kSoup, kObject, kJoin, kHelp, kVersion, kRefuse };
  Action action = Action::kCensus;
  std::vector<std::string> rules;       // kCensus: configuration files or rule texts
  std::vector<std::string> joined;      // kJoin: the shards' records
  std::uint64_t soups = 0;
  census::SoupSettings soup;            // seed, box, density and states
  int generations = 1000;
  bool wrap = false;
  std::vector<sim::NeighbourhoodEntry> neighbours{{1, 1, 1, 0}};
  bool neighboursGiven = false;
  int threads = 1;                      // the number of cores unless given
  census::Shard shard;
  std::uint64_t soupIndex = 0;          // kSoup
  std::string objectCode;               // kObject
  std::string out, report;              // empty: not written
  std::string refusal;                  // kRefuse: what is wrong, in one line
};

inline constexpr std::uint64_t kMostSoups = 1'000'000'000'000;
inline constexpr int kMostThreads = 1024;

// args without the program's own name.
CensusOptions ParseCensusOptions(std::span<const char* const> args);

std::string CensusUsageText();

}  // namespace censustool
