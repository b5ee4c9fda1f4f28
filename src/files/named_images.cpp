#include "files/named_images.h"

#include <cctype>

#include "files/file_formats.h"
#include "platform/present.h"
#include "sim/world.h"

namespace files {

bool HasExtension(const std::string& path, const char* extension) {
  const std::string e(extension);
  if (path.size() < e.size()) return false;
  for (std::size_t i = 0; i < e.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(path[path.size() - e.size() + i])) != e[i]) return false;
  return true;
}

ImageKind KindOfName(const std::string& path) {
  if (HasExtension(path, ".RLE") || HasExtension(path, ".RLE3")) return ImageKind::Rle3;
  if (HasExtension(path, ".VOX")) return ImageKind::Vox;
  if (HasExtension(path, ".PLY")) return ImageKind::Ply;
  if (HasExtension(path, ".NPY")) return ImageKind::Npy;
  return ImageKind::Image;
}

FileResult ReadNamedImage(Input& in, const std::string& path, DecodedImage& image, std::string& why) {
  if (KindOfName(path) != ImageKind::Rle3) return ReadImage(in, image);
  std::vector<std::uint8_t> bytes;
  if (FileResult r = ReadWhole(in, kMostRle3Bytes, bytes); !r.ok()) return r;
  const Rle3Refusal refusal = DecodeRle3(bytes, image);
  if (refusal.fault == Rle3Fault::None) return {};
  why = Rle3RefusalText(refusal);
  return Failed(Fault::BadFormat);
}

std::string StateFileName(const std::string& path, const char* state) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "-" + state;
  return path.substr(0, dot) + "-" + state + path.substr(dot);
}

std::vector<NamedText> EncodeRle3Files(const sim::Universe& universe, const std::string& path,
                                       const Rle3Notes& notes) {
  const std::string redName = StateFileName(path, "red"), greenName = StateFileName(path, "green");
  const sim::CellCounts counts = sim::CountCells(universe);
  const bool dying = counts.red + counts.green > 0;
  const struct {
    const std::string& name;
    sim::CellState state;
    const char* colour;
  } parts[] = {{path, sim::Blue, "blue"}, {redName, sim::Red, "red"}, {greenName, sim::Green, "green"}};
  std::vector<NamedText> out;
  for (const auto& part : parts) {
    if (part.state != sim::Blue && !dying) continue;
    Rle3Notes own = notes;
    if (dying)
      own.comments.push_back("The " + std::string(part.colour) + " cells of a Vexa 3D universe; " + path + ", " +
                             redName + " and " + greenName + " hold the blue, red and green ones.");
    out.push_back({part.name, EncodeRle3(universe, part.state, own)});
  }
  return out;
}

Palette PresentedPalette() {
  Palette p{};
  for (std::uint8_t i = 0; i < 16; ++i) {
    const platform::Rgb c = platform::PresentedColour(i);
    p[i] = {c.r, c.g, c.b};
  }
  return p;
}

}  // namespace files
