// Files that reach the program from outside its own screens: named on the command line, or
// dropped onto the window while the main loop waits. Each is opened as the DATEI menu's "Bild
// laden..." or "Konfiguration laden..." opens a file, with the program's own checks and notices.
// And the other settings of the command line, taken as the dialogs would take them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/model.h"

namespace shell {

// What the command line asks for at start-up.
struct StartSettings {
  std::string image, rules;                         // host paths, empty for none
  std::optional<sim::RuleTable> madeRules;          // rules made from a notation, for the configuration
  std::vector<sim::NeighbourhoodEntry> neighbours;  // the cycle; empty: as start-up sets it
  bool wrap = false;                                // the universe "ENDLICH"
};

// A rule configuration when the name ends in .KFG, an image otherwise.
void OpenOutsideFile(const std::string& hostPath);
void OpenOutsideFile(const std::string& hostPath, bool isImage);
// Once the main screen is drawn: the image, then the rules, as the DATEI menu loads them; then
// the neighbourhoods and the boundary as the neighbourhood dialog and the OPTIONEN menu set them.
void ApplyStartSettings(const StartSettings& settings);

}  // namespace shell
