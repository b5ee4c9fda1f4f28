// vexa3d-icon NAME FOLDER: the program's icon, drawn by the program, as FOLDER/SIZExSIZE/apps/NAME.png
// for each size of the icon theme and FOLDER/scalable/apps/NAME.svg. Run by the build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "icon/icon_picture.h"
#include "icon/icon_png.h"
#include "icon/icon_raster.h"
#include "icon/icon_svg.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vexa3d-icon NAME FOLDER\n");
    return 2;
  }
  const std::string name = argv[1];
  const std::filesystem::path folder = argv[2];
  const icon::Picture picture = icon::DrawIconPicture();
  if (picture.size == 0) {
    std::fprintf(stderr, "vexa3d-icon: the program drew nothing\n");
    return 1;
  }
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    const std::filesystem::path apps = folder / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::filesystem::create_directories(apps);
    if (!icon::WriteRgbaPng((apps / (name + ".png")).string(), icon::Scale(picture, size), size, size)) {
      std::fprintf(stderr, "vexa3d-icon: cannot write %s\n", (apps / (name + ".png")).c_str());
      return 1;
    }
  }
  const std::filesystem::path scalable = folder / "scalable" / "apps";
  std::filesystem::create_directories(scalable);
  std::ofstream svg(scalable / (name + ".svg"));
  svg << icon::Svg(picture);
  if (!svg.flush()) {
    std::fprintf(stderr, "vexa3d-icon: cannot write %s\n", (scalable / (name + ".svg")).c_str());
    return 1;
  }
  return 0;
}
