#include "census/objects.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "census/detail/cell_words.h"
#include "census/soup.h"

namespace census {

namespace {

constexpr int kSide = kSoupUniverse;

constexpr int kGridSideRows = sim::kGridSide;   // rows of the mask tables a plane of x

// A row's mask is read as four words from its first cell.
static_assert(sim::SlotIndex(kSide, kSide, 1) + 32 <= sim::kGridSlots);

// A coordinate one step beyond a face of the wrapped universe, on the opposite face.
int Wrapped(int c) { return c < 1 ? kSide : c > kSide ? 1 : c; }

// The runs of consecutive cells of `row` that hold a cell of `seeds` (seeds within row). Upwards
// an addition carries each run's lowest seed to the run's end, clearing the cells on the way but
// for the seeds above it; downwards the seeds grow in five doublings, as a run of 28 needs 27
// steps.
std::uint32_t RunsThrough(std::uint32_t seeds, std::uint32_t row) {
  const std::uint32_t up = (row & ~(row + seeds)) | seeds;
  std::uint32_t down = seeds, downRow = row;
  down |= downRow & down >> 1;
  downRow &= downRow >> 1;
  down |= downRow & down >> 2;
  downRow &= downRow >> 2;
  down |= downRow & down >> 4;
  downRow &= downRow >> 4;
  down |= downRow & down >> 8;
  downRow &= downRow >> 8;
  down |= downRow & down >> 16;
  return up | down;
}


}  // namespace


void ObjectFinder::FindRows(const sim::Universe& universe, const Pattern& pattern) {
  const sim::CellState* grid = universe.current.data();
  const int lowX = pattern.low[0], highX = lowX + pattern.size[0] - 1;
  const int lowY = pattern.low[1], highY = lowY + pattern.size[1] - 1;
  living_.fill(0);
  rows_.clear();
  ends_.clear();
  // Bit z - 1 of a row's mask: the cell at z is alive.
  for (int x = lowX; x <= highX; ++x)
    for (int y = lowY; y <= highY; ++y) {
      const detail::RowWords r = detail::ReadRow(grid, x, y);
      std::uint32_t mask = 0;
      for (int part = 0; part < 4; ++part) mask |= static_cast<std::uint32_t>(detail::LivingBits(r.w[part])) << (8 * part);
      living_[static_cast<std::size_t>(x * kGridSideRows + y)] = mask;
    }
  free_ = living_;
  for (int x = lowX; x <= highX; ++x)
    for (int y = lowY; y <= highY; ++y) {
      const auto first = static_cast<std::size_t>(x * kGridSideRows + y);
      for (std::uint32_t left; (left = free_[first]) != 0;) {
        // A new object from the run of its first cell in the image file's order. Rows are taken
        // a whole run at a time, so no row's own neighbours along z are left to find, and a row
        // is seldom taken again for the rest of a run.
        std::size_t grown = rows_.size();
        const std::uint32_t run = RunsThrough(left & (~left + 1), living_[first]);
        free_[first] &= ~run;
        rows_.push_back({static_cast<int>(first), run});
        for (; grown < rows_.size(); ++grown) {
          const Row row = rows_[grown];
          const std::uint32_t touched = row.cells | row.cells << 1 | row.cells >> 1;
          const auto reach = [&](int step) {
            const auto next = static_cast<std::size_t>(row.at + step);
            const std::uint32_t reached = touched & free_[next];
            if (reached == 0) return;
            // Cells taken before in a run that this object reaches are this object's.
            const std::uint32_t cells = RunsThrough(reached, living_[next]) & free_[next];
            free_[next] &= ~cells;
            // A row still waiting to be grown from takes the cells with it.
            const std::size_t queued = queued_[next];
            if (queued > grown && queued < rows_.size() && rows_[queued].at == static_cast<int>(next)) {
              rows_[queued].cells |= cells;
            } else {
              queued_[next] = rows_.size();
              rows_.push_back({static_cast<int>(next), cells});
            }
          };
          // The eight rows around, whose cells touch the row's cells and their neighbours along z,
          // one call each so that the compiler lays each out on its own.
          reach(-kGridSideRows - 1);
          reach(-kGridSideRows);
          reach(-kGridSideRows + 1);
          reach(-1);
          reach(1);
          reach(kGridSideRows - 1);
          reach(kGridSideRows);
          reach(kGridSideRows + 1);
        }
        ends_.push_back(rows_.size());
      }
    }
}

void ObjectFinder::FindWrapped(const sim::Universe& universe, const Pattern& pattern) {
  // The marks by slot, made for the first wrapped universe only.
  if (seen_.empty()) {
    seen_.assign(sim::kGridSlots, 0);
    place_.resize(sim::kGridSlots);
  }
  const sim::CellState* grid = universe.current.data();
  const std::array<int, 3> low = pattern.low;
  const std::array<int, 3> high{low[0] + pattern.size[0] - 1, low[1] + pattern.size[1] - 1,
                                low[2] + pattern.size[2] - 1};
  for (int x = low[0]; x <= high[0]; ++x)
    for (int y = low[1]; y <= high[1]; ++y)
      for (int z = low[2]; z <= high[2]; ++z) {
        const int first = sim::SlotIndex(x, y, z);
        if (grid[first] == sim::Dead || seen_[first]) continue;
        std::vector<ObjectCell>& cells = NextObject();
        cells.push_back({x, y, z, grid[first]});
        seen_[first] = 1;
        // Wrapped, each cell's place unwrapped is where the step from its neighbour leads.
        unwrapped_.assign(1, {x, y, z});
        place_[first] = {x, y, z};
        bool winds = false;
        for (std::size_t i = 0; i < cells.size(); ++i) {
          const ObjectCell c = cells[i];
          const std::array<int, 3> at = unwrapped_[i];
          for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
              for (int dz = -1; dz <= 1; ++dz) {
                const int nx = Wrapped(c.x + dx), ny = Wrapped(c.y + dy), nz = Wrapped(c.z + dz);
                const int n = sim::SlotIndex(nx, ny, nz);
                if (grid[n] == sim::Dead) continue;
                const std::array<int, 3>& there = place_[n];
                if (seen_[n]) {
                  winds = winds || there[0] != at[0] + dx || there[1] != at[1] + dy || there[2] != at[2] + dz;
                  continue;
                }
                seen_[n] = 1;
                place_[n] = {at[0] + dx, at[1] + dy, at[2] + dz};
                cells.push_back({nx, ny, nz, grid[n]});
                unwrapped_.push_back(place_[n]);
              }
        }
        if (!winds)
          for (std::size_t i = 0; i < cells.size(); ++i) {
            cells[i].x = unwrapped_[i][0];
            cells[i].y = unwrapped_[i][1];
            cells[i].z = unwrapped_[i][2];
          }
      }
  // Every living cell, and so every mark set, lies in the pattern's box.
  for (int x = low[0]; x <= high[0]; ++x)
    for (int y = low[1]; y <= high[1]; ++y)
      std::fill_n(seen_.begin() + sim::SlotIndex(x, y, low[2]), pattern.size[2], 0);
}

std::vector<ObjectCell>& ObjectFinder::NextObject() {
  if (found_ == objects_.size()) objects_.emplace_back();
  std::vector<ObjectCell>& cells = objects_[found_++];
  cells.clear();
  return cells;
}

std::span<const std::vector<ObjectCell>> ObjectFinder::Find(const sim::Universe& universe, const Pattern& pattern,
                                                            bool wrapped) {
  found_ = 0;
  if (wrapped) {
    FindWrapped(universe, pattern);
    return {objects_.data(), found_};
  }
  FindRows(universe, pattern);
  const sim::CellState* grid = universe.current.data();
  std::size_t begin = 0;
  for (const std::size_t end : ends_) {
    std::vector<ObjectCell>& cells = NextObject();
    for (std::size_t i = begin; i < end; ++i) {
      const int x = rows_[i].at / kGridSideRows, y = rows_[i].at % kGridSideRows;
      for (std::uint32_t b = rows_[i].cells; b != 0; b &= b - 1) {
        const int z = std::countr_zero(b) + 1;
        cells.push_back({x, y, z, grid[sim::SlotIndex(x, y, z)]});
      }
    }
    begin = end;
  }
  return {objects_.data(), found_};
}

void ObjectFinder::Codes(const sim::Universe& universe, const Pattern& pattern, bool wrapped,
                         std::vector<std::string>& codes) {
  codes.clear();
  if (wrapped) {
    for (const std::vector<ObjectCell>& cells : Find(universe, pattern, true)) codes.push_back(coder_.Code(cells));
    return;
  }
  FindRows(universe, pattern);
  if (ends_.size() == 1) {
    // The only object holds every living cell, so its box is the pattern's.
    const std::array<std::uint32_t, 3>& p = pattern.population;
    codes.push_back(coder_.Code(pattern.size, pattern.cells.data(), std::size_t{p[0]} + p[1] + p[2]));
    return;
  }
  const sim::CellState* grid = universe.current.data();
  std::size_t begin = 0;
  for (const std::size_t end : ends_) {
    std::array<int, 3> low{kSide + 1, kSide + 1, 0}, high{0, 0, 0};
    std::uint32_t along = 0;   // the object's cells along z
    for (std::size_t i = begin; i < end; ++i) {
      const int x = rows_[i].at / kGridSideRows, y = rows_[i].at % kGridSideRows;
      low = {std::min(low[0], x), std::min(low[1], y), 0};
      high = {std::max(high[0], x), std::max(high[1], y), 0};
      along |= rows_[i].cells;
    }
    low[2] = std::countr_zero(along) + 1;
    high[2] = 32 - std::countl_zero(along);
    const std::array<int, 3> size{high[0] - low[0] + 1, high[1] - low[1] + 1, high[2] - low[2] + 1};
    box_.assign(static_cast<std::size_t>(size[0]) * size[1] * size[2], sim::Dead);
    std::size_t living = 0;
    for (std::size_t i = begin; i < end; ++i) {
      const int x = rows_[i].at / kGridSideRows, y = rows_[i].at % kGridSideRows;
      sim::CellState* row = box_.data() + (static_cast<std::size_t>(x - low[0]) * size[1] + (y - low[1])) * size[2];
      for (std::uint32_t b = rows_[i].cells; b != 0; b &= b - 1, ++living) {
        const int z = std::countr_zero(b) + 1;
        row[z - low[2]] = grid[sim::SlotIndex(x, y, z)];
      }
    }
    codes.push_back(coder_.Code(size, box_.data(), living));
    begin = end;
  }
}

}  // namespace census
