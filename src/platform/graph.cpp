// The graphics library's screen, state and the operations that only set state or fill
// rectangles. Lines, polygons, ellipses, text and images have files of their own.
#include "platform/graph.h"

#include <algorithm>
#include <cstring>

#include "platform/backend.h"
#include "platform/detail/graph_internal.h"
#include "platform/present.h"

namespace platform {

namespace graph_detail {

// Keeps one drawing state and one frame of a byte per pixel, which the setters and drawing calls
// here share. InitGraph opens the screen and puts both into their starting condition; the setters
// then change the state, and Bar reads it to fill clipped spans. A rejected setting leaves the old
// one in force and stores an error code that waits for GraphResult. Whatever alters the frame also
// raises a change count, so a reader can tell by comparing two counts whether the picture may have
// changed.
GraphState state;
// Rows lie one after another from the top, so pixel (x, y) is at y * kScreenWidth + x.
std::uint8_t frame[kScreenWidth * kScreenHeight];
std::uint64_t changeCount = 0;

namespace {

// Row bit patterns of the fill styles, bit 7 leftmost; a set bit takes the fill colour and a
// clear bit the background colour 0.
constexpr std::uint8_t kFillPatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EmptyFill
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SolidFill
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LineFill
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LtSlashFill
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // SlashFill
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // BkSlashFill
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // LtBkSlashFill
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HatchFill
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHatchFill
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // InterleaveFill
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WideDotFill
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CloseDotFill
};

// The bits drawn by the predefined line styles, bit 15 first.
constexpr std::uint16_t kLinePatterns[4] = {
    0xFFFF,  // SolidLn
    0xCCCC,  // DottedLn
    0xFF18,  // CenterLn: long dash, short dash
    0xF8F8,  // DashedLn
};

}  // namespace

// Leaves the open flag, the stored result, the palette and the pixels alone; InitGraph handles
// those itself. The line pattern is set directly here, so it has to agree with the line style.
void ResetDrawingState() {
  state.viewPort = {0, 0, kScreenWidth - 1, kScreenHeight - 1, true};
  state.cpX = 0;
  state.cpY = 0;
  state.colour = 15;
  state.fillPattern = SolidFill;
  state.fillColour = 15;
  state.lineStyle = SolidLn;
  state.linePattern = 0xFFFF;
  state.lineThickness = NormWidth;
}

const std::uint8_t* FillPatternRows(std::uint16_t pattern) {
  return kFillPatterns[pattern < 12 ? pattern : SolidFill];
}

// Neither clips nor counts a change: the caller passes columns and a row that lie on the screen,
// both ends included.
void FillPatternSpan(int y, int x1, int x2) {
  std::uint8_t* row = frame + y * kScreenWidth;
  // The pattern is anchored to the screen, not to the shape, so fills that touch continue each
  // other's pattern.
  const std::uint8_t bits = FillPatternRows(state.fillPattern)[y & 7];
  const std::uint8_t colour = state.fillColour;
  // Column 0 takes bit 7 and column 7 bit 0: the row 0x01 colours columns 7, 15 and so on. The
  // other pixels are overwritten with 0, not left as they were.
  for (int x = x1; x <= x2; ++x) row[x] = ((bits >> (7 - (x & 7))) & 1) ? colour : 0;
}

}  // namespace graph_detail

using namespace graph_detail;

void InitGraph(std::int16_t& driver, std::int16_t& mode, const ShortText& /*driverPath*/) {
  // Only the VGA's 640 x 480 16-colour mode exists here; the driver is built in, so the
  // path where a driver file would be looked for does not matter.
  if (driver != Detect && driver != VGA) {
    state.result = grInvalidDriver;
    driver = grInvalidDriver;
    return;
  }
  // The mode is checked only for an explicitly requested VGA; with Detect, whatever it holds is
  // replaced below.
  if (driver == VGA && mode != VGAHi) {
    state.result = grInvalidMode;
    driver = grInvalidMode;
    return;
  }
  // On a screen already open the backend is not asked again, but the state, palette and picture
  // are still reset.
  if (!state.open && !backend::OpenScreen()) {
    state.result = grNotDetected;
    driver = grNotDetected;
    return;
  }
  driver = VGA;
  mode = VGAHi;
  state.open = true;
  state.result = grOk;
  ResetDrawingState();
  ResetPalette();
  std::memset(frame, 0, sizeof frame);
  MarkScreenChanged();
}

// Reading the result clears it, so a second call in a row gives grOk; a caller that needs the code
// twice must keep it.
std::int16_t GraphResult() {
  std::int16_t r = state.result;
  state.result = grOk;
  return r;
}

