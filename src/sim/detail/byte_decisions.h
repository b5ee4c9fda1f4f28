// Deciding cells 16 byte lanes at a time without byte shuffles, as the baseline width must: a
// single-count table's packed entry by compare-and-select over its steps, then the field of each
// lane's own state, and the slot's new byte. Shared by the baseline's ring of x-slabs and its box
// step.
#pragma once

#include <cstdint>
#include <cstring>

#include "sim/detail/lanes.h"
#include "sim/detail/step_decisions.h"

namespace sim::bytes {

constexpr int kBytes = 16;
using Bytes = lanes::Lanes<std::uint8_t, kBytes>;
// Counts and table indices lie below 32, so they compare as signed bytes: one instruction where
// unsigned bytes take three.
using SignedBytes = lanes::Lanes<std::int8_t, kBytes>;

template <class To, class From>
VEXA_ALWAYS_INLINE To As(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// A table's steps in vectors: an index above below[k] has passed step k.
struct StepLanes {
  int steps;
  SignedBytes first, below[kCountSteps], change[kCountSteps];
};

inline StepLanes LanesOfSteps(const EntrySteps& table) {
  StepLanes v;
  v.steps = table.steps;
  lanes::Splat(v.first, static_cast<std::int8_t>(table.first));
  for (int k = 0; k < table.steps; ++k) {
    lanes::Splat(v.below[k], static_cast<std::int8_t>(table.at[k] - 1));
    lanes::Splat(v.change[k], static_cast<std::int8_t>(table.change[k]));
  }
  return v;
}

// The packed entries of n vectors of indices 0..31, from the entry of 0 changed at each step
// passed. The steps are taken by one jump into a run of them rather than a test after each.
template <int N>
VEXA_ALWAYS_INLINE void EntriesBySteps(const StepLanes& v, const Bytes (&index)[N], Bytes (&entry)[N]) {
  static_assert(kCountSteps == 12);
  SignedBytes i[N], e[N];
  for (int n = 0; n < N; ++n) {
    i[n] = As<SignedBytes>(index[n]);
    e[n] = v.first;
  }
  const auto step = [&](int k) {
    for (int n = 0; n < N; ++n) e[n] = e[n] ^ (SignedBytes(v.below[k] < i[n]) & v.change[k]);
  };
  switch (v.steps) {
    case 12: step(11); [[fallthrough]];
    case 11: step(10); [[fallthrough]];
    case 10: step(9); [[fallthrough]];
    case 9: step(8); [[fallthrough]];
    case 8: step(7); [[fallthrough]];
    case 7: step(6); [[fallthrough]];
    case 6: step(5); [[fallthrough]];
    case 5: step(4); [[fallthrough]];
    case 4: step(3); [[fallthrough]];
    case 3: step(2); [[fallthrough]];
    case 2: step(1); [[fallthrough]];
    case 1: step(0); [[fallthrough]];
    default: break;
  }
  for (int n = 0; n < N; ++n) entry[n] = As<Bytes>(e[n]);
}

// Each byte's upper bits moved down by n, as 16-bit lanes do it: the bits that come over from
// the next byte land above the 2 bits the decision keeps.
VEXA_ALWAYS_INLINE Bytes ShiftedDown(const Bytes& v, int n) {
  return As<Bytes>(As<lanes::Lanes<std::uint16_t, kBytes / 2>>(v) >> n);
}

// The field of the own state's low 2 bits in each packed entry: bit 1 picks the upper 4 bits,
// bit 0 then the upper 2 of those.
VEXA_ALWAYS_INLINE Bytes OwnField(const Bytes& entry, const Bytes& own) {
  Bytes one, two, three;
  lanes::Splat(one, std::uint8_t{1});
  lanes::Splat(two, std::uint8_t{2});
  lanes::Splat(three, std::uint8_t{3});
  const Bytes upperHalf = Bytes((own & two) == two);
  const Bytes e = entry ^ ((entry ^ ShiftedDown(entry, 4)) & upperHalf);
  const Bytes upperQuarter = Bytes((own & one) == one);
  return (e ^ ((e ^ ShiftedDown(e, 2)) & upperQuarter)) & three;
}

// A slot's byte after the decision: `held` where the decided state is the own state, whose low
// 2 bits are compared, so a lane that is no cell, whose entry keeps every state, keeps its byte.
VEXA_ALWAYS_INLINE Bytes Decided(const Bytes& held, const Bytes& decision, const Bytes& own) {
  Bytes three;
  lanes::Splat(three, std::uint8_t{3});
  const Bytes kept = Bytes(decision == (own & three));
  return held ^ ((held ^ decision) & ~kept);
}

// A slot's byte from `result`, 0x80 | the state a rule makes of the cell or 0 where none fires:
// the state where a rule fires, `held` elsewhere, as the plain step writes `next`.
VEXA_ALWAYS_INLINE Bytes DecidedByResult(const Bytes& held, const Bytes& result) {
  Bytes three;
  lanes::Splat(three, std::uint8_t{3});
  SignedBytes none;
  lanes::Splat(none, std::int8_t{0});
  const Bytes fires = As<Bytes>(SignedBytes(As<SignedBytes>(result) < none));
  return held ^ ((held ^ (result & three)) & fires);
}

}  // namespace sim::bytes
