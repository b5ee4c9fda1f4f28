// Records: the line of each outcome as written, read back the same, read in any spelling JSON
// allows, refused where it does not say what a census says; and the tally made from them.
#include <gtest/gtest.h>

#include <string>

#include "census/record.h"
#include "census/tally.h"

namespace {

using census::Outcome;
using census::Record;

Record Make(const char* rules, std::uint64_t soup, Outcome outcome, std::optional<int> t0, std::optional<int> period,
            std::optional<std::array<int, 3>> shift, std::array<std::uint32_t, 3> population,
            std::optional<std::vector<std::string>> objects) {
  Record r;
  r.rules = rules;
  r.result.soup = soup;
  r.result.outcome = outcome;
  r.result.t0 = t0;
  r.result.period = period;
  r.result.shift = shift;
  r.result.population = population;
  r.result.objects = objects;
  return r;
}

TEST(Records, WrittenAndReadBack) {
  struct Case {
    Record record;
    const char* line;
  } cases[] = {
      {Make("LIFE.KFG", 517, Outcome::Oscillator, 143, 6, std::array<int, 3>{0, 0, 0}, {12, 9, 0},
            std::vector<std::string>{"1-1x1x1-1", "8-2x2x2-11111111"}),
       R"({"rules":"LIFE.KFG","soup":517,"outcome":"oscillator","t0":143,"period":6,"shift":[0,0,0],"population":[12,9,0],"objects":["1-1x1x1-1","8-2x2x2-11111111"]})"},
      {Make("a/B.KFG", 0, Outcome::Died, 7, {}, {}, {0, 0, 0}, {}),
       R"({"rules":"a/B.KFG","soup":0,"outcome":"died","t0":7,"period":null,"shift":null,"population":[0,0,0],"objects":null})"},
      {Make("S4,5/B5", 9, Outcome::Still, 3, 1, std::array<int, 3>{0, 0, 0}, {4, 0, 0}, std::vector<std::string>{}),
       R"({"rules":"S4,5/B5","soup":9,"outcome":"still","t0":3,"period":1,"shift":[0,0,0],"population":[4,0,0],"objects":[]})"},
      {Make("x", 12345678901ull, Outcome::Ship, 16, 4, std::array<int, 3>{-1, 1, 0}, {10, 0, 0}, {}),
       R"({"rules":"x","soup":12345678901,"outcome":"ship","t0":16,"period":4,"shift":[-1,1,0],"population":[10,0,0],"objects":null})"},
      {Make("Ä \"q\" \\ \t", 3, Outcome::Unresolved, {}, {}, {}, {100, 2, 3}, {}),
       R"({"rules":"Ä \"q\" \\ \u0009","soup":3,"outcome":"unresolved","t0":null,"period":null,"shift":null,"population":[100,2,3],"objects":null})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(census::RecordLine(c.record), c.line);
    Record back;
    std::string why;
    ASSERT_TRUE(census::ParseRecord(c.line, back, why)) << why;
    EXPECT_EQ(back, c.record);
  }
}

TEST(Records, BytesThatAreNoUtf8AreReplaced) {
  const Record r = Make("BAD\xFF\xC3.KFG", 1, Outcome::Unresolved, {}, {}, {}, {0, 0, 0}, {});
  const std::string line = census::RecordLine(r);
  EXPECT_NE(line.find("BAD\xEF\xBF\xBD\xEF\xBF\xBD.KFG"), std::string::npos) << line;
  Record back;
  std::string why;
  EXPECT_TRUE(census::ParseRecord(line, back, why)) << why;
}

