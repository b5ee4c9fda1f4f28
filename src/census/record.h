// The census's output, one JSON line a soup:
//
//   {"rules":"LIFE.KFG","soup":517,"outcome":"oscillator","t0":143,"period":6,"shift":[0,0,0],
//    "population":[12,9,0],"objects":["9-...","12-..."]}
//
// t0, period and shift are null where the outcome gives none; objects, the codes of a still
// life's or an oscillator's objects, are null for every other outcome.
#pragma once

#include <string>
#include <string_view>

#include "census/outcome.h"

namespace census {

struct Record {
  std::string rules;   // the rule configuration as the census was given it
  SoupResult result;

  bool operator==(const Record&) const = default;
};

// The line without its line end.
std::string RecordLine(const Record& record);

// A line as RecordLine writes it, or any JSON object with these members (others are ignored,
// those that are null may be left out), the objects' codes all codes. False, with the reason,
// for anything else.
bool ParseRecord(std::string_view line, Record& record, std::string& why);

}  // namespace census
