// The code of an object: the same for all 48 rotations and reflections of the cube and for
// every position, keeping the cells' states, and rebuilding the object.
//
// A code is the object's cell count, its box and its cells: "8-2x2x2-11111111". Of the 48 ways
// to turn and mirror the object, those whose box is smallest along x, then y, then z are taken
// (the box's sides in ascending order), and of these the one whose cells, read in the image
// file's order (x outermost, z innermost) as states, come last in byte order. The cells are
// written as their states, 1 blue, 2 red, 3 green, 0 dead, a run of 2 to 27 dead cells as one
// letter a to z, and the dead cells after the last living one left out.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "census/pattern.h"
#include "sim/model.h"

namespace census {

struct ObjectCell {
  int x, y, z;
  sim::CellState state;
};

// Writes codes, keeping its room from one object to the next.
class ObjectCoder {
 public:
  // The code of a set of cells (at least one).
  std::string Code(const std::vector<ObjectCell>& cells);
  // The code of the `living` cells (at least one) of a box of `size`, its states z fastest.
  std::string Code(const std::array<int, 3>& size, const sim::CellState* box, std::size_t living);

 private:
  std::vector<sim::CellState> box_, turned_;
  std::vector<char> text_;
};

std::string ObjectCode(const std::vector<ObjectCell>& cells);

// The object a code rebuilds, as a pattern whose box starts at (1, 1, 1). False, with the reason,
// for a text that is no code.
bool DecodeObject(std::string_view code, Pattern& object, std::string& why);

}  // namespace census
