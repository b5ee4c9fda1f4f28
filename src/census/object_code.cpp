#include "census/object_code.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "census/detail/cell_words.h"
#include "census/soup.h"

namespace census {

namespace {

using detail::Word;

constexpr int kSide = kSoupUniverse;

constexpr char kFirstRunLetter = 'a';    // 2 dead cells
constexpr int kLongestRun = 27;          // 'z'

// The turned cells are read 64 at a time, past the last one into dead padding.
constexpr std::size_t kBlock = 64;
static_assert(std::endian::native == std::endian::little);

// 'text', built by appending (GCC 12 warns of a false overlap in "'" + a temporary).
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted += text;
  quoted += '\'';
  return quoted;
}

// A turn or mirror of an object's box as a walk over its cells: where the turned box's first
// cell lies, and how far each step along the turned box's x, y and z moves.
struct Walk {
  std::ptrdiff_t start;
  std::array<std::ptrdiff_t, 3> step;
};

using Walks = std::array<Walk, 48>;

// The turns and mirrors of a box of `size` whose box is `sorted`; how many.
int TurnsToSorted(const std::array<int, 3>& size, const std::array<int, 3>& sorted, Walks& walks) {
  const std::array<std::ptrdiff_t, 3> stride{static_cast<std::ptrdiff_t>(size[1]) * size[2], size[2], 1};
  int count = 0;
  std::array<int, 3> axes{0, 1, 2};
  do {
    if (size[axes[0]] != sorted[0] || size[axes[1]] != sorted[1] || size[axes[2]] != sorted[2]) continue;
    for (int mirror = 0; mirror < 8; ++mirror) {
      Walk& w = walks[static_cast<std::size_t>(count++)];
      w.start = 0;
      for (int a = 0; a < 3; ++a) {
        const std::ptrdiff_t s = stride[static_cast<std::size_t>(axes[a])];
        if (mirror >> a & 1) {
          w.start += (size[axes[a]] - 1) * s;
          w.step[a] = -s;
        } else {
          w.step[a] = s;
        }
      }
    }
  } while (std::next_permutation(axes.begin(), axes.end()));
  return count;
}

// One of the walks whose cells come last in byte order. The walks are read side by side, a cell
// at a time, and each leaves the race at its first cell below another's, so the race ends as soon
// as one is left and costs no more than the cells that tell the walks apart. Walks left together
// at the end read the same cells.
Walk Latest(const sim::CellState* box, const std::array<int, 3>& sorted, Walks& walks, int count) {
  std::array<std::ptrdiff_t, 48> at;
  for (int i = 0; i < sorted[0]; ++i)
    for (int j = 0; j < sorted[1]; ++j) {
      if (count == 1) return walks[0];
      for (int c = 0; c < count; ++c) at[c] = walks[c].start + i * walks[c].step[0] + j * walks[c].step[1];
      for (int k = 0; k < sorted[2]; ++k) {
        sim::CellState most = sim::Dead;
        for (int c = 0; c < count; ++c) most = std::max(most, box[at[c]]);
        int kept = 0;
        for (int c = 0; c < count; ++c)
          if (box[at[c]] == most) {
            walks[kept] = walks[c];
            at[kept] = at[c] + walks[c].step[2];
            ++kept;
          }
        count = kept;
        if (count == 1) return walks[0];
      }
    }
  return walks[0];
}

// How a run of 1 to 27 dead cells is written, by its length.
constexpr std::array<char, kLongestRun + 1> kDeadRun = [] {
  std::array<char, kLongestRun + 1> letters{};
  letters[1] = '0';
  for (int run = 2; run <= kLongestRun; ++run) letters[static_cast<std::size_t>(run)] = static_cast<char>(kFirstRunLetter + run - 2);
  return letters;
}();

// Bit i: cell i of the 64 from `cells` is alive.
std::uint64_t LivingMask(const sim::CellState* cells) {
  std::uint64_t mask = 0;
  for (int k = 0; k < 8; ++k) mask |= detail::LivingBits(Word(cells + 8 * k)) << (8 * k);
  return mask;
}

// The `count` cells as the code writes them, a run of living cells at a time: a mask of 64 cells
// finds where runs start and how long they are, each run's states become digits eight at a
// time, and no branch but those of runs longer than a letter or than eight cells depends on the
// cells. A run across two masks is written as two, the second after no dead cells. The cells are
// followed by dead ones up to a multiple of 64 and eight more, and `out` has eight characters
// more room than the cells.
char* WriteCells(const sim::CellState* cells, std::size_t count, char* out) {
  constexpr std::uint64_t kDigits = 0x3030303030303030ull;   // states 0 to 3: no carry between bytes
  std::size_t next = 0;   // the cell after the last living one written
  for (std::size_t block = 0; block < count; block += 64) {
    const std::uint64_t living = LivingMask(cells + block);
    for (std::uint64_t starts = living & ~(living << 1); starts != 0; starts &= starts - 1) {
      const int first = std::countr_zero(starts);
      const auto length = static_cast<std::size_t>(std::countr_one(living >> first));
      const std::size_t at = block + static_cast<std::size_t>(first);
      std::size_t dead = at - next;
      for (; dead > kLongestRun; dead -= kLongestRun) *out++ = kDeadRun[kLongestRun];
      *out = kDeadRun[dead];
      out += dead != 0;
      std::size_t k = 0;
      do {
        const std::uint64_t digits = Word(cells + at + k) + kDigits;
        std::memcpy(out + k, &digits, sizeof digits);
      } while ((k += 8) < length);
      out += length;
      next = at + length;
    }
  }
  return out;
}

char* WriteNumber(std::size_t n, char* out) { return std::to_chars(out, out + 20, n).ptr; }

}  // namespace

