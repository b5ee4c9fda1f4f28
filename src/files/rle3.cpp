#include "files/rle3.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace files {

namespace {

struct Line {
  std::string text;
  int number;
};

std::vector<Line> Lines(std::span<const std::uint8_t> bytes) {
  std::vector<Line> lines;
  std::string text;
  for (std::uint8_t b : bytes) {
    if (b == '\n') {
      lines.push_back({text, static_cast<int>(lines.size()) + 1});
      text.clear();
    } else if (b != '\r') {
      text += static_cast<char>(b);
    }
  }
  if (!text.empty()) lines.push_back({text, static_cast<int>(lines.size()) + 1});
  return lines;
}

struct Pair {
  std::string key, value, text;
};

// "x=12 y=23, z = 12": the pairs of a line, separated by spaces or commas.
std::vector<Pair> Pairs(const std::string& line) {
  std::vector<Pair> pairs;
  std::size_t at = 0;
  const auto skip = [&] {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == ',')) ++at;
  };
  while (skip(), at < line.size()) {
    Pair p;
    while (at < line.size() && std::isalpha(static_cast<unsigned char>(line[at]))) p.key += line[at++];
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at < line.size() && line[at] == '=') {
      ++at;
      while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
      const std::size_t from = at;
      // pos=X,Y,Z and a rule such as 3D4,7/5,8 hold their own commas.
      const bool commas = p.key == "pos" || p.key == "rule";
      while (at < line.size() && line[at] != ' ' && line[at] != '\t' && (line[at] != ',' || commas)) ++at;
      p.value = line.substr(from, at - from);
    } else if (p.key.empty()) {
      p.key = line.substr(at, 1);  // no key at all: taken as found, to be refused
      ++at;
    }
    p.text = p.key + (p.value.empty() ? "" : "=" + p.value);
    pairs.push_back(p);
  }
  return pairs;
}

bool Number(const std::string& s, int& n) {
  if (s.empty() || s.size() > 6 || !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  std::from_chars(s.data(), s.data() + s.size(), n);
  return true;
}

// Golly leaves pos out where it is 0,0,0.
struct Header {
  int size = 0;
  std::array<int, 3> pos{};
};

Rle3Refusal Refused(Rle3Fault fault, int line, std::string found = "") {
  Rle3Refusal r;
  r.fault = fault;
  r.line = line;
  r.found = std::move(found);
  return r;
}

Rle3Refusal ReadHeader(const Line& line, Header& h) {
  if (line.text.rfind("3D", 0) != 0 || (line.text.size() > 2 && line.text[2] != ' ' && line.text[2] != '\t'))
    return Refused(Rle3Fault::NoHeader, line.number);
  bool version = false, size = false;
  for (const Pair& p : Pairs(line.text.substr(2))) {
    int n = 0;
    if (p.key == "version" && p.value == "1") {
      version = true;
    } else if (p.key == "size" && Number(p.value, n) && n >= 1) {
      h.size = n;
      size = true;
    } else if (p.key == "pos") {
      const std::size_t a = p.value.find(','), b = p.value.find(',', a + 1);
      if (a == std::string::npos || b == std::string::npos || !Number(p.value.substr(0, a), h.pos[0]) ||
          !Number(p.value.substr(a + 1, b - a - 1), h.pos[1]) || !Number(p.value.substr(b + 1), h.pos[2]))
        return Refused(Rle3Fault::HeaderValue, line.number, p.text);
    } else if (p.key == "gen" && Number(p.value, n)) {
      // The generation a pattern was saved at plays no part in the program's universe.
    } else {
      return Refused(Rle3Fault::HeaderValue, line.number, p.text);
    }
  }
  if (!version || !size) return Refused(Rle3Fault::NoHeader, line.number);
  return {};
}

Rle3Refusal ReadSize(const Line& line, std::array<int, 3>& size) {
  bool seen[3] = {};
  for (const Pair& p : Pairs(line.text)) {
    const int axis = p.key == "x" ? 0 : p.key == "y" ? 1 : p.key == "z" ? 2 : -1;
    if (axis >= 0) {
      if (!Number(p.value, size[axis])) return Refused(Rle3Fault::SizeValue, line.number, p.text);
      seen[axis] = true;
    } else if (p.key != "rule") {
      return Refused(Rle3Fault::NoSizeLine, line.number, line.text);
    }
  }
  if (!seen[0] || !seen[1] || !seen[2]) return Refused(Rle3Fault::NoSizeLine, line.number, line.text);
  return {};
}

}  // namespace