ShortText GraphErrorMsg(std::int16_t errorCode) {
  switch (errorCode) {
    case grOk: return ShortText::FromAscii("No error");
    case grNoInitGraph: return ShortText::FromAscii("Graphics not initialized (use InitGraph)");
    case grNotDetected: return ShortText::FromAscii("Graphics hardware not detected");
    case grFileNotFound: return ShortText::FromAscii("Device driver file not found");
    case grInvalidDriver: return ShortText::FromAscii("Invalid device driver file");
    case grNoLoadMem: return ShortText::FromAscii("Not enough memory to load driver");
    case grInvalidMode: return ShortText::FromAscii("Invalid graphics mode for selected driver");
    case grError: return ShortText::FromAscii("Graphics error");
    default: break;
  }
  ShortText t = ShortText::FromAscii("Graphics error #");
  int v = errorCode;
  if (v < 0) {
    // The code was widened to int first, so even -32768 can be negated.
    t.Append('-');
    v = -v;
  }
  char digits[8];
  int n = 0;
  // Digits come out lowest first and are appended backwards: 42 is stored as 2, 4 and shown as 42.
  // Sixteen bits need at most five digits.
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
  while (n > 0) t.Append(static_cast<std::uint8_t>(digits[--n]));
  return t;
}

// A repeated call does nothing. The drawing state and the pixels stay until the next InitGraph.
void CloseGraph() {
  if (!state.open) return;
  backend::CloseScreen();
  state.open = false;
}

bool GraphicsOpen() { return state.open; }

std::int16_t GetMaxX() { return kScreenWidth - 1; }
std::int16_t GetMaxY() { return kScreenHeight - 1; }

void SetViewPort(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, bool clip) {
  // Corners are inclusive, so a view port of a single pixel passes. ClearViewPort relies on this
  // test: it writes its rows without clipping.
  if (x1 < 0 || y1 < 0 || x2 > GetMaxX() || y2 > GetMaxY() || x1 > x2 || y1 > y2) {
    state.result = grError;
    return;
  }
  state.viewPort = {x1, y1, x2, y2, clip};
  state.cpX = 0;
  state.cpY = 0;
}

void GetViewSettings(ViewPortType& viewPort) { viewPort = state.viewPort; }

void ClearViewPort() {
  const ViewPortType& vp = state.viewPort;
  for (int y = vp.y1; y <= vp.y2; ++y)
    std::memset(frame + y * kScreenWidth + vp.x1, 0, static_cast<std::size_t>(vp.x2 - vp.x1 + 1));
  state.cpX = 0;
  state.cpY = 0;
  MarkScreenChanged();
}

void MoveTo(std::int16_t x, std::int16_t y) {
  state.cpX = x;
  state.cpY = y;
}

std::int16_t GetX() { return state.cpX; }
std::int16_t GetY() { return state.cpY; }

// Only the low four bits count, so 17 selects colour 1.
void SetColor(std::uint16_t colour) { state.colour = static_cast<std::uint8_t>(colour & 0x0F); }
std::uint16_t GetColor() { return state.colour; }

void SetFillStyle(std::uint16_t pattern, std::uint16_t colour) {
  if (pattern > CloseDotFill) {
    state.result = grError;
    return;
  }
  state.fillPattern = pattern;
  state.fillColour = static_cast<std::uint8_t>(colour & 0x0F);
}

void GetFillSettings(FillSettingsType& settings) {
  settings.pattern = state.fillPattern;
  settings.colour = state.fillColour;
}

void SetLineStyle(std::uint16_t style, std::uint16_t pattern, std::uint16_t thickness) {
  if (style > UserBitLn || thickness < NormWidth || thickness > ThickWidth) {
    state.result = grError;
    return;
  }
  state.lineStyle = style;
  // The pattern argument matters for UserBitLn alone, and the table has no entry for that style,
  // so it must not be looked up there.
  state.linePattern = style == UserBitLn ? pattern : kLinePatterns[style];
  state.lineThickness = thickness;
}

void GetLineSettings(LineSettingsType& settings) {
  settings.lineStyle = state.lineStyle;
  settings.pattern = state.linePattern;
  settings.thickness = state.lineThickness;
}

void Bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  MarkScreenChanged();
  const ClipRect c = CurrentClip();
  // Corners may come in either order and are relative to the view port: with its left edge at 100,
  // columns 50 and 10 become 110 to 150. The sums are int, so they cannot wrap at 16 bits before
  // clipping.
  int ax1 = state.viewPort.x1 + std::min(x1, x2);
  int ax2 = state.viewPort.x1 + std::max(x1, x2);
  int ay1 = state.viewPort.y1 + std::min(y1, y2);
  int ay2 = state.viewPort.y1 + std::max(y1, y2);
  ax1 = std::max(ax1, c.x1);
  ax2 = std::min(ax2, c.x2);
  ay1 = std::max(ay1, c.y1);
  ay2 = std::min(ay2, c.y2);
  // An empty range of rows needs no such test, as the loop then never runs.
  if (ax1 > ax2) return;
  for (int y = ay1; y <= ay2; ++y) FillSpan(y, ax1, ax2);
}

// Writes through this pointer are not counted, so whoever makes them has to call
// MarkScreenChanged.
std::uint8_t* ScreenPixels() { return frame; }

// Coordinates are the screen's own, with no view port offset; outside the screen the answer is 0,
// the same as a background pixel.
std::uint8_t GetPixelAbs(int x, int y) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
  return frame[y * kScreenWidth + x];
}

void PutPixelAbs(int x, int y, std::uint8_t colour) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  frame[y * kScreenWidth + x] = colour & 0x0F;
  MarkScreenChanged();
}

std::uint64_t ScreenChangeCount() { return changeCount; }
void MarkScreenChanged() { ++changeCount; }

}  // namespace platform
