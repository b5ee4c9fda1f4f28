// Universe images by the kind their names say, read and written the one way for every front end
// (the batch runner, the Python module): Golly's RLE3 (.rle, .rle3), MagicaVoxel's .vox, a PLY
// mesh (.ply), a numpy array (.npy), and the program's own image for any other name; the
// extension in any case of letters. Only the program's image and RLE3 are read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/cell_colours.h"
#include "files/file_decode.h"
#include "files/file_faults.h"
#include "files/file_input.h"
#include "files/rle3.h"
#include "sim/model.h"

namespace files {

// Whether the name ends in `extension` (upper case, with its point: ".KFG") in any case of letters.
bool HasExtension(const std::string& path, const char* extension);

enum class ImageKind : std::uint8_t { Image, Rle3, Vox, Ply, Npy };

ImageKind KindOfName(const std::string& path);

// The program's image, or an RLE3 pattern where the name says so; a refused pattern is
// Fault::BadFormat with its refusal's plain words in `why` (FaultLine(path, fault, why)).
FileResult ReadNamedImage(Input& in, const std::string& path, DecodedImage& image, std::string& why);

// An RLE3 file holds one state: the red and the green cells of an output go beside the blue
// ones', "-red" or "-green" before the extension.
std::string StateFileName(const std::string& path, const char* state);

struct NamedText {
  std::string name, text;
};
// The RLE3 files of a universe written as `path`: the blue cells under that name, and where red
// or green cells are alive, those of each state beside it (StateFileName), each file with a
// comment naming all three.
std::vector<NamedText> EncodeRle3Files(const sim::Universe& universe, const std::string& path,
                                       const Rle3Notes& notes);

// The program's 16 colours as the screen presents them now, for .vox and .ply.
Palette PresentedPalette();

}  // namespace files
