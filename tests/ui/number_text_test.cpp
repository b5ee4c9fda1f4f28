#include "ui/number_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  std::int32_t value;
  int width;
  const char* text;
};

class RightAlignedTest : public testing::TestWithParam<Case> {};

TEST_P(RightAlignedTest, FillsTheFieldFromTheLeft) {
  const Case& c = GetParam();
  EXPECT_EQ(std::string(ui::RightAligned(c.value, c.width).Bytes()), c.text);
}

INSTANTIATE_TEST_SUITE_P(StatusNumbers, RightAlignedTest,
                         testing::Values(Case{0, 5, "    0"}, Case{7, 5, "    7"}, Case{21952, 5, "21952"},
                                         Case{32767, 5, "32767"}, Case{123456, 5, "123456"},
                                         Case{-1, 5, "   -1"}, Case{-32768, 5, "-32768"},
                                         Case{-2147483647 - 1, 5, "-2147483648"}, Case{42, 0, "42"}));

}  // namespace
