#include "view/detail/visibility.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/fill_rule.h"
#include "view/detail/kept_shapes.h"

namespace view {

namespace {

constexpr int kWidth = platform::kScreenWidth;
constexpr int kHeight = platform::kScreenHeight;
// A row's words and two more, so that a window of two words may start at any pixel's word.
constexpr int kWords = (kWidth + 63) / 64 + 2;

using Word = std::uint64_t;
constexpr Word kAll = ~Word{0};

// Absolute screen pixels, both corners included.
struct Box {
  int x1, y1, x2, y2;
};

// Pixel x of a row is bit x % 64 of word x / 64. The pixels outside the clip rectangle count as
// covered: nothing is drawn there.
Word covered[kHeight][kWords];
// Bit w of band b: word w of the rows 8 b to 8 b + 7 is all covered.
constexpr int kBandRows = 8;
std::uint16_t fullBands[kHeight / kBandRows];
// The pixels of a large or clipped cube; clear between calls.
Word shape[kHeight][kWords];
// A cube at most this many pixels wide and high, inside the clip rectangle, is gathered one word
// a row: each face apart, from the top of its box on, bit x - x1 for column x; clear between
// calls.
constexpr int kSmall = 64;
Word smallFaces[3][kSmall];
Box clip{0, 0, kWidth - 1, kHeight - 1};
int originX = 0, originY = 0;

// Bits lo..hi of a word, 0 <= lo <= hi <= 63.
inline Word Bits(int lo, int hi) { return (kAll << lo) & (kAll >> (63 - hi)); }

// Where a large or clipped cube's pixels are gathered: pixel (x, y) is bit x % 64 of word
// x / 64 of shape[y].
struct WideTarget {
  void Pixel(int x, int y) const { shape[y][x >> 6] |= Word{1} << (x & 63); }
  // x1 <= x2.
  void Span(int y, int x1, int x2) const {
    Word* row = shape[y];
    const int w1 = x1 >> 6, w2 = x2 >> 6;
    if (w1 == w2) {
      row[w1] |= Bits(x1 & 63, x2 & 63);
      return;
    }
    row[w1] |= kAll << (x1 & 63);
    for (int w = w1 + 1; w < w2; ++w) row[w] = kAll;
    row[w2] |= kAll >> (63 - (x2 & 63));
  }
};

// Where a small cube's pixels are gathered: pixel (x, y) is bit x - x0 of rows[y - y0], for a
// cube at most 64 pixels wide from column x0 on.
struct SmallTarget {
  Word* rows;
  int x0, y0;
  void Pixel(int x, int y) const { rows[y - y0] |= Word{1} << (x - x0); }
  void Span(int y, int x1, int x2) const { rows[y - y0] |= Bits(x1 - x0, x2 - x0); }
};

namespace rule = platform::fill_rule;

// Columns cut by the clip rectangle when it is in force.
template <bool kClipped, class Target>
inline void FillRow(const Target& t, int y, int x1, int x2) {
  if (kClipped) {
    x1 = std::max(x1, clip.x1);
    x2 = std::min(x2, clip.x2);
  }
  if (x1 <= x2) t.Span(y, x1, x2);
}

// An edge from its upper end (xt, yt) to its lower end (xb, yb), and whether the outline runs
// down along it.
struct EdgeEnds {
  bool down;
  int xt, yt, xb, yb;
};
inline EdgeEnds Downwards(int x1, int y1, int x2, int y2) {
  return y2 > y1 ? EdgeEnds{true, x1, y1, x2, y2} : EdgeEnds{false, x2, y2, x1, y1};
}

// The interior of a quadrilateral on rows rowLo..rowHi: between the edge running down and the
// one running up where its outline runs down and up once, else by sorting each row's crossings.
template <bool kClipped, class Target>
void FillQuad(const Target& t, const int* x, const int* y, int rowLo, int rowHi) {
  if (rule::RunsDownAndUpOnce(y, 4)) {
    const int top = std::min({y[0], y[1], y[2], y[3]}), bottom = std::max({y[0], y[1], y[2], y[3]});
    const int rowStart = std::max(top, rowLo), rowEnd = std::min(bottom - 1, rowHi);
    if (rowStart > rowEnd) return;
    // Per row from rowStart: the ceiling and floor of the crossing running down and of the one
    // running up.
    int downCeil[kHeight], downFloor[kHeight], upCeil[kHeight], upFloor[kHeight];
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4;
      if (y[i] == y[j]) continue;
      const auto [down, xt, yt, xb, yb] = Downwards(x[i], y[i], x[j], y[j]);
      const int r0 = std::max(yt, rowStart), r1 = std::min(yb - 1, rowEnd);
      if (r0 > r1) continue;
      // Rows are counted from rowStart: a pointer moved back by rowStart would lie before the
      // tables, which the language does not allow even unused.
      int* ceilings = down ? downCeil : upCeil;
      int* floors = down ? downFloor : upFloor;
      rule::Edge e;
      rule::SetUpEdge(e, xt, yt, xb, yb, r0);
      for (int k = r0 - rowStart; k <= r1 - rowStart; ++k, rule::Step(e)) {
        floors[k] = e.q;
        ceilings[k] = e.q + (e.r > 0);
      }
    }
    for (int row = rowStart, k = 0; row <= rowEnd; ++row, ++k)
      FillRow<kClipped, Target>(t, row, std::min(downCeil[k], upCeil[k]), std::max(downFloor[k], upFloor[k]));
    return;
  }

