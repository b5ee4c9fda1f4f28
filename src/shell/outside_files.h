// Files that reach the program from outside its own screens: named on the command line, or
// dropped onto the window while the main loop waits. Each is opened as the DATEI menu's "Bild
// laden..." or "Konfiguration laden..." opens a file, with the program's own checks and notices.
#pragma once

#include <string>

namespace shell {

struct StartFiles {
  std::string image, rules;  // host paths, empty for none
};

// A rule configuration when the name ends in .KFG, an image otherwise.
void OpenOutsideFile(const std::string& hostPath);
void OpenOutsideFile(const std::string& hostPath, bool isImage);
// The files of the command line, once the main screen is drawn: the image, then the rules.
void OpenStartFiles(const StartFiles& files);

}  // namespace shell
