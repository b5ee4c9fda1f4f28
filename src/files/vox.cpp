#include "files/vox.h"

namespace files {

namespace {

// Byte by byte: GCC 12 warns falsely of an overflow where short ranges are inserted.
void Put(std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) out.push_back(b);
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* name, std::uint32_t content, std::uint32_t children) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(name[i]));
  Put32(out, content);
  Put32(out, children);
}

}  // namespace

std::vector<std::uint8_t> EncodeVox(const sim::Universe& universe, const Palette& palette) {
  const sim::UniverseExtents& e = universe.extents;
  std::vector<std::uint8_t> cells;
  std::uint32_t count = 0;
  for (int x = 1; x <= e.x; ++x)
    for (int y = 1; y <= e.y; ++y)
      for (int z = 1; z <= e.z; ++z) {
        const sim::CellState s = universe.current[sim::SlotIndex(x, y, z)];
        if (s < sim::Blue || s > sim::Green) continue;
        const auto at = [](int i) { return static_cast<std::uint8_t>(i - 1); };
        Put(cells, {at(x), at(y), at(z), YSideShade(s)});
        ++count;
      }
  constexpr std::uint32_t kChunkHead = 12, kSize = 12, kColours = 256 * 4;
  const std::uint32_t xyzi = 4 + 4 * count;
  std::vector<std::uint8_t> out;
  out.reserve(8 + kChunkHead * 4 + kSize + xyzi + kColours);
  Put(out, {'V', 'O', 'X', ' '});
  Put32(out, 150);
  PutChunk(out, "MAIN", 0, 3 * kChunkHead + kSize + xyzi + kColours);
  PutChunk(out, "SIZE", kSize, 0);
  for (int i = 0; i < 3; ++i) Put32(out, sim::kMaxExtent);
  PutChunk(out, "XYZI", xyzi, 0);
  Put32(out, count);
  for (std::uint8_t b : cells) out.push_back(b);
  PutChunk(out, "RGBA", kColours, 0);
  for (int i = 1; i <= 256; ++i) {
    // Indices past the palette are never used; they stay black.
    const Colour c = i < 16 ? palette[i] : Colour{0, 0, 0};
    Put(out, {c.r, c.g, c.b, 255});
  }
  return out;
}

}  // namespace files
