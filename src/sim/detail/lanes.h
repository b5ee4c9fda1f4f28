// Groups of lanes for the step's passes over a plane: the compiler's vector types where it has
// them, so that one piece of code runs at whatever width the function it is inlined into is
// compiled for, and plain arrays elsewhere. Values travel by reference only, since passing a
// vector wider than the baseline by value would change the calling convention. A comparison
// gives all ones in the lanes where it holds; V(a == b) turns it into lanes of V.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__GNUC__)
#define VEXA_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define VEXA_ALWAYS_INLINE inline
#endif

namespace sim::lanes {

#if defined(__GNUC__) && !defined(VEXA_PORTABLE_LANES)

template <class L, int Bytes>
struct LanesType {
  typedef L type __attribute__((vector_size(Bytes)));
};
template <class L, int N>
using Lanes = typename LanesType<L, N * static_cast<int>(sizeof(L))>::type;

template <class To, class From>
VEXA_ALWAYS_INLINE void Widen(To& to, const From& from) {
  to = __builtin_convertvector(from, To);
}

#else

template <class L, int N>
struct Lanes {
  L lane[N];

  template <class F>
  static Lanes Each(F f) {
    Lanes r;
    for (int i = 0; i < N; ++i) r.lane[i] = static_cast<L>(f(i));
    return r;
  }
  friend Lanes operator+(const Lanes& a, const Lanes& b) { return Each([&](int i) { return a.lane[i] + b.lane[i]; }); }
  friend Lanes operator-(const Lanes& a, const Lanes& b) { return Each([&](int i) { return a.lane[i] - b.lane[i]; }); }
  friend Lanes operator&(const Lanes& a, const Lanes& b) { return Each([&](int i) { return a.lane[i] & b.lane[i]; }); }
  friend Lanes operator|(const Lanes& a, const Lanes& b) { return Each([&](int i) { return a.lane[i] | b.lane[i]; }); }
  friend Lanes operator^(const Lanes& a, const Lanes& b) { return Each([&](int i) { return a.lane[i] ^ b.lane[i]; }); }
  friend Lanes operator~(const Lanes& a) { return Each([&](int i) { return ~a.lane[i]; }); }
  friend Lanes operator>>(const Lanes& a, int n) { return Each([&](int i) { return a.lane[i] >> n; }); }
  friend Lanes operator==(const Lanes& a, const Lanes& b) {
    return Each([&](int i) { return a.lane[i] == b.lane[i] ? ~L{0} : L{0}; });
  }
  friend Lanes operator<(const Lanes& a, const Lanes& b) {
    return Each([&](int i) { return a.lane[i] < b.lane[i] ? ~L{0} : L{0}; });
  }
};

template <class To, class From>
void Widen(To& to, const From& from) {
  for (int i = 0; i < static_cast<int>(sizeof(to.lane) / sizeof(to.lane[0])); ++i) to.lane[i] = from.lane[i];
}

#endif

template <class V>
VEXA_ALWAYS_INLINE void Load(V& v, const void* from) {
  std::memcpy(&v, from, sizeof v);
}

template <class V>
VEXA_ALWAYS_INLINE void Store(void* to, const V& v) {
  std::memcpy(to, &v, sizeof v);
}

template <class V, class L>
VEXA_ALWAYS_INLINE void Splat(V& v, L value) {
  L each[sizeof(V) / sizeof(L)];
  for (L& e : each) e = value;
  std::memcpy(&v, each, sizeof v);
}

template <class V>
VEXA_ALWAYS_INLINE bool AnyLaneSet(const V& v) {
  static_assert(sizeof(V) % sizeof(std::uint64_t) == 0);
  std::uint64_t words[sizeof(V) / sizeof(std::uint64_t)];
  std::memcpy(words, &v, sizeof v);
  std::uint64_t any = 0;
  for (std::uint64_t w : words) any |= w;
  return any != 0;
}

}  // namespace sim::lanes