// Plain characters go out a run at a time, eight at once where they can: a character that needs
// more than itself is written as it must be at every place among them, as in a short name.
TEST(Records, EveryCharacterAmongPlainOnes) {
  struct Case {
    const char* character;
    const char* written;
  } cases[] = {
      {"\"", "\\\""}, {"\\", "\\\\"}, {"\x01", "\\u0001"}, {"\x1f", "\\u001f"}, {"\x7f", "\x7f"},
      {"\xC3\xA9", "\xC3\xA9"}, {"\xFF", "\xEF\xBF\xBD"}, {" ", " "}, {"~", "~"},
  };
  const std::string plain = "0123456789abcdefghijklmnopqrstuvwxyz-ABC";
  for (const Case& c : cases)
    for (std::size_t at = 0; at <= plain.size(); ++at) {
      const std::string rules = plain.substr(0, at) + c.character + plain.substr(at);
      SCOPED_TRACE(rules);
      const std::string line = census::RecordLine(Make(rules.c_str(), 1, Outcome::Died, 0, {}, {}, {0, 0, 0}, {}));
      const std::string expected = "{\"rules\":\"" + plain.substr(0, at) + c.written + plain.substr(at) + "\",";
      EXPECT_EQ(line.substr(0, expected.size()), expected);
    }
}

TEST(Records, AnySpellingOfTheSameRecord) {
  const Record expected = Make("R\xC3\xA9/\xF0\x9F\x98\x80", 5, Outcome::Ship, 2, 3, std::array<int, 3>{0, 0, -2},
                               {1, 2, 3}, {});
  for (const char* line : {
           R"({"rules":"Ré/😀","soup":5,"outcome":"ship","t0":2,"period":3,"shift":[0,0,-2],"population":[1,2,3],"objects":null})",
           R"(  { "outcome" : "ship" , "soup":5, "rules":"R\u00e9\/\ud83d\ude00", "t0": 2,"period":3,
                "shift":[ 0, 0 ,-2 ],"population":[1,2,3], "seed":"vexa", "more":{"a":[true,false,null,1.5e3]} } )",
           R"({"rules":"Ré/😀","soup":5,"outcome":"ship","t0":2,"period":3,"shift":[0,0,-2],"population":[1,2,3]})",
       }) {
    SCOPED_TRACE(line);
    Record r;
    std::string why;
    ASSERT_TRUE(census::ParseRecord(line, r, why)) << why;
    EXPECT_EQ(r, expected);
  }
}

TEST(Records, LinesRefused) {
  for (const char* line : {
           "", "[]", "{", "{\"rules\":\"x\"}", "not json",
           R"({"rules":1,"soup":5,"outcome":"died","t0":2,"population":[0,0,0]})",
           R"({"rules":"x","soup":-5,"outcome":"died","t0":2,"population":[0,0,0]})",
           R"({"rules":"x","soup":5.5,"outcome":"died","t0":2,"population":[0,0,0]})",
           R"({"rules":"x","soup":5,"outcome":"dead","t0":2,"population":[0,0,0]})",
           R"({"rules":"x","soup":5,"outcome":"died","population":[0,0,0]})",
           R"({"rules":"x","soup":5,"outcome":"died","t0":2,"population":[0,0]})",
           R"({"rules":"x","soup":5,"outcome":"died","t0":2,"period":1,"population":[0,0,0]})",
           R"({"rules":"x","soup":5,"outcome":"unresolved","t0":2,"population":[0,0,0]})",
           R"({"rules":"x","soup":5,"outcome":"ship","t0":2,"period":3,"shift":[0,0,0],"population":[1,0,0]})",
           R"({"rules":"x","soup":5,"outcome":"still","t0":2,"period":1,"shift":[1,0,0],"population":[1,0,0],"objects":[]})",
           R"({"rules":"x","soup":5,"outcome":"still","t0":2,"period":0,"shift":[0,0,0],"population":[1,0,0],"objects":[]})",
           R"({"rules":"x","soup":5,"outcome":"still","t0":2,"period":1,"shift":[0,0,0],"population":[1,0,0]})",
           R"({"rules":"x","soup":5,"outcome":"still","t0":2,"period":1,"shift":[0,0,0],"population":[1,0,0],"objects":["1-1x1x1-5"]})",
           R"({"rules":"x","soup":5,"outcome":"still","t0":2,"period":1,"shift":[0,0,0],"population":[1,0,0],"objects":[1]})",
           R"({"rules":"x","soup":5,"outcome":"ship","t0":2,"period":1,"shift":[1,0,0],"population":[1,0,0],"objects":[]})",
           R"({"rules":"x\q","soup":5,"outcome":"died","t0":2,"population":[0,0,0]})",
           R"({"rules":"\ud800","soup":5,"outcome":"died","t0":2,"population":[0,0,0]})",
           R"({"rules":"x","soup":5,"outcome":"died","t0":2,"population":[0,0,0]} x)",
           R"({"rules":"x","soup":05,"outcome":"died","t0":2,"population":[0,0,0]})",
           "{\"rules\":\"x\ty\",\"soup\":5,\"outcome\":\"died\",\"t0\":2,\"population\":[0,0,0]}",
       }) {
    SCOPED_TRACE(line);
    Record r;
    std::string why;
    EXPECT_FALSE(census::ParseRecord(line, r, why));
    EXPECT_NE(why, "");
  }
  std::string deep(100, '[');
  Record r;
  std::string why;
  EXPECT_FALSE(census::ParseRecord(deep + std::string(100, ']'), r, why));
}

