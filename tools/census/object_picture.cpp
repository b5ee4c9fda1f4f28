#include "object_picture.h"

#include "census/objects.h"
#include "census/pattern.h"
#include "icon/icon_picture.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/headless/headless.h"
#include "platform/screen_png.h"
#include "screen/start_up.h"
#include "screen/view_area.h"
#include "sim/model.h"
#include "view/scene.h"
#include "view/view_settings.h"

namespace censustool {

namespace {

// The universe holds the object alone, its box the universe's extents.
void PlaceObject(const census::Pattern& object) {
  census::PutPattern(object, {1, 1, 1}, sim::universe);
  sim::universe.extents = {static_cast<std::uint8_t>(object.size[0]), static_cast<std::uint8_t>(object.size[1]),
                           static_cast<std::uint8_t>(object.size[2])};
  view::ComputeViewTransform();
}

}  // namespace

std::map<std::string, std::vector<std::uint8_t>> ObjectPictures(const std::vector<std::string>& codes) {
  std::map<std::string, std::vector<std::uint8_t>> pictures;
  if (codes.empty()) return pictures;
  platform::headless::Reset();
  platform::RunGuarded([&] {
    screen::StartUp();
    view::viewSettings.zoom = kPictureZoom;
    for (const std::string& code : codes) {
      census::Pattern object;
      std::string why;
      if (!census::DecodeObject(code, object, why)) continue;
      PlaceObject(object);
      screen::DrawUniverseInView();
      const icon::Picture p = icon::CutSquare(platform::ScreenPixels(), platform::kScreenWidth, platform::kScreenHeight,
                                              view::kViewAreaLeft, view::kViewAreaTop);
      std::vector<std::uint8_t> png;
      if (p.size > 0 && platform::EncodeIndexedPng(p.indices.data(), p.size, p.size, png)) pictures[code] = std::move(png);
    }
  });
  return pictures;
}

}  // namespace censustool