  rule::Edge edges[4];
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    if (y[i] == y[j]) continue;
    const auto [down, xt, yt, xb, yb] = Downwards(x[i], y[i], x[j], y[j]);
    if (yb <= rowLo || yt > rowHi) continue;
    rule::SetUpEdge(edges[count++], xt, yt, xb, yb, std::max(yt, rowLo));
  }
  for (int row = rowLo; row <= rowHi; ++row) {
    long long keys[4];  // sorted
    int k = 0;
    for (int i = 0; i < count; ++i) {
      rule::Edge& e = edges[i];
      if (row < e.yNext || row >= e.yEnd) continue;
      const long long key = rule::CrossingKey(e);
      int at = k++;
      for (; at > 0 && keys[at - 1] > key; --at) keys[at] = keys[at - 1];
      keys[at] = key;
      rule::Advance(e);
    }
    for (int p = 0; p + 1 < k; p += 2) {
      FillRow<kClipped, Target>(t, row, static_cast<int>(rule::SpanStart(keys[p])),
                                static_cast<int>(rule::SpanEnd(keys[p + 1])));
    }
  }
}

// A line as Line walks it: from the end with the smaller major coordinate (x1, y1), M steps
// along the major axis, the minor coordinate reaching m, moving by `minorDir` per minor step.
struct LineWalk {
  int x1, y1, x2, y2;
  bool xMajor;
  int M, m, minorDir;
};
inline LineWalk WalkOf(int x1, int y1, int x2, int y2) {
  const int adx = std::abs(x2 - x1), ady = std::abs(y2 - y1);
  const bool xMajor = adx >= ady;
  if (xMajor ? x2 < x1 : y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  return {x1, y1, x2, y2, xMajor, xMajor ? adx : ady, xMajor ? ady : adx,
          xMajor ? (y2 >= y1 ? 1 : -1) : (x2 >= x1 ? 1 : -1)};
}

// One edge of the outline.
template <bool kClipped, class Target>
void OutlineEdge(const Target& t, int fromX, int fromY, int toX, int toY) {
  const auto [x1, y1, x2, y2, xMajor, M, m, minorDir] = WalkOf(fromX, fromY, toX, toY);
  const int a0 = xMajor ? x1 : y1, b0 = xMajor ? y1 : x1;
  int iLo = 0, iHi = M;
  int minorLo = 0, minorHi = 0;
  if (kClipped) {
    if (std::max(x1, x2) < clip.x1 || std::min(x1, x2) > clip.x2 || std::max(y1, y2) < clip.y1 ||
        std::min(y1, y2) > clip.y2)
      return;
    // Only the steps whose major coordinate lies inside the clip rectangle.
    iLo = std::max(0, (xMajor ? clip.x1 : clip.y1) - a0);
    iHi = std::min(M, (xMajor ? clip.x2 : clip.y2) - a0);
    minorLo = xMajor ? clip.y1 : clip.x1;
    minorHi = xMajor ? clip.y2 : clip.x2;
  }
  // |M|, |m| < 2^17 and iLo <= M, so these stay far inside 64 bits.
  const long long twoM = 2LL * M, twoMinor = 2LL * m;
  long long q = 0, e = M;
  if (iLo > 0) {
    const long long along = twoMinor * iLo + M;
    q = along / twoM;
    e = along % twoM;
  }
  for (int i = iLo; i <= iHi; ++i) {
    const int a = a0 + i, b = b0 + minorDir * static_cast<int>(q);
    if (!kClipped || (b >= minorLo && b <= minorHi)) {
      if (xMajor)
        t.Pixel(a, b);
      else
        t.Pixel(b, a);
    }
    e += twoMinor;
    if (e >= twoM) {
      e -= twoM;
      ++q;
    }
  }
}

using rule::kTile;

// Large cubes take the general fill.
bool FillTiled(const WideTarget&, const int*, const int*) { return false; }

// A face of a small cube within 16 x 16 pixels whose outline runs down once and up once: every
// edge's crossings with the 16 rows from its top on come from a table of floor(k dx / dy), 16 at
// a time, as FillPoly's own small faces take them. False, and nothing gathered, for any other.
#if defined(__SSE2__)
bool FillTiled(const SmallTarget& t, const int* x, const int* y) {
  int top = 0, yMin = y[0], yMax = y[0], xMin = x[0], xMax = x[0], travel = 0;
  for (int i = 0; i < 4; ++i) {
    if (y[i] < y[top]) top = i;
    yMin = std::min(yMin, y[i]);
    yMax = std::max(yMax, y[i]);
    xMin = std::min(xMin, x[i]);
    xMax = std::max(xMax, x[i]);
    travel += std::abs(y[(i + 1) % 4] - y[i]);
  }
  if (yMax - yMin >= kTile || xMax - xMin >= kTile || travel != 2 * (yMax - yMin)) return false;
  if (yMax == yMin) return true;  // one row: no interior, only the outline
  alignas(16) std::uint8_t left[kTile], end[kTile];
  rule::RowSpans<4>(x, y, 4, top, t.x0, yMin, left, end);
  Word* rows = t.rows + (yMin - t.y0);
  for (int k = 0; k < yMax - yMin; ++k)
    if (left[k] < end[k]) rows[k] |= Bits(left[k], end[k] - 1);
  return true;
}
#else
bool FillTiled(const SmallTarget&, const int*, const int*) { return false; }
#endif

// For an edge along x shorter than 16: the first step of each row of its walk.
struct RowStarts {
  std::uint8_t v[kTile][kTile][kTile + 1];  // [M][m][row]
};
constexpr RowStarts kRowStarts = [] {
  RowStarts t{};
  for (int M = 0; M < kTile; ++M)
    for (int m = 0; m <= M; ++m)
      for (int r = 0; r <= m + 1; ++r) {
        int i = 0;
        while (i <= M && rule::kMinor.v[M][m][i] < r) ++i;
        t.v[M][m][r] = static_cast<std::uint8_t>(i);
      }
  return t;
}();

// The same walk for a small cube: an edge along x as one run of pixels per row, one along y as
// one pixel per row, from the tables when it is shorter than 16 (a branch per step would be
// guessed wrong too often); longer ones step by step.
void OutlineEdge(const SmallTarget& t, int fromX, int fromY, int toX, int toY) {
  const LineWalk w = WalkOf(fromX, fromY, toX, toY);
  const int M = w.M, m = w.m, step = w.minorDir, x1 = w.x1, y1 = w.y1;
  const bool xMajor = w.xMajor;
  const int column = x1 - t.x0;
  Word* row = t.rows + (y1 - t.y0);
  if (M < kTile) {
    if (xMajor) {
      const std::uint8_t* first = kRowStarts.v[M][m];
      for (int r = 0; r <= m; ++r) row[step * r] |= Bits(column + first[r], column + first[r + 1] - 1);
    } else {
      const std::uint8_t* minor = rule::kMinor.v[M][m];
      for (int i = 0; i <= M; ++i) row[i] |= Word{1} << (column + step * minor[i]);
    }
    return;
  }
  int e = M, minor = 0;
  for (int i = 0; i <= M; ++i) {
    if (xMajor)
      row[step * minor] |= Word{1} << (column + i);
    else
      row[i] |= Word{1} << (column + step * minor);
    e += 2 * m;
    const bool carry = e >= 2 * M;
    e -= carry ? 2 * M : 0;
    minor += carry;
  }
}

// One face's corners, and the rows from its top to its bottom.
struct Face {
  int x[4], y[4];
  int top, bottom;
};
inline Face FaceOf(const int* x, const int* y, const CellCorner (&corners)[4]) {
  Face f{};
  f.top = f.bottom = y[corners[0]];
  for (int i = 0; i < 4; ++i) {
    f.x[i] = x[corners[i]];
    f.y[i] = y[corners[i]];
    f.top = std::min(f.top, f.y[i]);
    f.bottom = std::max(f.bottom, f.y[i]);
  }
  return f;
}

// A face's pixels as FillPoly draws them: the interior, then the outline.
template <bool kClipped, class Target>
void GatherFace(const Target& t, const Face& f) {
  const int rowLo = kClipped ? std::max(f.top, clip.y1) : f.top;
  const int rowHi = kClipped ? std::min(f.bottom, clip.y2) : f.bottom;
  if (rowLo <= rowHi && !FillTiled(t, f.x, f.y)) FillQuad<kClipped, Target>(t, f.x, f.y, rowLo, rowHi);
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    if constexpr (std::is_same_v<Target, SmallTarget>)
      OutlineEdge(t, f.x[i], f.y[i], f.x[j], f.y[j]);
    else
      OutlineEdge<kClipped, Target>(t, f.x[i], f.y[i], f.x[j], f.y[j]);
  }
}

