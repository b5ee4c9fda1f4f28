// The field's rule notations read into one form, and what none of them reads refused with its
// reason.
#include "notation/life_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::uint32_t Counts(std::initializer_list<int> counts) {
  std::uint32_t bits = 0;
  for (int c : counts) bits |= 1u << c;
  return bits;
}

std::uint32_t Range(int from, int to) {
  std::uint32_t bits = 0;
  for (int c = from; c <= to; ++c) bits |= 1u << c;
  return bits;
}

TEST(LifeRule, ReadsEachNotation) {
  struct Case {
    const char* text;
    std::uint32_t survive, birth;
    int states;
    const char* named;  // the neighbourhood the notation names, as F, E, C flags; "" for none
    int mostCount;
  } cases[] = {
      {"S4,5/B5", Counts({4, 5}), Counts({5}), 2, "", 27},
      {"s5..7/b6", Counts({5, 6, 7}), Counts({6}), 2, "", 27},
      {"B5/S4,5", Counts({4, 5}), Counts({5}), 2, "", 27},
      {"S2-3/B3", Counts({2, 3}), Counts({3}), 2, "", 27},
      {"S/B1", 0, Counts({1}), 2, "", 27},
      {" S 0 , 26 / B ", Counts({0, 26}), 0, 2, "", 27},
      {"S1,1,1..2/B26", Counts({1, 2}), Counts({26}), 2, "", 27},
      {"B5", 0, Counts({5}), 2, "", 27},
      {"S4,5/", Counts({4, 5}), 0, 2, "", 27},
      {"/B5", 0, Counts({5}), 2, "", 27},
      {"S27/B0", Counts({27}), Counts({0}), 2, "", 27},
      {"4,5/5", Counts({4, 5}), Counts({5}), 2, "", 27},
      {"/5", 0, Counts({5}), 2, "", 27},
      {"3D4,5/5", Counts({4, 5}), Counts({5}), 2, "FEC", 26},
      {"3d5..7/6", Range(5, 7), Counts({6}), 2, "FEC", 26},
      {"3D1,3/1..2F", Counts({1, 3}), Counts({1, 2}), 2, "F", 6},
      {"3D0..12/3E", Range(0, 12), Counts({3}), 2, "E", 12},
      {"3D/8C", 0, Counts({8}), 2, "C", 8},
      {"4555", Counts({4, 5}), Counts({5}), 2, "FEC", 26},
      {"5766", Range(5, 7), Counts({6}), 2, "FEC", 26},
      {"0099", Counts({0}), Counts({9}), 2, "FEC", 26},
      {"4,5/5/3", Counts({4, 5}), Counts({5}), 3, "", 27},
      {"S4,5/B5/C3", Counts({4, 5}), Counts({5}), 3, "", 27},
      {"C4/B5/S4,5", Counts({4, 5}), Counts({5}), 4, "", 27},
      {"9-26/5-7,12/2", Range(9, 26), Range(5, 7) | Counts({12}), 2, "", 27},
      {"5-7/6/4/M", Range(5, 7), Counts({6}), 4, "FEC", 26},
      {"1,2/1/3/n", Counts({1, 2}), Counts({1}), 3, "F", 6},
      {"S2/B1/C4/N", Counts({2}), Counts({1}), 4, "F", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    notation::LifeRule rule;
    std::string why;
    ASSERT_TRUE(notation::ParseRule(c.text, rule, why)) << why;
    EXPECT_EQ(rule.survive, c.survive);
    EXPECT_EQ(rule.birth, c.birth);
    EXPECT_EQ(rule.states, c.states);
    const std::string named = c.named;
    EXPECT_EQ(rule.neighbourhoodNamed, !named.empty());
    if (!named.empty()) {
      EXPECT_EQ(rule.neighbourhood.face != 0, named.find('F') != std::string::npos);
      EXPECT_EQ(rule.neighbourhood.edge != 0, named.find('E') != std::string::npos);
      EXPECT_EQ(rule.neighbourhood.corner != 0, named.find('C') != std::string::npos);
      EXPECT_EQ(rule.neighbourhood.centre, 0);
    }
    EXPECT_EQ(rule.mostCount, c.mostCount);
  }
}

TEST(LifeRule, RefusesWhatItCannotReadAndLeavesTheRule) {
  const std::string notations =
      "it is none of the rule notations read here: S4,5/B5 or 4,5/5 (survival/birth), 3D4,5/5 (Golly's 3D), "
      "4555 (ElEuFlFu, one digit each) and 4,5/5/3 or S4,5/B5/C3 (survival/birth/states)";
  struct Case {
    const char* text;
    std::string why;
  } cases[] = {
      {"S4/B5/S6", "the rule has two survival parts"},
      {"S4/B5/B6", "the rule has two birth parts"},
      {"S4/B5/C3/C4", "the rule has two states parts"},
      {"S4//B5", "a rule is written as S<counts>/B<counts>, optionally /C<states>, for example S4,5/B5 or S4,5/B5/C3"},
      {"S1/B1/C2/M/N", "a rule is written as S<counts>/B<counts>, optionally /C<states>, for example S4,5/B5 or S4,5/B5/C3"},
      {"X4/B5", "each part of the rule begins with S (survival), B (birth) or C (states), for example S4,5/B5"},
      {"S4/S5", "the rule has two survival parts"},
      {"S4,5/B28",
       "a cell has at most 27 neighbours (26 and itself), so there is no count 28; for the counts 2 and 8, as 2D Life "
       "reads 28, write 2,8"},
      {"345/2/4",
       "a cell has at most 27 neighbours (26 and itself), so there is no count 345; for the counts 3, 4 and 5, as 2D "
       "Life reads 345, write 3,4,5"},
      {"S4,345/B2", "a cell has at most 27 neighbours (26 and itself), so there is no count 345"},
      {"S7..5/B1", "the range '7..5' runs backwards"},
      {"S4,,5/B5", "'' is no count or range of counts"},
      {"S4,/B5", "a count is missing after the last comma"},
      {"Sfour/B5", "'FOUR' is no count or range of counts"},
      {"S4/B5/M", "M or N names the neighbourhood of a rule of states, after them, as in S4,5/B5/C3/M"},
      {"S4/B5/C5", "the program's cells have four states (dead, blue, red, green), so a rule of 2, 3 or 4 states, not 5"},
      {"5/4/5/M", "the program's cells have four states (dead, blue, red, green), so a rule of 2, 3 or 4 states, not 5"},
      {"4,5/5/1", "the program's cells have four states (dead, blue, red, green), so a rule of 2, 3 or 4 states, not 1"},
      {"S4/B5/CX", "'X' is no number of states"},
      {"3D4,5/5H", "the program has no hexahedral neighbourhood (H); it counts faces (F), edges (E), corners (C) or all 26 "
                   "(no letter)"},
      {"3D4,5/5BB", "'BB' is none of the neighbourhoods the program has: F (faces), E (edges), C (corners) or no letter "
                    "(all 26)"},
      {"3D4,5", "Golly's 3D rules are written 3D<survival>/<birth>, a neighbourhood letter after them, as in 3D4,5/5 or "
                "3D5..7/6F"},
      {"3D4/5/6", "Golly's 3D rules are written 3D<survival>/<birth>, a neighbourhood letter after them, as in 3D4,5/5 or "
                  "3D5..7/6F"},
      {"3D4,5/27", "a cell has 26 neighbours in the Moore neighbourhood (all 26), so there is no count 27"},
      {"3D7/1F", "a cell has 6 neighbours in the faces neighbourhood (F), so there is no count 7"},
      {"3D1/13E", "a cell has 12 neighbours in the edges neighbourhood (E), so there is no count 13"},
      {"3D9/1C", "a cell has 8 neighbours in the corners neighbourhood (C), so there is no count 9"},
      {"1/7/3/N", "a cell has 6 neighbours in the faces neighbourhood (F), so there is no count 7"},
      {"5466", "the survival range of 5466, 5 to 4, runs backwards"},
      {"4565", "the birth range of 4565, 6 to 5, runs backwards"},
      {"45", notations},
      {"45555", notations},
      {"", notations},
      {"4/5/6/7/8", notations},
      {"4,5/5/3/X", notations},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    notation::LifeRule rule;
    rule.survive = 77;
    std::string why;
    EXPECT_FALSE(notation::ParseRule(c.text, rule, why));
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(rule.survive, 77u);
  }
}

// 2D Life runs its counts together (B3/S23 is survival on 2 and 3); here a number is one count,
// and a rule that holds one of two digits or more is read so and says how to write the other.
TEST(LifeRule, SaysWhereDigitsRunTogetherAreReadAsOneCount) {
  struct Case {
    const char* text;
    std::uint32_t survive;
    std::string caution;
  } cases[] = {
      {"B3/S23", Counts({23}),
       "S23 is read as the count 23; for the counts 2 and 3, as 2D Life reads S23, write S2,3"},
      {"23/3", Counts({23}), "23 is read as the count 23; for the counts 2 and 3, as 2D Life reads 23, write 2,3"},
      {"S12/B12/C3", Counts({12}),
       "S12 is read as the count 12; for the counts 1 and 2, as 2D Life reads S12, write S1,2; B12 is read as the "
       "count 12; for the counts 1 and 2, as 2D Life reads B12, write B1,2"},
      {"S2,3/B3", Counts({2, 3}), ""},
      {"S13..26/B3", Range(13, 26), ""},
      {"3D23/3", Counts({23}), ""},
      {"4555", Counts({4, 5}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    notation::LifeRule rule;
    std::string why;
    ASSERT_TRUE(notation::ParseRule(c.text, rule, why)) << why;
    EXPECT_EQ(rule.survive, c.survive);
    EXPECT_EQ(rule.caution, c.caution);
  }
}

TEST(LifeRule, WritesCountsAsTheNotationsDo) {
  EXPECT_EQ(notation::CountsText(Counts({4, 5})), "4,5");
  EXPECT_EQ(notation::CountsText(Counts({5, 6, 7, 9, 20, 21, 22, 23})), "5..7,9,20..23");
  EXPECT_EQ(notation::CountsText(Counts({25, 26, 27})), "25..27");
  EXPECT_EQ(notation::CountsText(0), "");
}

}  // namespace
