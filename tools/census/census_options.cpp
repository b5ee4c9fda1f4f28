#include "census_options.h"

#include <algorithm>

#include "census/census.h"
#include "census/soup_run.h"
#include "cli/arguments.h"
#include "cli/say.h"
#include "notation/neighbours.h"

namespace censustool {

namespace {
using cli::Quoted;
using cli::WholeNumber;

CensusOptions Refused(std::string why) {
  CensusOptions o;
  o.action = CensusOptions::Action::kRefuse;
  o.refusal = std::move(why);
  return o;
}

// The options that take a value, and which kinds of command line take each.
struct ValueOption {
  const char* name;
  bool census, soup, object, join;
};
constexpr ValueOption kValueOptions[] = {
    {"--soups", true, false, false, false},       {"--seed", true, false, false, true},
    {"--box", true, true, false, true},           {"--density", true, true, false, true},
    {"--states", true, true, false, true},        {"--generations", true, false, false, false},
    {"--neighbours", true, false, false, false},  {"--threads", true, false, false, false},
    {"--shard", true, false, false, false},       {"--out", true, true, true, true},
    {"--report", true, false, false, true},       {"--object", false, false, true, false},
};

}  // namespace

CensusOptions ParseCensusOptions(std::span<const char* const> args) {
  using Action = CensusOptions::Action;
  CensusOptions o;
  o.threads = std::min(census::DefaultThreads(), kMostThreads);
  bool soupsGiven = false, wrapGiven = false;
  std::vector<std::string> given;      // the options named, for the check of what goes together
  std::vector<std::string> words;      // everything that is no option
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string word = args[i];
    if (word == "--help" || word == "-h") {
      o.action = Action::kHelp;
      return o;
    }
    if (word == "--version") {
      o.action = Action::kVersion;
      return o;
    }
    if (word == "--wrap") {
      o.wrap = wrapGiven = true;
      continue;
    }
    if (word == "--join") {
      if (o.action != Action::kCensus) return Refused("--join goes with neither --soup nor --object");
      o.action = Action::kJoin;
      continue;
    }
    if (word == "--soup") {
      if (o.action != Action::kCensus) return Refused("--soup goes with neither --join nor --object");
      if (i + 2 >= args.size()) return Refused("--soup needs the seed and the soup's number, as in --soup vexa 517");
      o.action = Action::kSoup;
      o.soup.seed = args[++i];
      const std::string index = args[++i];
      if (!WholeNumber<std::uint64_t>(index, 0, kMostSoups - 1, o.soupIndex))
        return Refused("the soup's number is a whole number from 0 to " + std::to_string(kMostSoups - 1) + ", not " +
                       Quoted(index));
      continue;
    }
    if (word.size() > 1 && word[0] == '-') {
      const std::string name = cli::OptionName(word);
      const ValueOption* option = nullptr;
      for (const ValueOption& v : kValueOptions)
        if (name == v.name) option = &v;
      if (option == nullptr) return Refused("unknown option " + Quoted(word));
      std::string value;
      if (!cli::TakeOptionValue(args, i, value)) return Refused(name + " needs a value");
      given.push_back(name);
      std::string why;
      if (name == "--soups") {
        if (!WholeNumber<std::uint64_t>(value, 1, kMostSoups, o.soups))
          return Refused("--soups takes a whole number from 1 to " + std::to_string(kMostSoups) + ", not " +
                         Quoted(value));
        soupsGiven = true;
      } else if (name == "--seed") {
        o.soup.seed = value;
      } else if (name == "--box") {
        if (!WholeNumber(value, 1, census::kSoupUniverse, o.soup.box))
          return Refused("--box takes a whole number from 1 to 28, not " + Quoted(value));
      } else if (name == "--density") {
        if (!census::ParseDensity(value, o.soup.threshold, why)) return Refused(why);
        o.soup.densityText = value;
      } else if (name == "--states") {
        if (!census::ParseStates(value, o.soup.states, why)) return Refused(why);
      } else if (name == "--generations") {
        if (!WholeNumber(value, 0, census::kMostGenerations, o.generations))
          return Refused("--generations takes a whole number from 0 to " + std::to_string(census::kMostGenerations) +
                         ", not " + Quoted(value));
      } else if (name == "--neighbours") {
        if (!notation::ParseNeighbours(value, o.neighbours, why)) return Refused(why);
        o.neighboursGiven = true;
      } else if (name == "--threads") {
        if (!WholeNumber(value, 1, kMostThreads, o.threads))
          return Refused("--threads takes a whole number from 1 to " + std::to_string(kMostThreads) + ", not " +
                         Quoted(value));
      } else if (name == "--shard") {
        const std::size_t slash = value.find('/');
        census::Shard s;
        if (slash == std::string::npos || !WholeNumber<std::uint64_t>(value.substr(slash + 1), 1, kMostSoups, s.parts) ||
            !WholeNumber<std::uint64_t>(value.substr(0, slash), 1, s.parts, s.part))
          return Refused("--shard takes K/M, shard K of M with 1 <= K <= M, as in 3/8, not " + Quoted(value));
        o.shard = s;
      } else if (name == "--out") {
        o.out = value;
      } else if (name == "--report") {
        o.report = value;
      } else {
        if (o.action != Action::kCensus) return Refused("--object goes with neither --soup nor --join");
        o.action = Action::kObject;
        o.objectCode = value;
      }
      continue;
    }
    words.push_back(word);
  }

