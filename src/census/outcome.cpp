#include "census/outcome.h"

namespace census {

namespace {
constexpr const char* kNames[kOutcomes] = {"died", "still", "oscillator", "ship", "unresolved"};
}

const char* OutcomeName(Outcome outcome) { return kNames[static_cast<int>(outcome)]; }

bool OutcomeNamed(std::string_view name, Outcome& outcome) {
  for (int i = 0; i < kOutcomes; ++i)
    if (name == kNames[i]) {
      outcome = static_cast<Outcome>(i);
      return true;
    }
  return false;
}

}  // namespace census
