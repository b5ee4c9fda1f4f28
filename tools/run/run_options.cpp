#include "run/run_options.h"


#include "cli/arguments.h"
#include "cli/say.h"
#include "files/named_images.h"
#include "notation/neighbours.h"
#include "notation/rule_maker.h"
#include "view/view_settings.h"

namespace run {

namespace {

// The ranges of --view's numbers, in the order they are given.
constexpr view::SettingRange kRanges[4] = {view::kTurnRange, view::kTiltRange, view::kZoomRange, view::kDistanceRange};
const std::string kViewRefusal =
    "--view takes TURN,TILT,ZOOM or TURN,TILT,ZOOM,DISTANCE, whole numbers within -50..40, -60..60, 50..300 and "
    "600..1500 as the main screen's controls keep them, not '";

bool ParseView(const std::string& text, FrameView& v) {
  std::vector<int> numbers;
  for (std::size_t at = 0;;) {
    const std::size_t comma = text.find(',', at);
    const std::string item = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    const std::size_t k = numbers.size();
    int n = 0;
    if (k == 4 || !cli::WholeNumber(item, kRanges[k].least, kRanges[k].most, n)) return false;
    numbers.push_back(n);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  if (numbers.size() < 3) return false;
  v = {numbers[0], numbers[1], numbers[2], numbers.size() == 4 ? numbers[3] : view::kInitialViewSettings.distance};
  return true;
}

// Starts from a new RunOptions, so nothing parsed before the fault reaches the caller.
RunOptions Refused(std::string why) {
  RunOptions o;
  o.action = RunOptions::Action::kRefuse;
  o.refusal = std::move(why);
  return o;
}

}  // namespace

bool NamesRle3(const std::string& path) { return files::KindOfName(path) == files::ImageKind::Rle3; }

bool NamesVoxFile(const std::string& path) { return files::KindOfName(path) == files::ImageKind::Vox; }

RunOptions ParseRunOptions(std::span<const char* const> args) {
  RunOptions o;
  bool generationsGiven = false, convert = false;
  std::string rule;
  std::vector<std::string> files, runOnly;  // runOnly: the options only a run of generations takes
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
    if (word == "--wrap" || word == "--grid" || word == "--force" || word == "--convert") {
      if (word == "--wrap") o.wrap = true;
      if (word == "--grid") o.grid = true;
      if (word == "--force") o.force = true;
      if (word == "--convert") convert = true;
      if (word == "--grid" || word == "--force") runOnly.push_back(word);
      continue;
    }
    if (word.size() > 1 && word[0] == '-') {
      // Options with a value, as "--out X" or "--out=X".
      const std::string name = cli::OptionName(word);
      std::string value;
      const bool known = name == "--rules" || name == "--rule" || name == "--generations" || name == "--neighbours" ||
                         name == "--out" || name == "--counts" || name == "--frames" || name == "--make-rules" ||
                         name == "--vox" || name == "--ply" || name == "--npy" || name == "--every" ||
                         name == "--view";
      if (!known) return Refused("unknown option " + cli::Quoted(word));
      if (!cli::TakeOptionValue(args, i, value)) return Refused(name + " needs a value");
      if (name != "--rules" && name != "--rule" && name != "--neighbours" && name != "--make-rules")
        runOnly.push_back(name);
      if (name == "--rules") {
        o.rules = value;
      } else if (name == "--rule") {
        rule = value;
      } else if (name == "--generations" || name == "--every") {
        std::uint64_t n = 0;
        const std::uint64_t least = name == "--every" ? 1 : 0;
        if (!cli::WholeNumber(value, least, kMostGenerations, n))
          return Refused(name + " takes a whole number from " + std::to_string(least) + " to " +
                         std::to_string(kMostGenerations) + ", not '" + value + "'");
        (name == "--every" ? o.every : o.generations) = n;
        generationsGiven = generationsGiven || name == "--generations";
      } else if (name == "--neighbours") {
        std::string why;
        if (!notation::ParseNeighbours(value, o.neighbours, why)) return Refused(why);
      } else if (name == "--view") {
        FrameView v{};
        if (!ParseView(value, v)) return Refused(kViewRefusal + value + "'");
        o.view = v;
      } else if (name == "--out") {
        o.out = value;
      } else if (name == "--counts") {
        o.counts = value;
      } else if (name == "--frames") {
        o.frames = value;
      } else if (name == "--vox") {
        o.vox = value;
      } else if (name == "--ply") {
        o.ply = value;
      } else if (name == "--npy") {
        o.npy = value;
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
  if (!rule.empty()) {
    if (!o.rules.empty()) return Refused("--rules and --rule: '" + o.rules + "' and '" + rule + "', one of them");
    sim::RuleTable table{};
    std::string why;
    if (!notation::MakeRunRule(rule, o.neighbours, table, why, &o.caution)) return Refused(why);
    o.notedRules = table;
  }
  if (o.force && o.frames.empty() && (o.vox.empty() || NamesVoxFile(o.vox)))
    return Refused("--force empties the folder of --frames or --vox; neither is given");
  if (convert) {
    if (!runOnly.empty()) return Refused("--convert writes one file and runs no generations, so not " + runOnly[0]);
    if (files.size() != 2)
      return Refused("--convert takes the image to read and the file to write, as in --convert WELT.BLD WELT.rle");
    // The one output, by the kind its name says.
    const std::string& to = files[1];
    const files::ImageKind kind = files::KindOfName(to);
    (kind == files::ImageKind::Vox ? o.vox : kind == files::ImageKind::Ply ? o.ply
                                      : kind == files::ImageKind::Npy ? o.npy : o.out) = to;
    o.image = files[0];
    return o;
  }
  if (files.empty()) return Refused("no image to run");
  if (files.size() > 1) return Refused("one image at a time, not '" + files[0] + "' and '" + files[1] + "'");
  if (!generationsGiven) return Refused("--generations is missing: how many generations to compute");
  o.image = files[0];
  return o;
}

std::string RunUsageText() {
  return "Usage: vexa3d-run IMAGE [--rules RULES.KFG | --rule RULE] --generations N [--wrap]\n"
         "                  [--neighbours LIST] [--out OUT] [--counts COUNTS.CSV] [--frames DIR [--force]]\n"
         "                  [--every N] [--view TURN,TILT,ZOOM[,DISTANCE]] [--grid] [--vox FILE|DIR]\n"
         "                  [--ply FILE] [--npy FILE]\n"
         "       vexa3d-run --convert IN OUT [--rules RULES.KFG | --rule RULE] [--neighbours LIST]\n"
         "       vexa3d-run --make-rules RULE OUT.KFG\n"
         "       vexa3d-run --help | --version\n"
         "\n"
         "Runs the automaton of Vexa 3D without a window, with the program's own generation step.\n"
         "An image is the program's own (.BLD) or Golly's RLE3 (.rle, .rle3), by its name.\n"
         "\n"
         "  --rules RULES.KFG    the rule configuration (default: the program's start-up rules)\n"
         "  --rule RULE          the rules of another tool's notation instead: S4,5/B5, 3D4,5/5 (Golly),\n"
         "                       4555, 4,5/5/3 (three or four states); with the neighbourhood it names\n"
         "  --generations N      how many generations to compute\n"
         "  --wrap               opposite faces of the universe joined (\"ENDLICH\"), else unbounded\n"
         "  --neighbours LIST    the cycle of neighbourhood entries, one to four, each of F (faces),\n"
         "                       E (edges), C (corners) and Z (the cell itself): FEC,FE alternates\n"
         "                       26 and 18 neighbours (default: FEC, or the one RULE names)\n"
         "  --out OUT            the universe after the last generation, .BLD or .rle (Golly's RLE3; red\n"
         "                       and green cells go to OUT-red.rle and OUT-green.rle)\n"
         "  --counts COUNTS.CSV  one line per generation, 0 being the image: generation,blue,red,green,dead\n"
         "  --frames DIR         the program's picture of each generation, DIR/0000.png, DIR/0001.png, ...;\n"
         "                       a folder that holds frames already is refused\n"
         "  --force              the frames (and voxels) of an earlier run in the folder removed first\n"
         "  --every N            frames, counts and voxels of every N-th generation only\n"
         "  --view TURN,TILT,ZOOM[,DISTANCE]\n"
         "                       the frames' view, as the main screen's controls set it\n"
         "  --grid               the frames with the 3D grid\n"
         "  --vox FILE|DIR       MagicaVoxel's .vox of the last generation (FILE.vox) or of each (DIR)\n"
         "  --ply FILE           the last generation's outer faces as a PLY mesh with colours\n"
         "  --npy FILE           every generation as one numpy array of (generations + 1, X, Y, Z) bytes\n"
         "  --convert IN OUT     IN (.BLD or .rle) written as OUT: .BLD, .rle, .vox, .ply or .npy\n"
         "  --make-rules RULE OUT.KFG\n"
         "                       writes the configuration computing RULE in the program's rules, blue\n"
         "                       being the living colour\n"
         "\n"
         "Exit code 0 when everything was written, 1 when a file was refused or could not be written\n"
         "(nothing half written is left behind), 2 for a command line it does not understand.\n";
}

}  // namespace run