// Every pixel of the box, which lies inside the clip rectangle, covered by the bands it meets:
// deep inside the picture whole bands are covered.
inline bool BandsCover(const Box& b) {
  const unsigned w1 = static_cast<unsigned>(b.x1) >> 6, w2 = static_cast<unsigned>(b.x2) >> 6;
  const unsigned words = (2u << w2) - (1u << w1);
  const unsigned first = static_cast<unsigned>(b.y1) / kBandRows, last = static_cast<unsigned>(b.y2) / kBandRows;
  // Most boxes meet at most three bands: the first, the middle and the last, without a loop
  // whose end a branch would have to guess.
  if (last - first <= 2) return (fullBands[first] & fullBands[(first + last) / 2] & fullBands[last] & words) == words;
  for (unsigned band = first; band <= last; ++band)
    if ((fullBands[band] & words) != words) return false;
  return true;
}

// The same, row by row.
bool RowsCover(const Box& b) {
  const int w1 = b.x1 >> 6;
  const int b2 = b.x2 - w1 * 64;
  if (b2 < 64) {
    const Word want = Bits(b.x1 & 63, b2);
    for (int y = b.y1; y <= b.y2; ++y)
      if ((covered[y][w1] & want) != want) return false;
    return true;
  }
  if (b2 < 128) {
    // The box lies in two words of each row.
    const Word want0 = kAll << (b.x1 & 63), want1 = kAll >> (127 - b2);
    for (int y = b.y1; y <= b.y2; ++y) {
      const Word* row = covered[y] + w1;
      if (((row[0] & want0) ^ want0) | ((row[1] & want1) ^ want1)) return false;
    }
    return true;
  }
  const int w2 = b.x2 >> 6;
  const Word first = kAll << (b.x1 & 63), last = kAll >> (63 - (b.x2 & 63));
  for (int y = b.y1; y <= b.y2; ++y) {
    const Word* row = covered[y];
    if ((row[w1] & first) != first || (row[w2] & last) != last) return false;
    for (int w = w1 + 1; w < w2; ++w)
      if (row[w] != kAll) return false;
  }
  return true;
}

