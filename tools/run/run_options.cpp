#include "run/run_options.h"

#include <charconv>

#include "notation/neighbours.h"

namespace run {

namespace {

RunOptions Refused(std::string why) {
  RunOptions o;
  o.action = RunOptions::Action::kRefuse;
  o.refusal = std::move(why);
  return o;
}

}  // namespace

RunOptions ParseRunOptions(std::span<const char* const> args) {
  RunOptions o;
  bool generationsGiven = false;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string word = args[i];
    if (word == "--help" || word == "-h") {
      o.action = RunOptions::Action::kHelp;
      return o;
    }
    if (word == "--version") {
      o.action = RunOptions::Action::kVersion;
      return o;
    }
    if (word == "--wrap") {
      o.wrap = true;
      continue;
    }
    if (word.size() > 1 && word[0] == '-') {
      // Options with a value, as "--out X" or "--out=X".
      const std::size_t equals = word.find('=');
      const std::string name = word.substr(0, equals);
      std::string value;
      const bool known = name == "--rules" || name == "--generations" || name == "--neighbours" || name == "--out" ||
                         name == "--counts" || name == "--frames" || name == "--make-rules";
      if (!known) return Refused("unknown option '" + word + "'");
      if (equals != std::string::npos) {
        value = word.substr(equals + 1);
      } else {
        if (i + 1 == args.size()) return Refused(name + " needs a value");
        value = args[++i];
      }
      if (value.empty()) return Refused(name + " needs a value");
      if (name == "--rules") {
        o.rules = value;
      } else if (name == "--generations") {
        std::uint64_t n = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (error != std::errc{} || end != value.data() + value.size() || n > kMostGenerations)
          return Refused("--generations takes a whole number from 0 to " + std::to_string(kMostGenerations) +
                         ", not '" + value + "'");
        o.generations = n;
        generationsGiven = true;
      } else if (name == "--neighbours") {
        std::string why;
        if (!notation::ParseNeighbours(value, o.neighbours, why)) return Refused(why);
      } else if (name == "--out") {
        o.out = value;
      } else if (name == "--counts") {
        o.counts = value;
      } else if (name == "--frames") {
        o.frames = value;
      } else {
        o.action = RunOptions::Action::kMakeRules;
        o.lifeRule = value;
      }
      continue;
    }
    files.push_back(word);
  }
  if (o.action == RunOptions::Action::kMakeRules) {
    if (files.size() != 1) return Refused("--make-rules takes the rule and one file to write, as in --make-rules \"S4,5/B5\" OUT.KFG");
    o.madeRules = files[0];
    return o;
  }
  if (files.empty()) return Refused("no image to run");
  if (files.size() > 1) return Refused("one image at a time, not '" + files[0] + "' and '" + files[1] + "'");
  if (!generationsGiven) return Refused("--generations is missing: how many generations to compute");
  o.image = files[0];
  return o;
}

std::string RunUsageText() {
  return "Usage: vexa3d-run IMAGE.BLD [--rules RULES.KFG] --generations N [--wrap] [--neighbours LIST]\n"
         "                  [--out OUT.BLD] [--counts COUNTS.CSV] [--frames DIR]\n"
         "       vexa3d-run --make-rules RULE OUT.KFG\n"
         "       vexa3d-run --help | --version\n"
         "\n"
         "Runs the automaton of Vexa 3D without a window, with the program's own generation step.\n"
         "\n"
         "  --rules RULES.KFG    the rule configuration (default: the program's start-up rules)\n"
         "  --generations N      how many generations to compute\n"
         "  --wrap               opposite faces of the universe joined (\"ENDLICH\"), else unbounded\n"
         "  --neighbours LIST    the cycle of neighbourhood entries, one to four, each of F (faces),\n"
         "                       E (edges), C (corners) and Z (the cell itself): FEC,FE alternates\n"
         "                       26 and 18 neighbours (default: FEC)\n"
         "  --out OUT.BLD        the universe after the last generation\n"
         "  --counts COUNTS.CSV  one line per generation, 0 being the image: generation,blue,red,green,dead\n"
         "  --frames DIR         the program's picture of each generation, DIR/0000.png, DIR/0001.png, ...\n"
         "  --make-rules RULE OUT.KFG\n"
         "                       writes the configuration computing a survival/birth rule such as S4,5/B5\n"
         "                       or S5..7/B6 in the program's rules, blue being the living colour\n"
         "\n"
         "Exit code 0 when everything was written, 1 when a file was refused or could not be written\n"
         "(nothing half written is left behind), 2 for a command line it does not understand.\n";
}

}  // namespace run
