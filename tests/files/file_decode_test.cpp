// The two decodes on bytes alone: which check refuses what, what an accepted image holds, and
// that a refusal writes nothing. No screen, no file.
#include "files/file_decode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using files::FormatFault;
using Bytes = std::vector<std::uint8_t>;

// The number of cell bytes is given apart from the extents, so a header can promise more cells
// than follow: Image(2, 2, 2, 7) is 11 bytes long where a whole image takes 12. The fill covers
// the header too, and the header is then written over it.
Bytes Image(std::uint8_t x, std::uint8_t y, std::uint8_t z, std::size_t cells, std::uint8_t fill = 1) {
  Bytes b(4 + cells, fill);
  b[0] = 0xFF;
  b[1] = x;
  b[2] = y;
  b[3] = z;
  return b;
}

// Some cases break two rules at once and so pin the order of the checks: {0x00, 2} has both a
// wrong marker and a cut header and must give NoMarker. Image(1, 29, 1, 29) carries its full 29
// cells, so nothing but its extent can refuse it.
TEST(DecodeImage, RefusesByTheFirstCheckTheBytesFailAndWritesNothing) {
  struct Case {
    const char* label;
    Bytes bytes;
    FormatFault fault;
  } cases[] = {
      {"empty", {}, FormatFault::NoMarker},
      {"wrong marker", {0xFE, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1}, FormatFault::NoMarker},
      {"wrong marker and cut", {0x00, 2}, FormatFault::NoMarker},
      {"marker alone", {0xFF}, FormatFault::HeaderCut},
      {"two extents", {0xFF, 28, 28}, FormatFault::HeaderCut},
      {"extent zero", Image(0, 5, 5, 0), FormatFault::ExtentOutsideGrid},
      {"extent beyond the grid", Image(1, 29, 1, 29), FormatFault::ExtentOutsideGrid},
      {"extents at the byte limit", Image(255, 255, 255, 300), FormatFault::ExtentOutsideGrid},
      {"no cells", Image(1, 1, 1, 0), FormatFault::CellsCut},
      {"one cell short", Image(2, 2, 2, 7), FormatFault::CellsCut},
      {"largest one cell short", Image(28, 28, 28, 28 * 28 * 28 - 1), FormatFault::CellsCut},
  };
  for (const Case& c : cases) {
    // One static object serves every case and keeps what the last one left in it, so the extents
    // and cells are set again on each turn.
    static files::DecodedImage image;
    image.extents = {7, 8, 9};
    image.cells.fill(sim::Red);
    EXPECT_EQ(files::DecodeImage(c.bytes, image), c.fault) << c.label;
    EXPECT_EQ((std::vector<int>{image.extents.x, image.extents.y, image.extents.z}), (std::vector<int>{7, 8, 9}))
        << c.label;
    EXPECT_EQ(image.cells[0], sim::Red) << c.label;
    EXPECT_EQ(image.cells[sim::SlotIndex(1, 1, 1)], sim::Red) << c.label;
    EXPECT_EQ(image.cells[sim::kGridSlots - 1], sim::Red) << c.label;
  }
}

// The file runs with z fastest and x slowest. With extents 2, 3, 4 the cell (1,2,1) is byte 8 and
// (2,1,1) is byte 16.
TEST(DecodeImage, PlacesTheCellsInGridOrderAndLeavesEverythingElseDead) {
  Bytes file = {0xFF, 2, 3, 4};
  for (int i = 0; i < 24; ++i) file.push_back(static_cast<std::uint8_t>(i % 6));  // 4 and 5 are no state
  file.insert(file.end(), {3, 3, 0xFF});  // after the last cell: no part of the image
  static files::DecodedImage image;
  // A living state in every slot beforehand means that a slot the decoder fails to clear is
  // counted below.
  image.cells.fill(sim::Green);
  ASSERT_EQ(files::DecodeImage(file, image), FormatFault::None);
  EXPECT_EQ((std::vector<int>{image.extents.x, image.extents.y, image.extents.z}), (std::vector<int>{2, 3, 4}));
  int living = 0;
  // The count runs over the whole grid, not just the image. The 24 bytes repeat 0 to 5 four times,
  // so 12 cells live; a higher total means that something outside the image was left alive.
  for (sim::CellState s : image.cells) living += s != sim::Dead;
  int expectedLiving = 0;
  std::size_t at = 4;
  for (int x = 1; x <= 2; ++x)
    for (int y = 1; y <= 3; ++y)
      for (int z = 1; z <= 4; ++z) {
        const std::uint8_t b = file[at++];
        const sim::CellState want = b <= sim::Green ? b : sim::Dead;
        EXPECT_EQ(image.cells[sim::SlotIndex(x, y, z)], want) << x << "," << y << "," << z;
        expectedLiving += want != sim::Dead;
      }
  EXPECT_EQ(living, expectedLiving) << "every slot outside the image is dead";
}

// The bytes start at 200 and wrap to 0 at index 56, so high, low and zero values are all accepted
// as rules. The sizes 139 and 140 stand on either side of the limit, and 141 shows that a surplus
// byte is no reason to refuse.
TEST(DecodeConfiguration, TakesAnyFirst140BytesAndRefusesFewer) {
  Bytes file(141);
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(200 + i);
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{139}}) {
    sim::RuleTable rules;
    std::memset(&rules, 0xAB, sizeof rules);
    EXPECT_EQ(files::DecodeConfiguration(std::span(file.data(), size), rules), FormatFault::ConfigurationCut) << size;
    const Bytes untouched(140, 0xAB);
    EXPECT_EQ(std::memcmp(&rules, untouched.data(), 140), 0) << size;
  }
  for (std::size_t size : {std::size_t{140}, std::size_t{141}}) {
    sim::RuleTable rules{};
    EXPECT_EQ(files::DecodeConfiguration(std::span(file.data(), size), rules), FormatFault::None) << size;
    EXPECT_EQ(std::memcmp(&rules, file.data(), 140), 0) << size;
  }
}

}  // namespace