// Every pixel of the box (inside the clip rectangle) covered.
inline bool BoxCovered(const Box& b) { return BandsCover(b) || RowsCover(b); }


// The bands of rows y1..y2 in words w1..w2 after those rows changed. A band is full for good
// once it is; one that is not is mostly given away by its first row.
void UpdateBands(int y1, int y2, int w1, int w2) {
  for (int band = y1 / kBandRows; band <= y2 / kBandRows; ++band) {
    const Word(*rows)[kWords] = covered + band * kBandRows;
    for (int w = w1; w <= w2; ++w) {
      if ((fullBands[band] >> w) & 1) continue;
      int k = 0;
      while (k < kBandRows && rows[k][w] == kAll) ++k;
      if (k == kBandRows) fullBands[band] = static_cast<std::uint16_t>(fullBands[band] | (1u << w));
    }
  }
}

// Row bits from column x on into the two words of the mask they fall in; true when one of
// them was not covered. The bands are the caller's to bring up to date.
bool OrRows(const Word* rows, int height, int x, int y) {
  const int w1 = x >> 6, shift = x & 63;
  Word fresh = 0;
  for (int k = 0; k < height; ++k) {
    Word* row = covered[y + k] + w1;
    const Word bits = rows[k];
    const Word low = bits << shift, high = shift == 0 ? 0 : bits >> (64 - shift);
    fresh |= (low & ~row[0]) | (high & ~row[1]);
    row[0] |= low;
    row[1] |= high;
  }
  return fresh != 0;
}