std::string ObjectCoder::Code(const std::vector<ObjectCell>& cells) {
  std::array<int, 3> low{cells[0].x, cells[0].y, cells[0].z}, high = low;
  for (const ObjectCell& c : cells) {
    const std::array<int, 3> at{c.x, c.y, c.z};
    for (int a = 0; a < 3; ++a) {
      low[a] = std::min(low[a], at[a]);
      high[a] = std::max(high[a], at[a]);
    }
  }
  const std::array<int, 3> size{high[0] - low[0] + 1, high[1] - low[1] + 1, high[2] - low[2] + 1};
  box_.assign(static_cast<std::size_t>(size[0]) * size[1] * size[2], sim::Dead);
  for (const ObjectCell& c : cells)
    box_[(static_cast<std::size_t>(c.x - low[0]) * size[1] + (c.y - low[1])) * size[2] + (c.z - low[2])] = c.state;
  return Code(size, box_.data(), cells.size());
}

std::string ObjectCoder::Code(const std::array<int, 3>& size, const sim::CellState* box, std::size_t living) {
  std::array<int, 3> sorted = size;
  std::sort(sorted.begin(), sorted.end());
  Walks walks;
  const Walk best = Latest(box, sorted, walks, TurnsToSorted(size, sorted, walks));

  const std::size_t volume = static_cast<std::size_t>(size[0]) * size[1] * size[2];
  const std::size_t blocks = (volume + kBlock - 1) / kBlock * kBlock;
  turned_.resize(blocks + 8);
  sim::CellState* to = turned_.data();
  const int row = sorted[2];
  const std::ptrdiff_t along = best.step[2];
  for (int i = 0; i < sorted[0]; ++i)
    for (int j = 0; j < sorted[1]; ++j, to += row) {
      const std::ptrdiff_t from = best.start + i * best.step[0] + j * best.step[1];
      if (along == 1) {
        std::memcpy(to, box + from, static_cast<std::size_t>(row));
        continue;
      }
      int k = 0;
      for (std::ptrdiff_t at = from; k + 4 <= row; k += 4, at += 4 * along) {
        to[k] = box[at];
        to[k + 1] = box[at + along];
        to[k + 2] = box[at + 2 * along];
        to[k + 3] = box[at + 3 * along];
      }
      for (; k < row; ++k) to[k] = box[from + k * along];
    }
  std::memset(to, sim::Dead, blocks + 8 - volume);

  // The count and the box take at most 15 characters, the cells at most one each.
  text_.resize(16 + volume + 8);
  char* out = WriteNumber(living, text_.data());
  for (int a = 0; a < 3; ++a) {
    *out++ = a == 0 ? '-' : 'x';
    out = WriteNumber(static_cast<std::size_t>(sorted[a]), out);
  }
  *out++ = '-';
  out = WriteCells(turned_.data(), volume, out);
  return std::string(text_.data(), out);
}

std::string ObjectCode(const std::vector<ObjectCell>& cells) { return ObjectCoder().Code(cells); }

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
