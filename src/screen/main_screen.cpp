#include "screen/main_screen.h"

#include "platform/console.h"
#include "platform/graph.h"
#include "sim/model.h"
#include "ui/fast_draw.h"
#include "ui/number_text.h"
#include "ui/widgets.h"
#include "view/scene.h"

namespace screen {

std::int16_t maxX = 639;
std::int16_t maxY = 479;

namespace {

struct PaletteEntry {
  std::int16_t dacRegister, red, green, blue;
};

// Colour index i is set through the DAC register that the standard 16-colour palette register i
// points at, so the palette registers can stay at their defaults.
constexpr PaletteEntry kPalette[16] = {
    {0, 0, 0, 0},     {1, 0, 0, 30},    {2, 0, 0, 40},    {3, 0, 0, 50},
    {4, 30, 0, 0},    {5, 40, 0, 0},    {20, 50, 0, 0},   {7, 0, 30, 0},
    {56, 0, 40, 0},   {57, 0, 50, 0},   {58, 0, 0, 35},   {59, 35, 0, 0},
    {60, 0, 35, 0},   {61, 20, 20, 20}, {62, 40, 40, 40}, {63, 60, 60, 60},
};


void SectionLabel(std::int16_t y, const platform::ShortText& label) {
  const auto x = static_cast<std::int16_t>((100 - static_cast<int>(platform::TextWidth(label))) / 2);
  ui::ShadowText(x, y, label, 0, 15);
}

void PlainLabel(std::int16_t x, std::int16_t y, std::uint16_t colour, const platform::ShortText& label) {
  platform::SetColor(colour);
  ui::FastTextAt(x, y, label);
}

// A counter below -9999 has a sixth character, at x 94..101, beyond the number column and over
// the right edges of the status box and of the control panel. Before each value they are drawn
// there again, or each value would be written over the last. A digit leaves the last column of
// its cell blank, so the view area at x 101 is never written.
void ClearCounterSixthCell() {
  struct Stretch {
    std::int16_t x1, x2;
    std::uint8_t colour;
  };
  const Stretch stretches[] = {
      {94, 94, ui::SunkenPanel.fill},   // the status box's face
      {95, 96, ui::SunkenPanel.dark},   // its right edge
      {97, 98, ui::RaisedPanel.fill},   // the control panel's face
      {99, 100, ui::RaisedPanel.dark},  // its right edge
  };
  for (const Stretch& s : stretches) {
    platform::SetFillStyle(platform::SolidFill, s.colour);
    ui::FastBar(s.x1, 65, s.x2, 72);
  }
}

}  // namespace

const ui::Button kControls[kControlCount] = {
    {{14, 445, 86, 465}, "Start"_cp},      {{14, 420, 86, 440}, "Sprung"_cp},
    {{14, 395, 86, 415}, "Zeichnen"_cp},   {{14, 370, 86, 390}, "Vollbild"_cp},
    {{10, 4, 90, 26}, "DATEI"_cp},         {{100, 4, 204, 26}, "OPTIONEN"_cp},
    {{214, 4, 302, 26}, "EDITOR"_cp},      {{312, 4, 456, 26}, "KONFIGURATION"_cp},
    {{466, 4, 538, 26}, "INFO"_cp},        {{28, 322, 48, 342}, "+"_cp},
    {{52, 322, 72, 342}, "-"_cp},          {{40, 158, 60, 178}, "\x1e"_cp},
    {{40, 202, 60, 222}, "\x1f"_cp},       {{18, 180, 38, 200}, "\x11"_cp},
    {{62, 180, 82, 200}, "\x10"_cp},       {{28, 262, 48, 282}, "+"_cp},
    {{52, 262, 72, 282}, "-"_cp},          {{40, 180, 60, 200}, "S"_cp},
};

void OpenGraphicsScreen() {
  std::int16_t driver = platform::VGA;
  std::int16_t mode = platform::VGAHi;
  // An empty driver path: the driver is looked for in the current directory.
  platform::InitGraph(driver, mode, platform::ShortText{});
  const std::int16_t result = platform::GraphResult();
  if (result != platform::grOk) {
    platform::WriteLine(platform::ShortText{});
    platform::WriteLine("Error: "_cp + platform::GraphErrorMsg(result));
    platform::Halt(0);
  }
}

void SetPalette16() {
  for (const PaletteEntry& e : kPalette) platform::SetRGBPalette(e.dacRegister, e.red, e.green, e.blue);
}

void DrawMainScreen() {
  ui::DrawPanel({0, 0, maxX, 30}, ui::RaisedPanel);
  ui::DrawPanel({0, 31, 100, maxY}, ui::RaisedPanel);
  ui::DrawPanel({4, 35, 96, 124}, ui::SunkenPanel);
  ui::DrawPanel({4, 128, 96, 356}, ui::SunkenPanel);
  ui::DrawPanel({4, 360, 96, static_cast<std::int16_t>(maxY - 4)}, ui::SunkenPanel);

  for (std::size_t i = 0; i < kControlCount; ++i)
    if (i != kFullScreen) ui::DrawButton(kControls[i]);

  SectionLabel(302, "DISTANZ"_cp);
  SectionLabel(138, "POSITION"_cp);
  SectionLabel(242, "ZOOM"_cp);
  SectionLabel(45, "STATUS"_cp);

  PlainLabel(7, 65, 0, "Datum:"_cp);
  PlainLabel(7, 78, 1, "Zelle:"_cp);
  PlainLabel(7, 91, 4, "Zelle:"_cp);
  PlainLabel(7, 104, 7, "Zelle:"_cp);

  // The socket stays in its pressed look; the toggle's face sits one pixel inside it.
  const ui::Button& fullScreen = kControls[kFullScreen];
  ui::DrawButtonPressed(fullScreen.rect, platform::ShortText{});
  ui::DrawButton(ui::Inset(fullScreen.rect, 1), fullScreen.label);
}

void DrawStatusPanel() {
  const sim::CellCounts counts = sim::CountCells();
  const auto blue = static_cast<std::uint16_t>(counts.blue);
  const auto red = static_cast<std::uint16_t>(counts.red);
  const auto green = static_cast<std::uint16_t>(counts.green);

  ClearCounterSixthCell();
  view::SetCellColours(14, 14);
  ui::FastBar(51, 65, 93, 110);
  PlainLabel(54, 65, 0, ui::RightAligned(sim::generationCounter, 5));
  PlainLabel(54, 78, 1, ui::RightAligned(blue, 5));
  PlainLabel(54, 91, 4, ui::RightAligned(red, 5));
  PlainLabel(54, 104, 7, ui::RightAligned(green, 5));
}

void DrawStatusPanelUnlessFullScreen() {
  // Counted with nothing drawn, the numbers would go nowhere.
  if (!sim::runFlags.fullScreen) DrawStatusPanel();
}

}  // namespace screen
