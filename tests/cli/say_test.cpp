// The tools' lines on standard error stay one line each whatever the user typed, and show
// every byte beyond ASCII as it was typed.
#include "cli/say.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Say, ControlCharactersAreEscapesAndEverythingElseStaysAsTyped) {
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"KAPUTT.BLD: FALSCHES DATEIFORMAT", "KAPUTT.BLD: FALSCHES DATEIFORMAT"},
      {"Z\xC3\xA4hler.bld \xFF\x80", "Z\xC3\xA4hler.bld \xFF\x80"},
      {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {std::string("\x01\x1B[2J\x7F", 6) + '\0', "\\x01\\x1B[2J\\x7F\\x00"},
  };
  for (const Case& c : cases) EXPECT_EQ(cli::ShownLine(c.text), c.shown) << c.shown;
}

}  // namespace
