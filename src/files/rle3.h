// Golly's three-dimensional patterns (RLE3), read and written from bytes alone:
//
//   3D version=1 size=N [pos=X,Y,Z] [gen=G]   the grid is N cells on each axis; the pattern's
//                                             corner lies at X, Y, Z of it, counted from 0
//                                             (0,0,0 where pos is left out)
//   #...                                      comment lines
//   x=W y=H z=D [rule=...]                    the pattern's size
//   runs of b (dead) and o (alive), each with an optional count; $ ends a row (y + 1), / a plane
//   (z + 1), each with an optional count; ! ends the pattern. Spaces and line breaks play no part.
//
// The file holds living and dead cells: read, its living cells are blue; written, it holds the
// cells of one state. Nothing is shown and nothing but the result changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/file_decode.h"
#include "sim/model.h"

namespace files {

// The longest pattern file read: a universe of 28 x 28 x 28 cells in any runs takes far less,
// the rest is room for comments.
inline constexpr std::size_t kMostRle3Bytes = std::size_t{1} << 20;

enum class Rle3Fault : std::uint8_t {
  None,
  NoHeader,       // the first line is not 3D version=1 size=N ...
  HeaderValue,    // a value of the first line that is none it takes
  NoSizeLine,     // no line x=W y=H z=D after the comments
  SizeValue,      // a size that is no number
  TooLarge,       // a size beyond the universe's 28 cells on an axis
  UnknownLetter,  // a letter among the runs that is none of b, o, $, / and !
  BadCount,       // a count of 0, of more than six digits, or before ! or the end
  CellOutside,    // runs that go beyond the pattern's size
  CutShort,       // the runs end before the !
};

// What was refused, and where: the line (1 for the first), the text found there, the size read.
struct Rle3Refusal {
  Rle3Fault fault = Rle3Fault::None;
  int line = 0;
  std::string found;
  int width = 0, height = 0, depth = 0;
};

// The refusal in one line of plain words.
std::string Rle3RefusalText(const Rle3Refusal& refusal);

// An accepted pattern becomes a universe of min(N, 28) cells on each axis (and at least the
// pattern's size) with its living cells blue, placed where pos puts them when they fit there
// (a grid larger than the universe), else centred. `image` is written only when the bytes are accepted.
Rle3Refusal DecodeRle3(std::span<const std::uint8_t> bytes, DecodedImage& image);

// What a written pattern says besides its cells.
struct Rle3Notes {
  std::string rule;                   // Golly's name of the rules, or "" for the program's own
  std::uint64_t generation = 0;       // written as gen= when not 0
  std::vector<std::string> comments;  // each written as a #C line
};

// The cells of `universe.current` in `state` inside its extents, as a pattern in a grid of the
// largest extent: its corner as pos, the smallest box that holds them as its size. Without a
// rule a comment says that the rules are the program's own.
std::string EncodeRle3(const sim::Universe& universe, sim::CellState state, const Rle3Notes& notes);

}  // namespace files
