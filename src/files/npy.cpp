#include "files/npy.h"

#include <string>

namespace files {

std::vector<std::uint8_t> NpyHeader(std::uint64_t generations, const sim::UniverseExtents& e) {
  std::string dictionary = "{'descr': '|u1', 'fortran_order': False, 'shape': (" + std::to_string(generations) +
                           ", " + std::to_string(e.x) + ", " + std::to_string(e.y) + ", " + std::to_string(e.z) +
                           "), }";
  // Magic, version and length take 10 bytes; the header ends in a line break.
  constexpr std::size_t kLead = 10, kAlign = 64;
  dictionary.append((kAlign - (kLead + dictionary.size() + 1) % kAlign) % kAlign, ' ');
  dictionary += '\n';
  std::string lead = "\x93NUMPY";
  lead += {1, 0, static_cast<char>(dictionary.size()), static_cast<char>(dictionary.size() >> 8)};
  lead += dictionary;
  return {lead.begin(), lead.end()};
}

void AppendNpyGeneration(const sim::Universe& universe, std::vector<std::uint8_t>& out) {
  const sim::UniverseExtents& e = universe.extents;
  for (int x = 1; x <= e.x; ++x)
    for (int y = 1; y <= e.y; ++y)
      for (int z = 1; z <= e.z; ++z) {
        const sim::CellState s = universe.current[sim::SlotIndex(x, y, z)];
        out.push_back(s <= sim::Green ? s : sim::Dead);
      }
}

}  // namespace files
