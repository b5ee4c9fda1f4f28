#include "shell/command_line.h"

#include <charconv>

#include "files/named_images.h"
#include "notation/neighbours.h"
#include "notation/rule_maker.h"
#include "platform/pace.h"

namespace shell {

namespace {

// The number in value when it is all digits and from least to most.
bool WholeNumber(const std::string& value, int least, int most, int& n) {
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
  return error == std::errc{} && end == value.data() + value.size() && n >= least && n <= most;
}

CommandLine Refused(std::string why) {
  CommandLine c;
  c.action = CommandLine::Action::kRefuse;
  c.refusal = std::move(why);
  return c;
}

}  // namespace

bool NamesConfiguration(const std::string& path) { return files::HasExtension(path, ".KFG"); }

CommandLine ParseCommandLine(std::span<const char* const> args) {
  CommandLine c;
  bool onlyFiles = false;
  std::string ruleText, neighboursText;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string word = args[i];
    if (!onlyFiles && word == "--") {
      onlyFiles = true;
    } else if (!onlyFiles && (word == "--help" || word == "-h")) {
      c.action = CommandLine::Action::kHelp;
      return c;
    } else if (!onlyFiles && word == "--version") {
      c.action = CommandLine::Action::kVersion;
      return c;
    } else if (!onlyFiles && word == "--fullscreen") {
      c.fullScreen = true;
    } else if (!onlyFiles && (word == "--scale" || word.rfind("--scale=", 0) == 0)) {
      std::string value;
      if (word == "--scale") {
        if (i + 1 == args.size()) return Refused("--scale needs a number, 1 to " + std::to_string(kLargestScale));
        value = args[++i];
      } else {
        value = word.substr(8);
      }
      if (!WholeNumber(value, 1, kLargestScale, c.scale))
        return Refused("--scale takes a whole number from 1 to " + std::to_string(kLargestScale) + ", not '" + value +
                       "'");
    } else if (!onlyFiles && (word == "--pace" || word.rfind("--pace=", 0) == 0)) {
      const std::string most = std::to_string(platform::kLongestPaceMs);
      std::string value;
      if (word == "--pace") {
        if (i + 1 == args.size()) return Refused("--pace needs milliseconds, 0 to " + most);
        value = args[++i];
      } else {
        value = word.substr(7);
      }
      if (!WholeNumber(value, 0, static_cast<int>(platform::kLongestPaceMs), c.pace))
        return Refused("--pace takes milliseconds, a whole number from 0 to " + most + ", not '" + value + "'");
    } else if (!onlyFiles && word == "--wrap") {
      c.wrap = true;
    } else if (!onlyFiles && (word == "--rule" || word == "--neighbours" || word.rfind("--rule=", 0) == 0 ||
                              word.rfind("--neighbours=", 0) == 0)) {
      const std::size_t equals = word.find('=');
      const std::string name = word.substr(0, equals);
      std::string& value = name == "--rule" ? ruleText : neighboursText;
      if (equals != std::string::npos)
        value = word.substr(equals + 1);
      else if (i + 1 < args.size())
        value = args[++i];
      if (value.empty()) return Refused(name + " needs a value");
    } else if (!onlyFiles && word.size() > 1 && word[0] == '-') {
      return Refused("unknown option '" + word + "'");
    } else {
      // A name says by its extension which kind it is; any other name takes the first free place
      // of the two, image first.
      const bool configuration = NamesConfiguration(word) || (!files::HasExtension(word, ".BLD") && !c.image.empty());
      std::string& slot = configuration ? c.rules : c.image;
      if (!slot.empty())
        return Refused(std::string(configuration ? "more than one rule configuration" : "more than one image") +
                       ": '" + slot + "' and '" + word + "'");
      slot = word;
    }
  }
  std::string why;
  if (!neighboursText.empty() && !notation::ParseNeighbours(neighboursText, c.neighbours, why)) return Refused(why);
  if (!ruleText.empty()) {
    if (!c.rules.empty()) return Refused("a rule configuration and --rule: '" + c.rules + "' and '" + ruleText + "'");
    sim::RuleTable table{};
    if (!notation::MakeRunRule(ruleText, c.neighbours, table, why, &c.caution)) return Refused(why);
    c.madeRules = table;
  }
  return c;
}

std::string UsageText(const std::string& program) {
  return "Usage: " + program + " [IMAGE.BLD] [RULES.KFG | --rule RULE] [--neighbours LIST] [--wrap]\n"
         "       " + std::string(program.size(), ' ') +  " [--scale N] [--fullscreen] [--pace MS]\n"
         "       " + program + " --help | --version\n"
         "\n"
         "Vexa 3D, a workbench for a three-dimensional cellular automaton.\n"
         "\n"
         "  IMAGE.BLD      a universe image to load at start-up\n"
         "  RULES.KFG      a rule configuration to load at start-up\n"
         "  --rule RULE    start with the rules of another tool's notation: S4,5/B5, 3D4,5/5 (Golly),\n"
         "                 4555, 4,5/5/3 (blue living, red and green dying); with the neighbourhood\n"
         "                 it names unless --neighbours is given\n"
         "  --neighbours LIST\n"
         "                 the neighbourhood entries to cycle through, each of F (faces), E (edges),\n"
         "                 C (corners) and Z (the cell itself): FEC,FE alternates 26 and 18\n"
         "  --wrap         the universe with opposite faces joined (\"ENDLICH\")\n"
         "  --scale N      the window N times the screen's 640 x 480 (1 to " + std::to_string(kLargestScale) + ")\n"
         "  --fullscreen   start in full screen (Alt+Enter switches back)\n"
         "  --pace MS      draw each picture of a run over at least MS milliseconds, so that it can be\n"
         "                 watched and clicked (0: as fast as the machine goes; default " +
         std::to_string(platform::kDefaultPaceMs) + ")\n"
         "  --help         this text\n"
         "  --version      the program's version\n"
         "\n"
         "F12 saves the screen as VEXA0001.PNG, VEXA0002.PNG, ... in the current folder.\n"
         "Page Up and Page Down make the pace faster and slower; the window's title shows it.\n"
         "An image or configuration dropped onto the window is loaded as the DATEI menu would.\n";
}

}  // namespace shell
