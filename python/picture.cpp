// Universe.picture and PALETTE: the program's own picture of a universe, the main screen as the
// batch runner's frames show it after a generation, drawn by the program's code on the screen
// that has no window; and the colours of its 16 palette indices.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstring>
#include <string>

#include "bindings.h"
#include "files/named_images.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "screen/main_screen.h"
#include "screen/start_up.h"
#include "screen/view_area.h"
#include "sim/model.h"
#include "universe.h"
#include "picture.h"
#include "view/view_settings.h"

namespace py = pybind11;

namespace vexa_python {

namespace {

py::object viewClass;

// The ranges the main screen's view buttons and the cell spacing dialog keep each number in.
struct Range {
  const char* name;
  int least, most;
};
constexpr Range kDistance{"distance", view::kDistanceRange.least, view::kDistanceRange.most},
    kTurn{"turn", view::kTurnRange.least, view::kTurnRange.most},
    kTilt{"tilt", view::kTiltRange.least, view::kTiltRange.most},
    kZoom{"zoom", view::kZoomRange.least, view::kZoomRange.most},
    kSpacing{"spacing", view::kSpacingRange.least, view::kSpacingRange.most};

int InRange(const py::object& view, const Range& range) {
  const int value = view.attr(range.name).cast<int>();
  if (value < range.least || value > range.most)
    throw py::value_error(std::string("the view's ") + range.name + " is " + std::to_string(range.least) + " to " +
                          std::to_string(range.most) + ", not " + std::to_string(value));
  return value;
}

view::ViewSettings SettingsOf(const py::object& view) {
  view::ViewSettings s = view::kInitialViewSettings;
  if (view.is_none()) return s;
  s.distance = static_cast<std::uint16_t>(InRange(view, kDistance));
  s.turnAngle = static_cast<std::int16_t>(InRange(view, kTurn));
  s.tiltAngle = static_cast<std::int16_t>(InRange(view, kTilt));
  s.zoom = static_cast<std::int16_t>(InRange(view, kZoom));
  s.cellSpacing = static_cast<std::int8_t>(InRange(view, kSpacing));
  return s;
}

// Runs `draw` on a freshly started main screen; the program's records are borrowed for it, under
// the GIL, and nothing of them is read afterwards.
template <class Draw>
void OnMainScreen(Draw draw) {
  platform::headless::Reset();
  const int code = platform::RunGuarded([&] {
    screen::StartUp();
    draw();
  });
  if (code != 0) throw std::runtime_error("the picture ended the program with exit code " + std::to_string(code));
}

py::array_t<std::uint8_t> Picture(const UniverseObject& u, const py::object& view, bool grid) {
  CheckIdle(u);
  CheckCells(u);
  const view::ViewSettings settings = SettingsOf(view);
  py::array_t<std::uint8_t> pixels({py::ssize_t{platform::kScreenHeight}, py::ssize_t{platform::kScreenWidth}});
  OnMainScreen([&] {
    sim::universe = u.world.universe;
    sim::generationCounter = u.world.generationCounter;
    sim::displayOptions.gridShown = grid ? 1 : 0;
    sim::displayOptions.infiniteUniverse = u.world.wrapped ? 0 : 1;
    view::viewSettings = settings;
    view::ComputeViewTransform();
    screen::DrawStatusPanel();
    screen::DrawUniverseInView();
    std::memcpy(pixels.mutable_data(), platform::ScreenPixels(),
                std::size_t{platform::kScreenWidth} * platform::kScreenHeight);
  });
  return pixels;
}

py::array_t<std::uint8_t> PaletteArray() {
  const files::Palette& colours = ProgramPalette();
  py::array_t<std::uint8_t> palette({py::ssize_t{16}, py::ssize_t{3}});
  for (int i = 0; i < 16; ++i) {
    palette.mutable_at(i, 0) = colours[i].r;
    palette.mutable_at(i, 1) = colours[i].g;
    palette.mutable_at(i, 2) = colours[i].b;
  }
  palette.attr("setflags")(py::arg("write") = false);
  return palette;
}

}  // namespace

const files::Palette& ProgramPalette() {
  static const files::Palette palette = [] {
    files::Palette p{};
    OnMainScreen([&] { p = files::PresentedPalette(); });
    return p;
  }();
  return palette;
}

void BindPicture(py::module_& m) {
  const py::object initial = py::make_tuple(view::kInitialViewSettings.distance, view::kInitialViewSettings.turnAngle,
                                            view::kInitialViewSettings.tiltAngle, view::kInitialViewSettings.zoom,
                                            view::kInitialViewSettings.cellSpacing);
  viewClass = py::module_::import("collections").attr("namedtuple")(
      "View", py::make_tuple("distance", "turn", "tilt", "zoom", "spacing"), py::arg("defaults") = initial);
  viewClass.attr("__module__") = "vexa3d";
  viewClass.attr("__doc__") =
      "The numbers that choose the 3D picture, as the main screen's buttons set them: distance of the eye "
      "600..1500, turn -50..40 and tilt -60..60 degrees, zoom 50..300, and the cell spacing 0..6. "
      "View() is the program's view at start-up (600, -30, 20, 140, 1).";
  m.attr("View") = viewClass;
  m.attr("PALETTE") = PaletteArray();

  py::class_<UniverseObject>(py::reinterpret_borrow<py::object>(m.attr("Universe")))
      .def("picture", &Picture, py::arg("view") = py::none(), py::arg("grid") = true,
           "The program's main screen showing the universe as a (480, 640) uint8 array of palette indices "
           "0..15, as vexa3d-run --frames draws it: the status panel with the generation and the counts, "
           "the cells as shaded cubes in `view` (a vexa3d.View; None: the view at start-up), over the 3D "
           "grid when `grid` is set. vexa3d.PALETTE[picture] gives its RGB colours.");
}

}  // namespace vexa_python
