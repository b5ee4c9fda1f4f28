/*
 * Turns the words of a command line into one CommandLine value without opening files or printing
 * anything. ParseCommandLine goes through the words once, left to right, and leaves early on a
 * help or version request or at the first word it can't accept, which comes back through Refused
 * with the reason. The extension test decides which of the two file places a name takes and is
 * shared with NamesConfiguration.
 */
#include "shell/command_line.h"

#include <cctype>
#include <charconv>

namespace shell {

namespace {

// Only the path is raised to capitals, so the extension has to be passed in capitals: ".KFG"
// matches "a.kfg", but ".kfg" would match nothing.
bool EndsWith(const std::string& path, const char* extension) {
  const std::string e(extension);
  if (path.size() < e.size()) return false;
  for (std::size_t i = 0; i < e.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(path[path.size() - e.size() + i])) != e[i]) return false;
  return true;
}

CommandLine Refused(std::string why) {
  CommandLine c;
  c.action = CommandLine::Action::kRefuse;
  c.refusal = std::move(why);
  return c;
}

}  // namespace

bool NamesConfiguration(const std::string& path) { return EndsWith(path, ".KFG"); }

CommandLine ParseCommandLine(std::span<const char* const> args) {
  CommandLine c;
  bool onlyFiles = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string word = args[i];
    if (!onlyFiles && word == "--") {
      // From here on each word is a file name, even one that starts with a dash.
      onlyFiles = true;
    } else if (!onlyFiles && (word == "--help" || word == "-h")) {
      // Returns at once, so a mistake in a later word is not reported.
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
        // Drops the eight characters of "--scale=". With nothing after them the value is empty and
        // is refused below like any other non-number.
        value = word.substr(8);
      }
      int n = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
      // The end pointer must reach the end of the value, or "2x" would pass as 2.
      if (error != std::errc{} || end != value.data() + value.size() || n < 1 || n > kLargestScale)
        return Refused("--scale takes a whole number from 1 to " + std::to_string(kLargestScale) + ", not '" + value +
                       "'");
      c.scale = n;
    } else if (!onlyFiles && word.size() > 1 && word[0] == '-') {
      // A lone "-" does not get here; it counts as a file name.
      return Refused("unknown option '" + word + "'");
    } else {
      // A name says by its extension which kind it is; any other name takes the first free place
      // of the two, image first.
      const bool configuration = NamesConfiguration(word) || (!EndsWith(word, ".BLD") && !c.image.empty());
      // With "a b", a becomes the image and b the rules. With "a b.bld", a already holds the image
      // place, so b.bld is refused.
      std::string& slot = configuration ? c.rules : c.image;
      if (!slot.empty())
        return Refused(std::string(configuration ? "more than one rule configuration" : "more than one image") +
                       ": '" + slot + "' and '" + word + "'");
      slot = word;
    }
  }
  return c;
}

std::string UsageText(const std::string& program) {
  // The limit is put in from kLargestScale, so the text agrees with what the parser accepts.
  return "Usage: " + program + " [IMAGE.BLD] [RULES.KFG] [--scale N] [--fullscreen]\n"
         "       " + program + " --help | --version\n"
         "\n"
         "Vexa 3D, a workbench for a three-dimensional cellular automaton.\n"
         "\n"
         "  IMAGE.BLD      a universe image to load at start-up\n"
         "  RULES.KFG      a rule configuration to load at start-up\n"
         "  --scale N      the window N times the screen's 640 x 480 (1 to " + std::to_string(kLargestScale) + ")\n"
         "  --fullscreen   start in full screen (Alt+Enter switches back)\n"
         "  --help         this text\n"
         "  --version      the program's version\n"
         "\n"
         "F12 saves the screen as VEXA0001.PNG, VEXA0002.PNG, ... in the current folder.\n"
         "An image or configuration dropped onto the window is loaded as the DATEI menu would.\n";
}

}  // namespace shell
