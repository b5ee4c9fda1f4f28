// The program's 16 colours as its screen presents them, for the pictures and the voxel and mesh
// files the module writes.
#pragma once

#include "files/cell_colours.h"

namespace vexa_python {

const files::Palette& ProgramPalette();

}  // namespace vexa_python