TEST(Tally, PerConfigurationInTheOrderTheyCame) {
  census::CensusTally tally;
  const std::vector<std::string> block{"8-2x2x2-11111111"}, two{"1-1x1x1-1", "8-2x2x2-11111111"};
  tally.Add(Make("B", 0, Outcome::Still, 3, 1, std::array<int, 3>{0, 0, 0}, {8, 0, 0}, block));
  tally.Add(Make("A", 0, Outcome::Died, 5, {}, {}, {0, 0, 0}, {}));
  tally.Add(Make("B", 1, Outcome::Oscillator, 3, 2, std::array<int, 3>{0, 0, 0}, {9, 0, 0}, two));
  tally.Add(Make("B", 2, Outcome::Ship, 7, 4, std::array<int, 3>{1, 0, 0}, {5, 0, 0}, {}));
  tally.Add(Make("B", 3, Outcome::Unresolved, {}, {}, {}, {5, 0, 0}, {}));
  tally.Add(Make("B", 4, Outcome::Still, 2, 1, std::array<int, 3>{0, 0, 0}, {1, 0, 0}, std::vector<std::string>{"1-1x1x1-1"}));
  tally.Add(Make("B", 5, Outcome::Still, 2, 1, std::array<int, 3>{0, 0, 0}, {1, 0, 0}, std::vector<std::string>{"1-1x1x1-2"}));
  ASSERT_EQ(tally.Rules().size(), 2u);
  const census::RuleTally& b = tally.Rules()[0];
  EXPECT_EQ(b.rules, "B");
  EXPECT_EQ(b.soups, 6u);
  EXPECT_EQ(b.outcomes, (census::OutcomeCounts{0, 3, 1, 1, 1}));
  EXPECT_EQ(b.periods.at(1), (census::OutcomeCounts{0, 3, 0, 0, 0}));
  EXPECT_EQ(b.periods.at(2), (census::OutcomeCounts{0, 0, 1, 0, 0}));
  EXPECT_EQ(b.periods.at(4), (census::OutcomeCounts{0, 0, 0, 1, 0}));
  EXPECT_EQ(b.firstGenerations.at(3), (census::OutcomeCounts{0, 1, 1, 0, 0}));
  EXPECT_EQ(b.firstGenerations.at(2), (census::OutcomeCounts{0, 2, 0, 0, 0}));
  EXPECT_EQ(b.firstGenerations.size(), 3u);
  using Listed = std::vector<std::pair<std::string, std::uint64_t>>;
  EXPECT_EQ(b.ObjectsByFrequency(), (Listed{{"1-1x1x1-1", 2}, {"8-2x2x2-11111111", 2}, {"1-1x1x1-2", 1}}));
  ASSERT_EQ(b.ships.size(), 1u);
  EXPECT_EQ(b.ships[0].soup, 2u);
  EXPECT_EQ(b.ships[0].shift, (std::array<int, 3>{1, 0, 0}));
  const census::RuleTally& a = tally.Rules()[1];
  EXPECT_EQ(a.rules, "A");
  EXPECT_EQ(a.outcomes, (census::OutcomeCounts{1, 0, 0, 0, 0}));
  EXPECT_TRUE(a.periods.empty());
  EXPECT_TRUE(a.objects.empty());
}

}  // namespace
