/*
 * Decides whether a cube would still show by rasterising its faces into a bitmap and comparing
 * that with the pixels covered so far. ClearCoverage starts a picture by setting the origin, the
 * clip rectangle and an empty mask. CoverFaces then marks interiors and outlines in `shape`,
 * merges them into `covered` and reports whether a bit was new. The answer depends on call order:
 * a cube is hidden by those added before it, so the nearer ones have to come first.
 */
#include "view/coverage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace view {

namespace {

constexpr int kWidth = platform::kScreenWidth;
constexpr int kHeight = platform::kScreenHeight;
constexpr int kWords = (kWidth + 63) / 64;

using Word = std::uint64_t;
constexpr Word kAll = ~Word{0};

// Absolute screen pixels, both corners included.
struct Box {
  int x1, y1, x2, y2;
};

// Pixel x of a row is bit x % 64 of word x / 64.
Word covered[kHeight][kWords];
// The faces being added; clear between calls.
Word shape[kHeight][kWords];
Box clip{0, 0, kWidth - 1, kHeight - 1};
int originX = 0, originY = 0;

// Bits lo..hi of a word, 0 <= lo <= hi <= 63.
inline Word Bits(int lo, int hi) { return (kAll << lo) & (kAll >> (63 - hi)); }

// x1 <= x2, both inside the clip rectangle.
void MarkSpan(int y, int x1, int x2) {
  Word* row = shape[y];
  const int w1 = x1 >> 6, w2 = x2 >> 6;
  if (w1 == w2) {
    row[w1] |= Bits(x1 & 63, x2 & 63);
    return;
  }
  // From 60 to 130 this sets bits 60 to 63 of word 0, the whole of word 1 and bits 0 to 2 of word
  // 2.
  row[w1] |= kAll << (x1 & 63);
  for (int w = w1 + 1; w < w2; ++w) row[w] = kAll;
  row[w2] |= kAll >> (63 - (x2 & 63));
}

// Clips by itself, since a line's minor coordinate can leave the clip rectangle while its major
// one is inside.
inline void MarkPixel(int x, int y) {
  if (x < clip.x1 || x > clip.x2 || y < clip.y1 || y > clip.y2) return;
  shape[y][x >> 6] |= Word{1} << (x & 63);
}

// Rounds down for b > 0, where plain division rounds toward zero: -7 / 2 gives -4, not -3.
// Crossings left of the screen need this to keep their remainder in 0 <= r < dy.
inline long long FloorDiv(long long a, long long b) {
  const long long d = a / b;
  return (a % b < 0) ? d - 1 : d;
}

// An edge's crossing with the rows it counts on, x = q + r / dy with 0 <= r < dy.
struct Crossing {
  int first, end;  // the rows from `first` up to, not including, `end`
  long long q, r, stepQ, stepR, dy;
};

// The polygon's interior on rows rowLo..rowHi (inside the clip rectangle).
void MarkInterior(const int* x, const int* y, int n, int rowLo, int rowHi) {
  Crossing edges[CubeFaces::kPoints];
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const int j = i + 1 < n ? i + 1 : 0;
    // A level edge crosses no row; its pixels come from MarkLine.
    if (y[i] == y[j]) continue;
    const bool down = y[j] > y[i];
    const int xt = down ? x[i] : x[j], yt = down ? y[i] : y[j];
    const int xb = down ? x[j] : x[i], yb = down ? y[j] : y[i];
    // The lower end is excluded, so an edge ending on rowLo counts on no row here, and a corner
    // shared by two edges running on downward is counted once.
    if (yb <= rowLo || yt > rowHi) continue;
    Crossing& e = edges[count++];
    e.first = std::max(yt, rowLo);
    e.end = yb;
    e.dy = yb - yt;
    const long long dx = xb - xt;
    // The slope is split the same way as the crossing: dx = -3 over dy = 2 becomes -2 + 1/2 per
    // row.
    e.stepQ = FloorDiv(dx, e.dy);
    e.stepR = dx - e.stepQ * e.dy;
    // Jumps straight to the first row inside the clip rectangle instead of stepping down from the
    // edge's top.
    const long long along = static_cast<long long>(e.first - yt) * dx;
    const long long q = FloorDiv(along, e.dy);
    e.q = xt + q;
    e.r = along - q * e.dy;
  }
  for (int row = rowLo; row <= rowHi; ++row) {
    long long keys[CubeFaces::kPoints];  // 2q + 1 for a crossing strictly between q and q + 1
    int k = 0;
    for (int i = 0; i < count; ++i) {
      Crossing& e = edges[i];
      if (row < e.first || row >= e.end) continue;
      const long long key = 2 * e.q + (e.r > 0 ? 1 : 0);
      // Insertion sort by position, because the even-odd rule fills between the first and second
      // crossing, the third and fourth, and so on.
      int at = k++;
      for (; at > 0 && keys[at - 1] > key; --at) keys[at] = keys[at - 1];
      keys[at] = key;
      // Exact integer stepping to the next row; stepR < dy, so one carry is enough.
      e.q += e.stepQ;
      e.r += e.stepR;
      if (e.r >= e.dy) {
        e.r -= e.dy;
        ++e.q;
      }
    }
    for (int p = 0; p + 1 < k; p += 2) {
      // A crossing between 4 and 5 has key 9: as a left end it gives pixel 5, as a right end pixel
      // 4. Two crossings within that gap thus give an empty span, and only the outline marks
      // pixels there.
      const long long left = (keys[p] >> 1) + (keys[p] & 1);
      const long long right = keys[p + 1] >> 1;
      const int x1 = static_cast<int>(std::max<long long>(left, clip.x1));
      const int x2 = static_cast<int>(std::min<long long>(right, clip.x2));
      if (x1 <= x2) MarkSpan(row, x1, x2);
    }
  }
}