// A set of faces by FacesOfCube's numbers: bit f for face f.
using FaceSet = std::uint8_t;

// The three faces of a kept shape (KeptShape's rows) from column x and row y on into the mask,
// the last face drawn first on every row; the faces with a pixel that was not covered yet. On a
// little-endian machine the 64 pixels from the 32-pixel column group of x on are one unaligned
// word of the mask, which takes a row of a face whole.
FaceSet OrFaceRows(const std::uint32_t* rows, int height, int x, int y) {
  if constexpr (std::endian::native != std::endian::little) {
    FaceSet shows = 0;
    for (int f = 2; f >= 0; --f) {
      Word face[KeptShape::kMaxRows];
      for (int k = 0; k < height; ++k) face[k] = rows[3 * k + f];
      if (OrRows(face, height, x, y)) shows = static_cast<FaceSet>(shows | 1u << f);
    }
    return shows;
  }
  const int shift = x & 31;
  const std::size_t offset = static_cast<std::size_t>(x >> 5) * 4;
  Word fresh0 = 0, fresh1 = 0, fresh2 = 0;
  for (int k = 0; k < height; ++k, rows += 3) {
    unsigned char* at = reinterpret_cast<unsigned char*>(covered[y + k]) + offset;
    Word window;
    std::memcpy(&window, at, sizeof window);
    const Word b2 = Word{rows[2]} << shift, b1 = Word{rows[1]} << shift, b0 = Word{rows[0]} << shift;
    fresh2 |= b2 & ~window;
    window |= b2;
    fresh1 |= b1 & ~window;
    window |= b1;
    fresh0 |= b0 & ~window;
    window |= b0;
    std::memcpy(at, &window, sizeof window);
  }
  return static_cast<FaceSet>((fresh0 != 0) | (fresh1 != 0) << 1 | (fresh2 != 0) << 2);
}

// A set of faces by FacesOfCube's numbers: bit f for face f.
using FaceSet = std::uint8_t;

// The cube's box in screen pixels, and the part of it inside the clip rectangle.
struct CubeBoxes {
  Box box, cut;
  bool Empty() const { return cut.x1 > cut.x2 || cut.y1 > cut.y2; }
  // Its pixels relative to the box do not depend on where the view port puts it.
  bool Keepable() const {
    return box.x1 >= clip.x1 && box.x2 <= clip.x2 && box.y1 >= clip.y1 && box.y2 <= clip.y2 &&
           box.x2 - box.x1 < KeptShape::kColumns && box.y2 - box.y1 < KeptShape::kMaxRows;
  }
};
inline CubeBoxes BoxesOf(const CellBox& b, const Box& clipBox, int dx, int dy) {
  const Box box{b.x1 + dx, b.y1 + dy, b.x2 + dx, b.y2 + dy};
  return {box, {std::max(box.x1, clipBox.x1), std::max(box.y1, clipBox.y1), std::min(box.x2, clipBox.x2),
                std::min(box.y2, clipBox.y2)}};
}

