#include "census/objects.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>

#include "census/soup.h"

namespace census {

namespace {

constexpr int kSide = kSoupUniverse;

constexpr int kGridSideRows = sim::kGridSide;   // rows of the mask tables a plane of x

// A coordinate one step beyond a face of the wrapped universe, on the opposite face.
int Wrapped(int c) { return c < 1 ? kSide : c > kSide ? 1 : c; }

// The dense cells of `cells` in their box from `low` of `size`, z fastest.
void Fill(const std::vector<ObjectCell>& cells, const std::array<int, 3>& low, const std::array<int, 3>& size,
          std::vector<sim::CellState>& dense) {
  dense.assign(static_cast<std::size_t>(size[0]) * size[1] * size[2], sim::Dead);
  for (const ObjectCell& c : cells)
    dense[(static_cast<std::size_t>(c.x - low[0]) * size[1] + (c.y - low[1])) * size[2] + (c.z - low[2])] = c.state;
}

// 'text', built by appending (GCC 12 warns of a false overlap in "'" + a temporary).
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted += text;
  quoted += '\'';
  return quoted;
}

// A turn or mirror of an object's box as a walk over its dense cells: where the turned box's
// first cell lies, and how far each step along the turned box's x, y and z moves.
struct Walk {
  std::ptrdiff_t start;
  std::array<std::ptrdiff_t, 3> step;
};

// Calls take(state) for every cell of the turned box of `size`, z fastest.
template <class Take>
void Visit(const sim::CellState* dense, const std::array<int, 3>& size, const Walk& w, Take take) {
  for (int i = 0; i < size[0]; ++i)
    for (int j = 0; j < size[1]; ++j) {
      const sim::CellState* at = dense + w.start + i * w.step[0] + j * w.step[1];
      for (int k = 0; k < size[2]; ++k, at += w.step[2]) take(*at);
    }
}

// Byte order of two walks' cells: negative, 0 or positive.
int Compare(const sim::CellState* dense, const std::array<int, 3>& size, const Walk& a, const Walk& b) {
  for (int i = 0; i < size[0]; ++i)
    for (int j = 0; j < size[1]; ++j) {
      const sim::CellState* p = dense + a.start + i * a.step[0] + j * a.step[1];
      const sim::CellState* q = dense + b.start + i * b.step[0] + j * b.step[1];
      for (int k = 0; k < size[2]; ++k, p += a.step[2], q += b.step[2])
        if (*p != *q) return *p < *q ? -1 : 1;
    }
  return 0;
}

constexpr char kFirstRunLetter = 'a';    // 2 dead cells
constexpr int kLongestRun = 27;          // 'z'

}  // namespace

ObjectFinder::ObjectFinder() : seen_(sim::kGridSlots, 0), place_(sim::kGridSlots) {}

void ObjectFinder::FindUnbounded(const sim::Universe& universe, const Pattern& pattern) {
  const sim::CellState* grid = universe.current.data();
  const int lowX = pattern.low[0], highX = lowX + pattern.size[0] - 1;
  const int lowY = pattern.low[1], highY = lowY + pattern.size[1] - 1;
  living_.fill(0);
  taken_.fill(0);
  // Bit z - 1 of a row's mask: the cell at z is alive. Nonzero bytes become their lowest bit,
  // eight of which one multiplication gathers into a byte.
  constexpr std::uint64_t kLowBits = 0x0101010101010101ull, kGather = 0x0102040810204080ull;
  for (int x = lowX; x <= highX; ++x)
    for (int y = lowY; y <= highY; ++y) {
      const sim::CellState* row = grid + sim::SlotIndex(x, y, 1);
      std::uint32_t mask = 0;
      for (int part = 0; part < 4; ++part) {
        std::uint64_t w = 0;
        std::memcpy(&w, row + 8 * part, part < 3 ? 8 : 4);
        mask |= static_cast<std::uint32_t>((((w | w >> 1) & kLowBits) * kGather) >> 56) << (8 * part);
      }
      living_[static_cast<std::size_t>(x * kGridSideRows + y)] = mask;
    }
  constexpr std::uint32_t kRowCells = (1u << kSide) - 1;
  for (int x = lowX; x <= highX; ++x)
    for (int y = lowY; y <= highY; ++y)
      for (std::uint32_t left; (left = living_[static_cast<std::size_t>(x * kGridSideRows + y)] &
                                       ~taken_[static_cast<std::size_t>(x * kGridSideRows + y)]) != 0;) {
        // A new object from its first cell in the image file's order; its rows grow through each
        // row's neighbours along z and its eight neighbouring rows.
        const int first = x * kGridSideRows + y;
        rows_.assign(1, {first, left & (~left + 1)});
        taken_[static_cast<std::size_t>(first)] |= rows_[0].second;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
          const auto [at, bits] = rows_[i];
          const std::uint32_t grown = (bits | bits << 1 | bits >> 1) & kRowCells;
          for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
              const auto next = static_cast<std::size_t>(at + dx * kGridSideRows + dy);
              std::uint32_t reached = grown & living_[next] & ~taken_[next];
              if (reached == 0) continue;
              // The whole runs along z that the reached cells lie in, so a row is seldom taken
              // again for the rest of a run.
              for (std::uint32_t run = 0; run != reached;) {
                run = reached;
                reached |= (reached << 1 | reached >> 1) & living_[next] & ~taken_[next];
              }
              taken_[next] |= reached;
              rows_.push_back({static_cast<int>(next), reached});
            }
        }
        std::vector<ObjectCell>& cells = NextObject();
        for (const auto& [at, bits] : rows_)
          for (std::uint32_t b = bits; b != 0; b &= b - 1) {
            const int z = std::countr_zero(b) + 1, cx = at / kGridSideRows, cy = at % kGridSideRows;
            cells.push_back({cx, cy, z, grid[sim::SlotIndex(cx, cy, z)]});
          }
      }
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
  if (!wrapped) {
    FindUnbounded(universe, pattern);
    return {objects_.data(), found_};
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
  return {objects_.data(), found_};
}