void MarkLine(int x1, int y1, int x2, int y2) {
  const int adx = std::abs(x2 - x1), ady = std::abs(y2 - y1);
  const bool xMajor = adx >= ady;
  // Walking from the smaller major coordinate makes an edge give the same pixels whichever end
  // comes first.
  if (xMajor ? x2 < x1 : y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  if (std::max(x1, x2) < clip.x1 || std::min(x1, x2) > clip.x2 || std::max(y1, y2) < clip.y1 ||
      std::min(y1, y2) > clip.y2)
    return;
  const int M = xMajor ? adx : ady, m = xMajor ? ady : adx;
  const int minorDir = xMajor ? (y2 >= y1 ? 1 : -1) : (x2 >= x1 ? 1 : -1);
  const int a0 = xMajor ? x1 : y1, b0 = xMajor ? y1 : x1;
  // Only the steps whose major coordinate lies inside the clip rectangle.
  const int iLo = std::max(0, (xMajor ? clip.x1 : clip.y1) - a0);
  const int iHi = std::min(M, (xMajor ? clip.x2 : clip.y2) - a0);
  const long long twoM = 2LL * M, twoMinor = 2LL * m;
  long long q = 0, e = M;
  // Enters the walk at step iLo as if all earlier steps had been taken. With M = 4 and m = 2 the
  // minor offsets are 0, 1, 1, 2, 2. A single point has M = 0 and must skip the division.
  if (M > 0) {
    const long long along = twoMinor * iLo + M;
    q = along / twoM;
    e = along % twoM;
  }
  for (int i = iLo; i <= iHi; ++i) {
    const int a = a0 + i, b = b0 + minorDir * static_cast<int>(q);
    if (xMajor)
      MarkPixel(a, b);
    else
      MarkPixel(b, a);
    e += twoMinor;
    if (e >= twoM) {
      e -= twoM;
      ++q;
    }
  }
}

// Every pixel of the box (inside the clip rectangle) covered.
bool BoxCovered(const Box& b) {
  const int w1 = b.x1 >> 6, w2 = b.x2 >> 6;
  for (int y = b.y1; y <= b.y2; ++y) {
    const Word* row = covered[y];
    if (w1 == w2) {
      const Word want = Bits(b.x1 & 63, b.x2 & 63);
      if ((row[w1] & want) != want) return false;
      continue;
    }
    // The end words are tested under a mask, the words between them must be full.
    const Word first = kAll << (b.x1 & 63), last = kAll >> (63 - (b.x2 & 63));
    if ((row[w1] & first) != first || (row[w2] & last) != last) return false;
    for (int w = w1 + 1; w < w2; ++w)
      if (row[w] != kAll) return false;
  }
  return true;
}

}  // namespace