// The faces of the cube, whose box is not all covered, that keep a pixel: each face's pixels
// gathered and put into the mask, the last face drawn first, so that a face counts only the
// pixels that neither the cubes after it nor its cube's later faces cover. A small cube's faces
// are kept for the cell.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
FaceSet GatherPixels(const CellCornerPoints& corners, FaceChoice choice, const CubeBoxes& boxes, std::uint16_t cell) {
  const Box& box = boxes.box;
  const Box& cut = boxes.cut;
  const bool inside = box.x1 >= clip.x1 && box.x2 <= clip.x2 && box.y1 >= clip.y1 && box.y2 <= clip.y2;
  const int width = box.x2 - box.x1 + 1, height = box.y2 - box.y1 + 1;
  int x[8], y[8];
  for (int c = 0; c < 8; ++c) {
    x[c] = corners.at[c].x + originX;
    y[c] = corners.at[c].y + originY;
  }
  const FaceCorners& faceCorners = kFaceCorners[choice.bottom * 2 + choice.lowY];
  FaceSet shows = 0;
  if (inside && width <= kSmall && height <= kSmall) {
    struct {
      int first, count;
    } rowsOf[3];
    Word (&rows)[3][kSmall] = smallFaces;
    for (int f = 0; f < 3; ++f) {
      const Face face = FaceOf(x, y, faceCorners.at[f]);
      rowsOf[f] = {face.top - box.y1, face.bottom - face.top + 1};
      GatherFace<false>(SmallTarget{rows[f], box.x1, box.y1}, face);
    }
    if (boxes.Keepable()) {
      // Kept as they are gathered and covered from where they are kept, a row three words.
      std::uint32_t* kept = KeepShape(cell, corners, choice, height);
      for (int k = 0; k < height; ++k) {
        for (int f = 0; f < 3; ++f) {
          kept[3 * k + f] = static_cast<std::uint32_t>(rows[f][k]);
          rows[f][k] = 0;
        }
      }
      shows = OrFaceRows(kept, height, box.x1, box.y1);
    } else {
      for (int f = 2; f >= 0; --f)
        if (OrRows(rows[f] + rowsOf[f].first, rowsOf[f].count, box.x1, box.y1 + rowsOf[f].first)) shows |= 1u << f;
      for (int f = 0; f < 3; ++f) std::fill_n(rows[f] + rowsOf[f].first, rowsOf[f].count, Word{0});
    }
    if (shows != 0) UpdateBands(box.y1, box.y2, box.x1 >> 6, (box.x1 >> 6) + 1);
    return shows;
  }

  const int w1 = cut.x1 >> 6, w2 = cut.x2 >> 6;
  for (int f = 2; f >= 0; --f) {
    const Face face = FaceOf(x, y, faceCorners.at[f]);
    if (inside)
      GatherFace<false>(WideTarget{}, face);
    else
      GatherFace<true>(WideTarget{}, face);
    Word fresh = 0;
    const int rowLo = std::max(face.top, cut.y1), rowHi = std::min(face.bottom, cut.y2);
    for (int row = rowLo; row <= rowHi; ++row) {
      for (int w = w1; w <= w2; ++w) {
        const Word s = shape[row][w];
        fresh |= s & ~covered[row][w];
        covered[row][w] |= s;
        shape[row][w] = 0;
      }
    }
    if (fresh != 0) shows |= 1u << f;
  }
  if (shows != 0) UpdateBands(cut.y1, cut.y2, w1, w2);
  return shows;
}

