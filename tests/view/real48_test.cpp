// The software real against the hardware: every operation must give the 48-bit value nearest to
// the exact result (ties to even). The exact result is taken from long double, which holds 64
// bits; only where those bits lie on a tie of the 48-bit format can long double not tell which
// neighbour is nearer, and those few cases are left out.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/real48.h"
#include "platform/real_hw.h"
#include "real_support.h"

namespace {

using platform::Real48;
using platform::RealHw;
using viewtest::RoundTo48;
using viewtest::ToLongDouble;

// Random values with exponents in [minExp, maxExp] (unbiased) and every significand bit random.
std::vector<Real48> RandomReals(std::uint64_t seed, int count, int minExp, int maxExp) {
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<int> exponent(minExp, maxExp);
  std::vector<Real48> values;
  values.reserve(count);
  for (int n = 0; n < count; ++n) {
    std::uint64_t significand = (rng() & (Real48::kHiddenBit - 1)) | Real48::kHiddenBit;
    // Some significands with few bits, where exact results and ties are common.
    if (n % 4 == 0) significand &= ~((std::uint64_t{1} << (rng() % 39)) - 1);
    values.push_back(Real48::FromFields(rng() & 1, Real48::kBias + exponent(rng), significand));
  }
  return values;
}

TEST(Real48Layout, PackedBytesOfKnownValues) {
  struct Case {
    std::int32_t value;
    std::array<std::uint8_t, 6> bytes;
  };
  const Case cases[] = {
      {0, {0, 0, 0, 0, 0, 0}},
      {1, {0x81, 0, 0, 0, 0, 0}},
      {-1, {0x81, 0, 0, 0, 0, 0x80}},
      {2, {0x82, 0, 0, 0, 0, 0}},
      {3, {0x82, 0, 0, 0, 0, 0x40}},
      {10, {0x84, 0, 0, 0, 0, 0x20}},
      {-10, {0x84, 0, 0, 0, 0, 0xA0}},
      {600, {0x8A, 0, 0, 0, 0, 0x16}},
      {-2147483647 - 1, {0xA0, 0, 0, 0, 0, 0x80}},
      {2147483647, {0x9F, 0x00, 0xFE, 0xFF, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Real48(c.value).ToBytes(), c.bytes);
    EXPECT_EQ(Real48::FromBytes(c.bytes), Real48(c.value));
    EXPECT_EQ(ToLongDouble(Real48(c.value)), static_cast<long double>(c.value));
  }
  // One half and pi.
  EXPECT_EQ((Real48(1) / Real48(2)).ToBytes(), (std::array<std::uint8_t, 6>{0x80, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Real48::Pi().ToBytes(), (std::array<std::uint8_t, 6>{0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49}));
}

TEST(Real48Layout, ZeroExponentReadsAsZeroAndRoundTripsKeepEveryBit) {
  EXPECT_TRUE(Real48::FromBytes({0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).isZero());
  for (const Real48& r : RandomReals(1, 2000, -128, 126)) {
    EXPECT_EQ(Real48::FromBytes(r.ToBytes()), r);
  }
}

enum class Op { Add, Subtract, Multiply, Divide };

Real48 Apply48(Op op, const Real48& a, const Real48& b) {
  switch (op) {
    case Op::Add: return a + b;
    case Op::Subtract: return a - b;
    case Op::Multiply: return a * b;
    default: return a / b;
  }
}

long double ApplyHw(Op op, long double a, long double b) {
  switch (op) {
    case Op::Add: return a + b;
    case Op::Subtract: return a - b;
    case Op::Multiply: return a * b;
    default: return a / b;
  }
}

int SignOf(long double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The sign of (exact result - r) for r = a op b in long double, from error-free transformations:
// the rounding error of a sum is itself a long double (two-sum), that of a product and the
// remainder of a quotient are exact in a fused multiply-add.
int ErrorSign(Op op, long double a, long double b, long double r) {
  switch (op) {
    case Op::Add:
    case Op::Subtract: {
      long double bb = op == Op::Add ? b : -b;
      long double bv = r - a;
      long double av = r - bv;
      return SignOf((a - av) + (bb - bv));
    }
    case Op::Multiply: return SignOf(std::fma(a, b, -r));
    default: return SignOf(std::fma(-r, b, a)) * SignOf(b);
  }
}

struct OpCase {
  const char* name;
  Op op;
  int minExp, maxExp;  // of the operands
};

class Real48Arithmetic : public ::testing::TestWithParam<OpCase> {};

TEST_P(Real48Arithmetic, IsTheNearestValueToTheExactResult) {
  const OpCase& c = GetParam();
  std::vector<Real48> a = RandomReals(11, 20000, c.minExp, c.maxExp);
  std::vector<Real48> b = RandomReals(12, 20000, c.minExp, c.maxExp);
  int ties = 0;
  for (std::size_t n = 0; n < a.size(); ++n) {
    long double x = ToLongDouble(a[n]), y = ToLongDouble(b[n]);
    long double r = ApplyHw(c.op, x, y);
    viewtest::Rounded expected = RoundTo48(r, 0, ErrorSign(c.op, x, y, r));
    ties += expected.nearTie;
    Real48 got = Apply48(c.op, a[n], b[n]);
    ASSERT_EQ(got, expected.value) << c.name << " of " << static_cast<double>(ToLongDouble(a[n])) << " and "
                                   << static_cast<double>(ToLongDouble(b[n]));
  }
  // The few-bit operands make exact ties common; they must have been met.
  if (c.op != Op::Divide) {
    EXPECT_GT(ties, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Ops, Real48Arithmetic,
                         ::testing::Values(OpCase{"add", Op::Add, -20, 20}, OpCase{"add close", Op::Add, 3, 5},
                                           OpCase{"subtract", Op::Subtract, -20, 20},
                                           OpCase{"subtract close", Op::Subtract, 0, 1},
                                           OpCase{"multiply", Op::Multiply, -60, 60},
                                           OpCase{"divide", Op::Divide, -60, 60}),
                         [](const auto& info) {
                           std::string s = info.param.name;
                           for (char& ch : s)
                             if (ch == ' ') ch = '_';
                           return s;
                         });

TEST(Real48Arithmetic, ExactCasesAndSigns) {
  struct Case {
    Op op;
    std::int32_t a, b;
    long double expected;
  };
  const Case cases[] = {
      {Op::Add, 3, 4, 7},          {Op::Add, -3, 4, 1},          {Op::Add, 5, -5, 0},
      {Op::Subtract, 3, 4, -1},    {Op::Subtract, -3, -3, 0},    {Op::Multiply, -6, 7, -42},
      {Op::Multiply, 0, -7, 0},    {Op::Divide, 140, 15, 140.0L / 15},
      {Op::Divide, -5, 2, -2.5L},  {Op::Divide, 600, 1200, 0.5L}, {Op::Divide, 1, 3, 1.0L / 3},
      {Op::Add, 2147483647, 1, 2147483648.0L},
  };
  for (const Case& c : cases) {
    Real48 got = Apply48(c.op, Real48(c.a), Real48(c.b));
    EXPECT_EQ(got, RoundTo48(c.expected, 0).value) << c.a << " " << static_cast<int>(c.op) << " " << c.b;
  }
  // A zero result is the one zero: it compares equal to zero and is not negative.
  Real48 zero = Real48(5) - Real48(5);
  EXPECT_FALSE(zero.negative());
  EXPECT_EQ(zero, Real48(0));
  EXPECT_EQ(-Real48(0), Real48(0));
}

TEST(Real48Arithmetic, RangeEndsSaturateOrVanish) {
  Real48 big = Real48::Largest(false);
  EXPECT_EQ(big * Real48(2), big);
  EXPECT_EQ(-big * Real48(2), Real48::Largest(true));
  EXPECT_EQ(Real48(7) / Real48(0), big);
  EXPECT_EQ(Real48(-7) / Real48(0), Real48::Largest(true));
  Real48 tiny = Real48::FromFields(false, 1, Real48::kHiddenBit);
  EXPECT_TRUE((tiny / Real48(4)).isZero());
  EXPECT_TRUE((tiny * tiny).isZero());
}

TEST(Real48Compare, OrdersLikeTheValues) {
  std::vector<Real48> v = RandomReals(21, 3000, -40, 40);
  v.push_back(Real48(0));
  for (std::size_t n = 0; n + 1 < v.size(); ++n) {
    long double a = ToLongDouble(v[n]), b = ToLongDouble(v[n + 1]);
    EXPECT_EQ(v[n] < v[n + 1], a < b);
    EXPECT_EQ(v[n] > v[n + 1], a > b);
    EXPECT_EQ(v[n] <= v[n + 1], a <= b);
    EXPECT_EQ(v[n] == v[n + 1], a == b);
    EXPECT_EQ(v[n] < v[n], false);
  }
}

// Trunc and Round of both real types: the same table, since the deliverables must agree.
template <class R>
class RealToInteger : public ::testing::Test {};
using RealTypes = ::testing::Types<Real48, RealHw>;
TYPED_TEST_SUITE(RealToInteger, RealTypes);

TYPED_TEST(RealToInteger, TruncTowardZeroRoundHalvesAwayFromZero) {
  using R = TypeParam;
  struct Case {
    std::int32_t numerator, denominator;
    std::int32_t trunc, round;
  };
  const Case cases[] = {
      {5, 2, 2, 3},     {-5, 2, -2, -3},  {3, 2, 1, 2},       {-3, 2, -1, -2},   {1, 2, 0, 1},
      {-1, 2, 0, -1},   {7, 3, 2, 2},     {-7, 3, -2, -2},    {8, 3, 2, 3},      {-8, 3, -2, -3},
      {49, 100, 0, 0},  {-49, 100, 0, 0}, {1400, 75, 18, 19}, {440, 15, 29, 29}, {0, 5, 0, 0},
      {1, 1000000, 0, 0}, {2147483647, 1, 2147483647, 2147483647}, {-2147483647 - 1, 1, -2147483647 - 1, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    R v = R(c.numerator) / R(c.denominator);
    EXPECT_EQ(Trunc(v), c.trunc) << c.numerator << "/" << c.denominator;
    EXPECT_EQ(Round(v), c.round) << c.numerator << "/" << c.denominator;
  }
  // Beyond the 32-bit range both saturate.
  R huge = R(2147483647) * R(4);
  EXPECT_EQ(Trunc(huge), 2147483647);
  EXPECT_EQ(Round(-huge), -2147483647 - 1);
  EXPECT_EQ(Round(R(2147483647) + R(1) / R(2)), 2147483647);
}

TEST(Real48ToInteger, AgreesWithTheHardwareOnRandomValues) {
  for (const Real48& r : RandomReals(31, 20000, -3, 30)) {
    long double v = ToLongDouble(r);
    EXPECT_EQ(Trunc(r), static_cast<std::int32_t>(std::trunc(v)));
    EXPECT_EQ(Round(r), static_cast<std::int32_t>(std::round(v)));
  }
}

// Sine and cosine: the nearest 48-bit value to the hardware's, except within a hair of a tie,
// where the hardware's own last-bit error could decide either way.
struct TrigRange {
  const char* name;
  int minExp, maxExp;
};

class Real48Trig : public ::testing::TestWithParam<TrigRange> {};

TEST_P(Real48Trig, IsTheNearestValue) {
  const TrigRange& range = GetParam();
  int skipped = 0;
  const int kValues = 20000;
  for (const Real48& x : RandomReals(41, kValues, range.minExp, range.maxExp)) {
    long double v = ToLongDouble(x);
    for (int which = 0; which < 2; ++which) {
      viewtest::Rounded expected = RoundTo48(which == 0 ? std::sin(v) : std::cos(v), 64);
      if (expected.nearTie) {
        ++skipped;
        continue;
      }
      Real48 got = which == 0 ? Sin(x) : Cos(x);
      ASSERT_EQ(got, expected.value) << (which == 0 ? "sin " : "cos ") << static_cast<double>(v);
    }
  }
  // Few-bit arguments give cosines of 1 - x^2/2 right at a tie; they are settled below.
  EXPECT_LT(skipped, kValues / 100);
}

TEST(Real48Trig, ResultsJustBesideATie) {
  struct Case {
    int exponent;  // x = 2^exponent
    bool cosine;
    long double expected;
  };
  const Case cases[] = {
      {-20, true, 1.0L},                      // 1 - 2^-41 + x^4/24: just above the tie, up to 1
      {-21, true, 1.0L},                      // 1 - 2^-43
      {-19, true, 1.0L - std::ldexp(1.0L, -39)},  // 1 - 2^-39 + x^4/24, exact but for a hair
      {-20, false, std::ldexp(1.0L, -20)},    // x - x^3/6: x^3/6 is below half a unit of x
  };
  for (const Case& c : cases) {
    Real48 x = Real48::FromFields(false, Real48::kBias + c.exponent, Real48::kHiddenBit);
    EXPECT_EQ(ToLongDouble(c.cosine ? Cos(x) : Sin(x)), c.expected) << c.exponent << (c.cosine ? " cos" : " sin");
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, Real48Trig,
                         ::testing::Values(TrigRange{"tiny", -60, -20}, TrigRange{"small", -20, -1},
                                           TrigRange{"angles", -1, 3}, TrigRange{"large", 3, 40},
                                           TrigRange{"huge", 40, 126}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Real48Trig, WholeDegreesAsTheViewConvertsThem) {
  int compared = 0;
  for (int degrees = -720; degrees <= 720; ++degrees) {
    Real48 a = Real48(degrees) * Real48::Pi() / Real48(180);
    long double v = ToLongDouble(a);
    for (int which = 0; which < 2; ++which) {
      viewtest::Rounded expected = RoundTo48(which == 0 ? std::sin(v) : std::cos(v), 64);
      if (expected.nearTie) continue;
      ++compared;
      EXPECT_EQ(which == 0 ? Sin(a) : Cos(a), expected.value) << (which == 0 ? "sin " : "cos ") << degrees;
    }
  }
  EXPECT_GT(compared, 2800);
  EXPECT_EQ(Sin(Real48(0)), Real48(0));
  EXPECT_EQ(Cos(Real48(0)), Real48(1));
  EXPECT_EQ(Sin(-Real48(1)), -Sin(Real48(1)));
  EXPECT_EQ(Cos(-Real48(1)), Cos(Real48(1)));
}

}  // namespace
