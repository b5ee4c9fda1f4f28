// What a settled soup leaves: its living cells split into objects, the sets of cells connected
// through faces, edges or corners, and for each object a code that is the same for all 48
// rotations and reflections of the cube and for every position, keeps the cells' states, and
// rebuilds the object.
//
// A code is the object's cell count, its box and its cells: "8-2x2x2-11111111". Of the 48 ways
// to turn and mirror the object, those whose box is smallest along x, then y, then z are taken
// (the box's sides in ascending order), and of these the one whose cells, read in the image
// file's order (x outermost, z innermost) as states, come last in byte order. The cells are
// written as their states, 1 blue, 2 red, 3 green, 0 dead, a run of 2 to 27 dead cells as one
// letter a to z, and the dead cells after the last living one left out.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "census/pattern.h"
#include "sim/model.h"

namespace census {

struct ObjectCell {
  int x, y, z;
  sim::CellState state;
};

// The objects of `current` inside the census universe, in the order of their first cell in the
// image file's order. Wrapped, cells on opposite faces touch, and an object that reaches across
// is taken whole; one that winds all the way round the universe has no place of its own and is
// taken as it lies. The finder keeps its marks between calls, so a census allocates them once.
class ObjectFinder {
 public:
  ObjectFinder();
  // `pattern` is the pattern of `current`: only its box is searched. The slots around the census
  // universe are dead, as the step and the soups leave them.
  std::span<const std::vector<ObjectCell>> Find(const sim::Universe& universe, const Pattern& pattern, bool wrapped);

 private:
  // Unbounded, the objects are grown a row of z at a time, the living cells of each row of the
  // grid a bit mask.
  void FindUnbounded(const sim::Universe& universe, const Pattern& pattern);
  // An empty list of cells for the next object found, kept from call to call with its room.
  std::vector<ObjectCell>& NextObject();

  std::array<std::uint32_t, sim::kGridSide * sim::kGridSide> living_{}, taken_{};   // by 30 x + y
  std::vector<std::pair<int, std::uint32_t>> rows_;   // of the object being grown: row, cells
  std::vector<std::uint8_t> seen_;             // by slot
  std::vector<std::array<int, 3>> place_;      // by slot: where a seen cell lies unwrapped
  std::vector<std::vector<ObjectCell>> objects_;   // the first found_ are this call's
  std::size_t found_ = 0;
  std::vector<std::array<int, 3>> unwrapped_;
};

// The code of a set of cells (at least one).
std::string ObjectCode(const std::vector<ObjectCell>& cells);

// The object a code rebuilds, as a pattern whose box starts at (1, 1, 1). False, with the reason,
// for a text that is no code.
bool DecodeObject(std::string_view code, Pattern& object, std::string& why);

}  // namespace census