// The faces of the cube, whose box is not all covered, that keep a pixel, as GatherPixels finds
// them: from the faces kept for the cell when there are, else gathered. `shown` := the corners
// when there is one.
// Out of line: the loop over the cubes, most of which go no further than their box, keeps its
// registers.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
FaceSet CoverPixels(const CellCornerPoints& corners, FaceChoice choice, const CubeBoxes& boxes, std::uint16_t cell,
                    CellCornerPoints& shown) {
  const KeptShape* kept = boxes.Keepable() ? FindKeptShape(cell, choice) : nullptr;
  if (kept == nullptr) {
    const FaceSet shows = GatherPixels(corners, choice, boxes, cell);
    if (shows != 0) shown = corners;
    return shows;
  }
  const int x = boxes.box.x1, y = boxes.box.y1;
  const FaceSet shows = OrFaceRows(kept->rows, kept->height, x, y);
  if (shows == 0) return 0;
  UpdateBands(y, y + kept->height - 1, x >> 6, (x + KeptShape::kColumns - 1) >> 6);
  // The same corners, read from where the reading goes on.
  shown = kept->corners;
  return shows;
}

}  // namespace

void ClearCoverage(const platform::ViewPortType& viewPort) {
  originX = viewPort.x1;
  originY = viewPort.y1;
  clip = viewPort.clip ? Box{viewPort.x1, viewPort.y1, viewPort.x2, viewPort.y2} : Box{0, 0, kWidth - 1, kHeight - 1};
  clip.x1 = std::max(clip.x1, 0);
  clip.y1 = std::max(clip.y1, 0);
  clip.x2 = std::min(clip.x2, kWidth - 1);
  clip.y2 = std::min(clip.y2, kHeight - 1);
  for (int y = 0; y < kHeight; ++y) {
    for (int w = 0; w < kWords; ++w) {
      const int x1 = std::max(w * 64, clip.x1), x2 = std::min(w * 64 + 63, clip.x2);
      const bool inRows = y >= clip.y1 && y <= clip.y2;
      covered[y][w] = inRows && x1 <= x2 ? ~Bits(x1 - w * 64, x2 - w * 64) : kAll;
    }
  }
  std::fill(std::begin(fullBands), std::end(fullBands), std::uint16_t{0});
  UpdateBands(0, kHeight - 1, 0, kWords - 1);
}

std::uint8_t CoverCube(const CellCornerPoints& corners, FaceChoice faces, const CellBox& box, std::uint16_t cell) {
  // Every pixel of the faces lies in their corners' box.
  const CubeBoxes boxes = BoxesOf(box, clip, originX, originY);
  if (boxes.Empty() || BoxCovered(boxes.cut)) return 0;
  CellCornerPoints shown;
  return CoverPixels(corners, faces, boxes, cell, shown);
}

std::size_t FindVisibleCubes(CubeInOrder* cubes, std::size_t count, const platform::ViewPortType& viewPort,
                             const KeptCells& cells, CellCornerPoints* shown) {
  ClearCoverage(viewPort);
  // Copies: the stores into the cubes could otherwise be taken to change them.
  const Box clipBox = clip;
  const int dx = originX, dy = originY;
  std::size_t visible = 0;
  for (std::size_t n = count; n-- > 0;) {
    CubeInOrder& c = cubes[n];
    c.shows = 0;
    if (!c.painted) continue;
    const CellBox& cell = c.faces.bottom || c.faces.lowY ? cells.boxesWithH[c.cell] : cells.boxes[c.cell];
    const Box box{cell.x1 + dx, cell.y1 + dy, cell.x2 + dx, cell.y2 + dy};
    const Box cut{std::max(box.x1, clipBox.x1), std::max(box.y1, clipBox.y1), std::min(box.x2, clipBox.x2),
                  std::min(box.y2, clipBox.y2)};
    if (cut.x1 > cut.x2 || cut.y1 > cut.y2 || BandsCover(cut) || RowsCover(cut)) continue;
    c.shows = CoverPixels(cells.corners[c.cell], c.faces, {box, cut}, c.cell, shown[visible]);
    visible += c.shows != 0;
  }
  return visible;
}

bool Covered(int absoluteX, int absoluteY) {
  if (absoluteX < clip.x1 || absoluteX > clip.x2 || absoluteY < clip.y1 || absoluteY > clip.y2) return false;
  return (covered[absoluteY][absoluteX >> 6] >> (absoluteX & 63)) & 1;
}

}  // namespace view