std::string Rle3RefusalText(const Rle3Refusal& r) {
  const std::string at = "line " + std::to_string(r.line) + ": ";
  const std::string size = std::to_string(r.width) + " x " + std::to_string(r.height) + " x " + std::to_string(r.depth);
  switch (r.fault) {
    case Rle3Fault::NoHeader: return "it does not begin with Golly's line 3D version=1 size=N";
    case Rle3Fault::HeaderValue:
      return at + "'" + r.found + "' is none of the header's version=1, size=N, pos=X,Y,Z and gen=G";
    case Rle3Fault::NoSizeLine:
      return r.found.empty() ? "it ends before the line x=W y=H z=D that gives the pattern's size"
                             : at + "'" + r.found + "' is not the line x=W y=H z=D that gives the pattern's size";
    case Rle3Fault::SizeValue: return at + "'" + r.found + "' is no size of a pattern";
    case Rle3Fault::TooLarge:
      return "the pattern is " + size + " cells, and the universe holds at most " + std::to_string(sim::kMaxExtent) +
             " on each axis";
    case Rle3Fault::UnknownLetter:
      return at + "'" + r.found + "' is none of b (dead), o (alive), $ (next row), / (next plane) and ! (end)";
    case Rle3Fault::BadCount: return at + "'" + r.found + "' is no count of cells, rows or planes";
    case Rle3Fault::CellOutside: return at + "the cells run beyond the pattern's size, " + size;
    case Rle3Fault::CutShort: return "it ends before the ! that closes the pattern";
    case Rle3Fault::None: break;
  }
  return "";
}

Rle3Refusal DecodeRle3(std::span<const std::uint8_t> bytes, DecodedImage& image) {
  const std::vector<Line> lines = Lines(bytes);
  if (lines.empty()) return Refused(Rle3Fault::NoHeader, 1);
  Header header;
  if (Rle3Refusal r = ReadHeader(lines[0], header); r.fault != Rle3Fault::None) return r;
  std::size_t at = 1;
  while (at < lines.size() && lines[at].text.rfind('#', 0) == 0) ++at;
  if (at == lines.size()) return Refused(Rle3Fault::NoSizeLine, lines.back().number + 1);
  std::array<int, 3> size{};
  if (Rle3Refusal r = ReadSize(lines[at], size); r.fault != Rle3Fault::None) return r;
  Rle3Refusal sized;
  sized.width = size[0];
  sized.height = size[1];
  sized.depth = size[2];
  if (*std::max_element(size.begin(), size.end()) > sim::kMaxExtent) {
    sized.fault = Rle3Fault::TooLarge;
    sized.line = lines[at].number;
    return sized;
  }

  std::vector<std::array<int, 3>> living;
  std::array<int, 3> cell{};  // x, y, z in the pattern
  std::string count;
  bool ended = false;
  for (++at; at < lines.size() && !ended; ++at) {
    const Line& line = lines[at];
    for (std::size_t i = 0; i < line.text.size() && !ended; ++i) {
      const char c = line.text[i];
      if (c == ' ' || c == '\t') continue;
      if (std::isdigit(static_cast<unsigned char>(c))) {
        count += c;
        continue;
      }
      int n = 1;
      if (!count.empty() && (c == '!' || !Number(count, n) || n == 0))
        return Refused(Rle3Fault::BadCount, line.number, count);
      count.clear();
      const auto beyond = [&] {
        Rle3Refusal r = sized;
        r.fault = Rle3Fault::CellOutside;
        r.line = line.number;
        return r;
      };
      switch (c) {
        case 'b':
        case 'o':
          if (cell[0] + n > size[0] || cell[1] >= size[1] || cell[2] >= size[2]) return beyond();
          for (int k = 0; c == 'o' && k < n; ++k) living.push_back({cell[0] + k, cell[1], cell[2]});
          cell[0] += n;
          break;
        case '$':
          if (cell[1] + n > size[1]) return beyond();
          cell = {0, cell[1] + n, cell[2]};
          break;
        case '/':
          if (cell[2] + n > size[2]) return beyond();
          cell = {0, 0, cell[2] + n};
          break;
        case '!': ended = true; break;
        default: return Refused(Rle3Fault::UnknownLetter, line.number, std::string(1, c));
      }
    }
  }
  if (!ended) return Refused(Rle3Fault::CutShort, lines.back().number);

  // The universe is the grid cut to what the program holds; the pattern goes where pos puts it
  // when it fits there.
  std::array<int, 3> extent{}, corner{};
  bool fits = true;
  for (int a = 0; a < 3; ++a) {
    extent[a] = std::max(std::min(header.size, static_cast<int>(sim::kMaxExtent)), std::max(size[a], 1));
    fits = fits && header.pos[a] + size[a] <= extent[a];
  }
  for (int a = 0; a < 3; ++a) corner[a] = fits ? header.pos[a] : (extent[a] - size[a]) / 2;
  image.extents = {static_cast<std::uint8_t>(extent[0]), static_cast<std::uint8_t>(extent[1]),
                   static_cast<std::uint8_t>(extent[2])};
  image.cells.fill(sim::Dead);
  for (const auto& [x, y, z] : living)
    image.cells[sim::SlotIndex(corner[0] + x + 1, corner[1] + y + 1, corner[2] + z + 1)] = sim::Blue;
  return {};
}