  // What goes with which kind of command line.
  const std::string kind = o.action == Action::kSoup     ? "--soup"
                           : o.action == Action::kObject ? "--object"
                           : o.action == Action::kJoin   ? "--join"
                                                         : "a census";
  for (const std::string& name : given)
    for (const ValueOption& v : kValueOptions) {
      const bool fits = o.action == Action::kSoup     ? v.soup
                        : o.action == Action::kObject ? v.object
                        : o.action == Action::kJoin   ? v.join
                                                      : v.census;
      if (name == v.name && !fits) return Refused(name + " does not go with " + kind);
    }
  if (wrapGiven && o.action != Action::kCensus) return Refused("--wrap does not go with " + kind);
  switch (o.action) {
    case Action::kSoup:
    case Action::kObject:
      if (!words.empty()) return Refused(kind + " takes no other files, not " + Quoted(words[0]));
      if (o.out.empty()) return Refused(kind + " needs --out, the image to write");
      return o;
    case Action::kJoin:
      if (words.empty()) return Refused("--join needs the records to join, as in --join A.JSONL B.JSONL");
      if (o.out.empty() && o.report.empty()) return Refused("--join needs --out or --report, what to make of the records");
      o.joined = words;
      return o;
    default:
      break;
  }
  if (words.empty()) return Refused("no rules to take the census of: a configuration (RULES.KFG) or a rule text");
  if (!soupsGiven) return Refused("--soups is missing: how many soups to run");
  o.rules = words;
  return o;
}

std::string CensusUsageText() {
  return "Usage: vexa3d-census RULES.KFG [RULES.KFG ...] --soups N [--seed TEXT] [--box B] [--density D]\n"
         "                     [--states LIST] [--generations G] [--wrap] [--neighbours LIST]\n"
         "                     [--threads T] [--shard K/M] [--out CENSUS.JSONL] [--report REPORT.HTML]\n"
         "       vexa3d-census --soup SEED INDEX [--box B] [--density D] [--states LIST] --out SOUP.BLD\n"
         "       vexa3d-census --object CODE --out OBJECT.BLD\n"
         "       vexa3d-census --join A.JSONL [B.JSONL ...] [--seed TEXT] [--box B] [--density D]\n"
         "                     [--states LIST] [--out CENSUS.JSONL] [--report REPORT.HTML]\n"
         "       vexa3d-census --help | --version\n"
         "\n"
         "Runs random soups under rules of Vexa 3D until each repeats, with the program's own step, and\n"
         "counts what they become: died, still, oscillator, ship or unresolved, and the objects left.\n"
         "\n"
         "  RULES                a rule configuration, or a rule text such as S4,5/B5, 4555 or 3D5..7/6F\n"
         "  --soups N            how many soups: 0 to N - 1\n"
         "  --seed TEXT          the soups' seed (default: vexa)\n"
         "  --box B              the soups fill a cube of B cells in the middle, 1 to 28 (default: 10)\n"
         "  --density D          the share of living cells in the box, 0 to 1 (default: 0.3)\n"
         "  --states LIST        the states of living cells, of 1 (blue), 2 (red), 3 (green) (default: 1)\n"
         "  --generations G      at most G generations a soup, 0 to 32767 (default: 1000)\n"
         "  --wrap               opposite faces of the universe joined (\"ENDLICH\"), else unbounded\n"
         "  --neighbours LIST    the cycle of neighbourhood entries, one to four, each of F (faces),\n"
         "                       E (edges), C (corners) and Z (the cell itself) (default: FEC)\n"
         "  --threads T          the workers (default: one per core)\n"
         "  --shard K/M          only the soups i with i mod M = K - 1 (default: 1/1)\n"
         "  --out FILE           one JSON line per soup; with --soup or --object, the image (.BLD)\n"
         "  --report FILE        a page of charts, objects and ships (HTML)\n"
         "  --soup SEED INDEX    writes one soup as an image\n"
         "  --object CODE        writes an object, by its code, in the middle of an empty universe\n"
         "  --join FILES         makes one census of shards' records; the soups' options name the\n"
         "                       soups in the report's commands\n"
         "\n"
         "Exit code 0 when everything was written, 1 when a file was refused or could not be written\n"
         "(nothing half written is left behind), 2 for a command line it does not understand.\n";
}

}  // namespace censustool