std::string ObjectCode(const std::vector<ObjectCell>& cells) {
  std::array<int, 3> low{cells[0].x, cells[0].y, cells[0].z}, high = low;
  for (const ObjectCell& c : cells) {
    const std::array<int, 3> at{c.x, c.y, c.z};
    for (int a = 0; a < 3; ++a) {
      low[a] = std::min(low[a], at[a]);
      high[a] = std::max(high[a], at[a]);
    }
  }
  const std::array<int, 3> size{high[0] - low[0] + 1, high[1] - low[1] + 1, high[2] - low[2] + 1};
  std::vector<sim::CellState> dense;
  Fill(cells, low, size, dense);
  std::array<int, 3> sorted = size;
  std::sort(sorted.begin(), sorted.end());

  // Each turn or mirror whose box is the sorted one, as a walk over the dense cells.
  const std::array<std::ptrdiff_t, 3> stride{static_cast<std::ptrdiff_t>(size[1]) * size[2], size[2], 1};
  std::vector<Walk> walks;
  std::array<int, 3> axes{0, 1, 2};
  do {
    if (size[axes[0]] != sorted[0] || size[axes[1]] != sorted[1] || size[axes[2]] != sorted[2]) continue;
    for (int mirror = 0; mirror < 8; ++mirror) {
      Walk w{0, {}};
      for (int a = 0; a < 3; ++a) {
        const std::ptrdiff_t s = stride[static_cast<std::size_t>(axes[a])];
        if (mirror >> a & 1) {
          w.start += (size[axes[a]] - 1) * s;
          w.step[a] = -s;
        } else {
          w.step[a] = s;
        }
      }
      walks.push_back(w);
    }
  } while (std::next_permutation(axes.begin(), axes.end()));
  Walk best = walks[0];
  for (std::size_t i = 1; i < walks.size(); ++i)
    if (Compare(dense.data(), sorted, walks[i], best) > 0) best = walks[i];

  std::string code;
  code.reserve(dense.size() + 24);
  code += std::to_string(cells.size());
  code += '-';
  code += std::to_string(sorted[0]) + "x" + std::to_string(sorted[1]) + "x" + std::to_string(sorted[2]) + "-";
  int run = 0;   // dead cells not yet written: only a living cell after them writes them
  Visit(dense.data(), sorted, best, [&](sim::CellState state) {
    if (state == sim::Dead) {
      ++run;
      return;
    }
    for (; run > kLongestRun; run -= kLongestRun) code += static_cast<char>(kFirstRunLetter + kLongestRun - 2);
    if (run == 1) code += '0';
    if (run > 1) code += static_cast<char>(kFirstRunLetter + run - 2);
    run = 0;
    code += static_cast<char>('0' + state);
  });
  return code;
}

bool DecodeObject(std::string_view code, Pattern& object, std::string& why) {
  why = Quoted(code) + " is no object code, which reads as 8-2x2x2-11111111";
  const char* at = code.data();
  const char* end = code.data() + code.size();
  auto number = [&](int& value, char after) {
    const auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc{} || next == end || *next != after) return false;
    at = next + 1;
    return true;
  };
  int count = 0;
  std::array<int, 3> size{};
  if (!number(count, '-') || !number(size[0], 'x') || !number(size[1], 'x') || !number(size[2], '-')) return false;
  for (int side : size)
    if (side < 1 || side > kSide) {
      why = "the box of " + Quoted(code) + " is not 1 to 28 cells along each axis";
      return false;
    }
  const std::size_t volume = static_cast<std::size_t>(size[0]) * size[1] * size[2];
  object.cells.clear();
  for (; at != end; ++at) {
    if (*at >= '0' && *at <= '3') {
      object.cells.push_back(static_cast<sim::CellState>(*at - '0'));
    } else if (*at >= kFirstRunLetter && *at < kFirstRunLetter + kLongestRun - 1) {
      object.cells.insert(object.cells.end(), static_cast<std::size_t>(*at - kFirstRunLetter + 2), sim::Dead);
    } else {
      why = Quoted(std::string_view(at, 1)) + " in " + Quoted(code) + " is no cell: cells are 0 to 3, a run of dead cells a to z";
      return false;
    }
    if (object.cells.size() > volume) {
      why = Quoted(code) + " has more cells than its box holds";
      return false;
    }
  }
  object.cells.resize(volume, sim::Dead);
  std::uint32_t states[4] = {};
  for (sim::CellState s : object.cells) ++states[s];
  if (count < 1 || states[1] + states[2] + states[3] != static_cast<std::uint32_t>(count)) {
    why = Quoted(code) + " says " + std::to_string(count) + " cells and holds " +
          std::to_string(states[1] + states[2] + states[3]);
    return false;
  }
  object.low = {1, 1, 1};
  object.size = size;
  object.population = {states[1], states[2], states[3]};
  return true;
}

}  // namespace census
