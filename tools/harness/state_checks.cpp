/*
 * Reads the pointer range and the view port into rectangles, and compares rectangles and view
 * settings as gtest results. A failure message gives the actual value first, then the expected
 * one.
 */
#include "harness/state_checks.h"

#include <string>

#include "platform/graph.h"
#include "platform/mouse_driver.h"

namespace harness {

namespace {

// Built piece by piece: GCC 12 warns wrongly about a sum of strings that starts with a literal.
std::string Text(ui::Rect r) {
  // The whole 640 x 480 screen reads "(0, 0)-(639, 479)".
  std::string t = "(";
  t += std::to_string(r.x1);
  t += ", ";
  t += std::to_string(r.y1);
  t += ")-(";
  t += std::to_string(r.x2);
  t += ", ";
  t += std::to_string(r.y2);
  t += ')';
  return t;
}

}  // namespace

ui::Rect PointerRange() {
  ui::Rect r{};
  platform::MouseRange(r.x1, r.y1, r.x2, r.y2);
  return r;
}

ui::Rect ViewPort() {
  platform::ViewPortType vp{};
  platform::GetViewSettings(vp);
  return {vp.x1, vp.y1, vp.x2, vp.y2};
}

::testing::AssertionResult SameRect(ui::Rect expected, ui::Rect actual) {
  if (expected.x1 == actual.x1 && expected.y1 == actual.y1 && expected.x2 == actual.x2 && expected.y2 == actual.y2)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Text(actual) << " instead of " << Text(expected);
}

::testing::AssertionResult SameViewSettings(const view::ViewSettings& expected, const view::ViewSettings& actual) {
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  bool same = true;
  // Only the first difference replaces the success with a failure; the later ones append to it,
  // since a new failure would wipe the text gathered so far.
  auto field = [&](const char* name, int want, int got) {
    if (want == got) return;
    if (same) result = ::testing::AssertionFailure();
    same = false;
    result << name << " " << got << " instead of " << want << "; ";
  };
  // The fields are listed by hand, so one added to the settings goes unchecked until it has a line
  // here.
  field("distance", expected.distance, actual.distance);
  field("turnAngle", expected.turnAngle, actual.turnAngle);
  field("tiltAngle", expected.tiltAngle, actual.tiltAngle);
  field("zoom", expected.zoom, actual.zoom);
  field("cellSpacing", expected.cellSpacing, actual.cellSpacing);
  field("centreX", expected.centreX, actual.centreX);
  field("centreY", expected.centreY, actual.centreY);
  return result;
}

}  // namespace harness
