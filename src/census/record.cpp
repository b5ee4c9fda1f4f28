#include "census/record.h"

#include <charconv>
#include <limits>

#include "census/detail/json.h"
#include "census/objects.h"

namespace census {

namespace {

using detail::JsonValue;

template <class T>
std::string NumberOrNull(const std::optional<T>& value) {
  return value ? std::to_string(*value) : "null";
}

template <class T, std::size_t N>
std::string List(const std::array<T, N>& values) {
  std::string text = "[";
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) text += ',';
    text += std::to_string(values[i]);
  }
  return text + "]";
}

// A whole number in [low, high] written as JSON writes one.
template <class T>
bool Whole(const JsonValue* v, T low, T high, T& out) {
  if (v == nullptr || v->kind != JsonValue::Kind::Number) return false;
  const char* end = v->text.data() + v->text.size();
  const auto [stop, error] = std::from_chars(v->text.data(), end, out);
  return error == std::errc{} && stop == end && out >= low && out <= high;
}

bool IsNull(const JsonValue* v) { return v == nullptr || v->kind == JsonValue::Kind::Null; }

template <class T>
bool Three(const JsonValue* v, T low, T high, std::array<T, 3>& out) {
  if (v == nullptr || v->kind != JsonValue::Kind::Array || v->items.size() != 3) return false;
  for (int i = 0; i < 3; ++i)
    if (!Whole(&v->items[static_cast<std::size_t>(i)], low, high, out[static_cast<std::size_t>(i)])) return false;
  return true;
}

bool Refuse(std::string& why, const std::string& text) {
  why = text;
  return false;
}

}  // namespace

std::string RecordLine(const Record& record) {
  const SoupResult& r = record.result;
  std::string line = "{\"rules\":";
  detail::AppendJsonString(line, record.rules);
  line += ",\"soup\":" + std::to_string(r.soup) + ",\"outcome\":\"" + OutcomeName(r.outcome) +
          "\",\"t0\":" + NumberOrNull(r.t0) + ",\"period\":" + NumberOrNull(r.period) +
          ",\"shift\":" + (r.shift ? List(*r.shift) : "null") + ",\"population\":" + List(r.population) +
          ",\"objects\":";
  if (!r.objects) {
    line += "null}";
    return line;
  }
  line += "[";
  for (std::size_t i = 0; i < r.objects->size(); ++i) {
    if (i > 0) line += ',';
    detail::AppendJsonString(line, (*r.objects)[i]);
  }
  line += "]}";
  return line;
}

bool ParseRecord(std::string_view line, Record& record, std::string& why) {
  JsonValue v;
  if (!detail::ParseJson(line, v, why)) return false;
  if (v.kind != JsonValue::Kind::Object) return Refuse(why, "the line is no JSON object");
  record = Record{};
  SoupResult& r = record.result;
  const JsonValue* rules = v.Member("rules");
  if (rules == nullptr || rules->kind != JsonValue::Kind::String) return Refuse(why, "\"rules\" is not a text");
  record.rules = rules->text;
  if (!Whole<std::uint64_t>(v.Member("soup"), 0, std::numeric_limits<std::uint64_t>::max(), r.soup))
    return Refuse(why, "\"soup\" is not a soup's number");
  const JsonValue* outcome = v.Member("outcome");
  if (outcome == nullptr || outcome->kind != JsonValue::Kind::String || !OutcomeNamed(outcome->text, r.outcome))
    return Refuse(why, "\"outcome\" is none of died, still, oscillator, ship and unresolved");
  if (!Three<std::uint32_t>(v.Member("population"), 0, 21952, r.population))
    return Refuse(why, "\"population\" is not three counts of cells");

  // What each outcome reports, and nothing more.
  const bool hasT0 = r.outcome != Outcome::Unresolved;
  const bool hasPeriod = hasT0 && r.outcome != Outcome::Died;
  const std::string outcomeName = OutcomeName(r.outcome);
  int number = 0;
  if (hasT0) {
    if (!Whole(v.Member("t0"), 0, std::numeric_limits<int>::max(), number))
      return Refuse(why, "\"t0\" of a soup that is " + outcomeName + " is not a generation");
    r.t0 = number;
  } else if (!IsNull(v.Member("t0"))) {
    return Refuse(why, "\"t0\" of an unresolved soup is not null");
  }
  if (hasPeriod) {
    if (!Whole(v.Member("period"), 1, std::numeric_limits<int>::max(), number))
      return Refuse(why, "\"period\" of a soup that is " + outcomeName + " is not a period");
    r.period = number;
    std::array<int, 3> shift{};
    if (!Three(v.Member("shift"), -27, 27, shift)) return Refuse(why, "\"shift\" is not three steps along the axes");
    const bool moves = shift != std::array<int, 3>{0, 0, 0};
    if (moves != (r.outcome == Outcome::Ship))
      return Refuse(why, "\"shift\" of a soup that is " + outcomeName + (moves ? " is not 0, 0, 0" : " is 0, 0, 0"));
    r.shift = shift;
  } else if (!IsNull(v.Member("period")) || !IsNull(v.Member("shift"))) {
    return Refuse(why, "\"period\" and \"shift\" of a soup that is " + outcomeName + " are not null");
  }
  const JsonValue* objects = v.Member("objects");
  if (r.outcome == Outcome::Still || r.outcome == Outcome::Oscillator) {
    if (objects == nullptr || objects->kind != JsonValue::Kind::Array)
      return Refuse(why, "\"objects\" of a soup that is " + outcomeName + " is not a list");
    std::vector<std::string> codes;
    for (const JsonValue& code : objects->items) {
      if (code.kind != JsonValue::Kind::String) return Refuse(why, "an object's code is not a text");
      Pattern object;
      if (!DecodeObject(code.text, object, why)) return false;
      codes.push_back(code.text);
    }
    r.objects = std::move(codes);
  } else if (!IsNull(objects)) {
    return Refuse(why, "\"objects\" of a soup that is " + outcomeName + " is not null");
  }
  return true;
}

}  // namespace census
