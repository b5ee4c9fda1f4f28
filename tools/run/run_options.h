// The batch runner's command line, decided from the words alone.
//
//   vexa3d-run IMAGE [--rules RULES.KFG | --rule RULE] --generations N [--wrap] [--neighbours LIST]
//              [--out OUT] [--counts COUNTS.CSV] [--frames DIR [--force]] [--every N]
//              [--view TURN,TILT,ZOOM[,DISTANCE]] [--grid] [--vox FILE|DIR] [--ply FILE] [--npy FILE]
//   vexa3d-run --convert IN OUT [--rules RULES.KFG | --rule RULE] [--neighbours LIST]
//   vexa3d-run --make-rules RULE OUT.KFG
//   vexa3d-run --help | --version
//
// An image is the program's own (.BLD) or Golly's RLE3 (.rle, .rle3), by its name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/model.h"

namespace run {

// The picture the frames are drawn at; the start-up view where not given.
struct FrameView {
  int turn, tilt, zoom, distance;
};

struct RunOptions {
  enum class Action { kRun, kMakeRules, kHelp, kVersion, kRefuse };
  Action action = Action::kRun;
  std::string image, rules;            // host paths; no rules: the program's start-up rules
  std::optional<sim::RuleTable> notedRules;  // --rule: the table made from its notation
  std::string caution;                 // a reading of --rule to be said, or ""
  std::uint64_t generations = 0;
  bool wrap = false;                   // the universe "ENDLICH": opposite faces joined
  std::vector<sim::NeighbourhoodEntry> neighbours;  // the cycle; empty: the program's default
  std::string out, counts, frames;     // empty: not written
  std::string vox, ply, npy;           // empty: not written; vox: a file (.vox) or a folder
  std::uint64_t every = 1;             // frames, counts and a folder of voxels: each N-th generation
  std::optional<FrameView> view;
  bool grid = false;                   // the frames with the 3D grid ("3D-Raster")
  bool force = false;                  // earlier frames and voxels in their folders removed
  std::string lifeRule, madeRules;     // kMakeRules: the rule's text and the file to write
  std::string refusal;                 // kRefuse: what is wrong, in one line
};

inline constexpr std::uint64_t kMostGenerations = 100'000'000;

// Golly's RLE3 by its name: .rle or .rle3 in any case; anything else is the program's image.
bool NamesRle3(const std::string& path);
// A voxel file (.vox in any case) rather than a folder of them.
bool NamesVoxFile(const std::string& path);

// args without the program's own name. --convert IN OUT is a run of no generations whose one
// output is OUT, of the kind its name says (.BLD, .rle, .vox, .ply, .npy).
RunOptions ParseRunOptions(std::span<const char* const> args);

std::string RunUsageText();

}  // namespace run