std::string EncodeRle3(const sim::Universe& universe, sim::CellState state, const Rle3Notes& notes) {
  const sim::UniverseExtents& e = universe.extents;
  std::array<int, 3> low{e.x + 1, e.y + 1, e.z + 1}, high{0, 0, 0};
  const auto holds = [&](int x, int y, int z) { return universe.current[sim::SlotIndex(x, y, z)] == state; };
  for (int x = 1; x <= e.x; ++x)
    for (int y = 1; y <= e.y; ++y)
      for (int z = 1; z <= e.z; ++z)
        if (holds(x, y, z)) {
          const std::array<int, 3> p{x, y, z};
          for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], p[a]);
            high[a] = std::max(high[a], p[a]);
          }
        }
  const bool empty = high[0] == 0;
  if (empty) low = {1, 1, 1};

  std::string text = "3D version=1 size=" + std::to_string(std::max({e.x, e.y, e.z}));
  if (!empty && low != std::array<int, 3>{1, 1, 1})
    text += " pos=" + std::to_string(low[0] - 1) + "," + std::to_string(low[1] - 1) + "," + std::to_string(low[2] - 1);
  if (notes.generation > 0) text += " gen=" + std::to_string(notes.generation);
  text += "\n";
  for (const std::string& c : notes.comments) text += "#C " + c + "\n";
  if (notes.rule.empty()) text += "#C The rules are Vexa 3D's own and have no name in Golly.\n";
  const auto side = [&](int a) { return empty ? 0 : high[a] - low[a] + 1; };
  text += "x=" + std::to_string(side(0)) + " y=" + std::to_string(side(1)) + " z=" + std::to_string(side(2));
  if (!notes.rule.empty()) text += " rule=" + notes.rule;
  text += "\n";

  // Runs as they come. The dead cells that end a row, and the row and plane ends that end the
  // pattern, are left out; the others are owed until the next living cell.
  std::string runs, line;
  int deadOwed = 0, rowsOwed = 0, planesOwed = 0;
  const auto put = [&](int n, char c) {
    const std::string item = (n > 1 ? std::to_string(n) : "") + c;
    if (line.size() + item.size() > 70) {
      runs += line + "\n";
      line.clear();
    }
    line += item;
  };
  for (int z = low[2]; !empty && z <= high[2]; ++z, ++planesOwed, rowsOwed = 0)
    for (int y = low[1]; y <= high[1]; ++y, ++rowsOwed, deadOwed = 0)
      for (int x = low[0]; x <= high[0]; ++x) {
        if (!holds(x, y, z)) {
          ++deadOwed;
          continue;
        }
        int n = 1;
        while (x + n <= high[0] && holds(x + n, y, z)) ++n;
        if (planesOwed) put(planesOwed, '/');
        if (rowsOwed) put(rowsOwed, '$');
        if (deadOwed) put(deadOwed, 'b');
        put(n, 'o');
        planesOwed = rowsOwed = deadOwed = 0;
        x += n - 1;
      }
  put(1, '!');
  return text + runs + line + "\n";
}

}  // namespace files
