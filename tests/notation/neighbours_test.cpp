// Neighbourhood lists read in any case and written back in the order F, E, C, Z, entry by entry
// and as a whole cycle.
#include "notation/neighbours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Neighbours, WritesEachEntryAsItIsRead) {
  struct Case {
    const char* text;
    std::vector<std::string> entries;
    const char* cycle;
  } cases[] = {
      {"FEC", {"FEC"}, "FEC"},
      {"cef,z", {"FEC", "Z"}, "FEC,Z"},
      {"ZF,E,C,FECZ", {"FZ", "E", "C", "FECZ"}, "FZ,E,C,FECZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<sim::NeighbourhoodEntry> cycle;
    std::string why;
    ASSERT_TRUE(notation::ParseNeighbours(c.text, cycle, why)) << why;
    std::vector<std::string> written;
    for (const sim::NeighbourhoodEntry& e : cycle) written.push_back(notation::NeighboursText(e));
    EXPECT_EQ(written, c.entries);
    EXPECT_EQ(notation::CycleText(cycle), c.cycle);
  }
  EXPECT_EQ(notation::NeighboursText({0, 0, 0, 0}), "");
}

}  // namespace
