// What a settled soup leaves: its living cells split into objects, the sets of cells connected
// through faces, edges or corners, and the objects' codes (census/object_code.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "census/object_code.h"
#include "census/pattern.h"
#include "sim/model.h"

namespace census {

// The objects of `current` inside the census universe, in the order of their first cell in the
// image file's order. Wrapped, cells on opposite faces touch, and an object that reaches across
// is taken whole; one that winds all the way round the universe has no place of its own and is
// taken as it lies. The finder keeps its marks and its room between calls, so a census
// allocates them once.
class ObjectFinder {
 public:
  // `pattern` is the pattern of `current`: only its box is searched. The slots around the census
  // universe are dead, as the step and the soups leave them.
  std::span<const std::vector<ObjectCell>> Find(const sim::Universe& universe, const Pattern& pattern, bool wrapped);
  // The codes of the objects Find finds, in its order, in place of `codes`.
  void Codes(const sim::Universe& universe, const Pattern& pattern, bool wrapped, std::vector<std::string>& codes);

 private:
  struct Row {
    int at;               // 30 x + y
    std::uint32_t cells;  // bit z - 1: the cell at z
  };
  // Unbounded, the objects are grown a row of z at a time, the living cells of each row of the
  // grid a bit mask: rows_ holds the rows of one object after another, ends_ where each ends.
  void FindRows(const sim::Universe& universe, const Pattern& pattern);
  void FindWrapped(const sim::Universe& universe, const Pattern& pattern);
  // An empty list of cells for the next object found, kept from call to call with its room.
  std::vector<ObjectCell>& NextObject();

  // By 30 x + y: the living cells of each row, and those not yet taken by an object.
  std::array<std::uint32_t, sim::kGridSide * sim::kGridSide> living_{}, free_{};
  std::array<std::size_t, sim::kGridSide * sim::kGridSide> queued_{};   // by 30 x + y: its last place in rows_
  std::vector<Row> rows_;
  std::vector<std::size_t> ends_;
  std::vector<std::uint8_t> seen_;             // by slot
  std::vector<std::array<int, 3>> place_;      // by slot: where a seen cell lies unwrapped
  std::vector<std::vector<ObjectCell>> objects_;   // the first found_ are this call's
  std::size_t found_ = 0;
  std::vector<std::array<int, 3>> unwrapped_;
  std::vector<sim::CellState> box_;            // one object's cells in its box
  ObjectCoder coder_;
};

}  // namespace census