void ClearCoverage(const platform::ViewPortType& viewPort) {
  originX = viewPort.x1;
  originY = viewPort.y1;
  clip = viewPort.clip ? Box{viewPort.x1, viewPort.y1, viewPort.x2, viewPort.y2} : Box{0, 0, kWidth - 1, kHeight - 1};
  // Cut to the screen, as the coordinates index the bitmaps unchecked. A view port wholly off the
  // screen leaves an empty rectangle, for which CoverFaces returns false.
  clip.x1 = std::max(clip.x1, 0);
  clip.y1 = std::max(clip.y1, 0);
  clip.x2 = std::min(clip.x2, kWidth - 1);
  clip.y2 = std::min(clip.y2, kHeight - 1);
  for (auto& row : covered)
    for (Word& w : row) w = 0;
}

bool CoverFaces(const CubeFaces& faces) {
  constexpr int kCorners = CubeFaces::kPoints - 1;  // the last point closes the outline
  int x[CubeFaces::kCount][kCorners], y[CubeFaces::kCount][kCorners];
  Box face[CubeFaces::kCount];
  Box all{kWidth, kHeight, -1, -1};
  for (int f = 0; f < CubeFaces::kCount; ++f) {
    Box& b = face[f];
    // Starts inside out, so the first corner sets all four sides.
    b = {1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (int i = 0; i < kCorners; ++i) {
      x[f][i] = faces.face[f][i].x + originX;
      y[f][i] = faces.face[f][i].y + originY;
      b = {std::min(b.x1, x[f][i]), std::min(b.y1, y[f][i]), std::max(b.x2, x[f][i]), std::max(b.y2, y[f][i])};
    }
    all = {std::min(all.x1, b.x1), std::min(all.y1, b.y1), std::max(all.x2, b.x2), std::max(all.y2, b.y2)};
  }
  // From here on `all` bounds every pixel that can be marked, which the early exits and the final
  // merge rely on.
  all = {std::max(all.x1, clip.x1), std::max(all.y1, clip.y1), std::min(all.x2, clip.x2), std::min(all.y2, clip.y2)};
  if (all.x1 > all.x2 || all.y1 > all.y2) return false;
  // The faces lie inside their corners' box.
  if (BoxCovered(all)) return false;

  for (int f = 0; f < CubeFaces::kCount; ++f) {
    const Box& b = face[f];
    // Skipping such a face also keeps the row range passed to MarkInterior from being empty.
    if (b.x2 < clip.x1 || b.x1 > clip.x2 || b.y2 < clip.y1 || b.y1 > clip.y2) continue;
    MarkInterior(x[f], y[f], kCorners, std::max(b.y1, clip.y1), std::min(b.y2, clip.y2));
    for (int i = 0; i < kCorners; ++i) {
      const int j = i + 1 < kCorners ? i + 1 : 0;
      MarkLine(x[f][i], y[f][i], x[f][j], y[f][j]);
    }
  }

  Word fresh = 0;
  const int w1 = all.x1 >> 6, w2 = all.x2 >> 6;
  for (int row = all.y1; row <= all.y2; ++row) {
    for (int w = w1; w <= w2; ++w) {
      const Word s = shape[row][w];
      // New bits have to be taken before the merge below sets them in `covered`.
      fresh |= s & ~covered[row][w];
      covered[row][w] |= s;
      // Leaves `shape` clear for the next call; a leftover bit would count as part of another
      // cube.
      shape[row][w] = 0;
    }
  }
  return fresh != 0;
}

bool Covered(int absoluteX, int absoluteY) {
  // Pixels off the screen have no bit and count as not covered.
  if (absoluteX < 0 || absoluteX >= kWidth || absoluteY < 0 || absoluteY >= kHeight) return false;
  return (covered[absoluteY][absoluteX >> 6] >> (absoluteX & 63)) & 1;
}

}  // namespace view
