// JSON values as the census reads its own records back: enough of JSON (RFC 8259) for any line a
// tool may have passed through, numbers kept as their text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace census::detail {

struct JsonMember;

struct JsonValue {
  enum class Kind { Null, Boolean, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::string text;   // a string's characters (UTF-8), or a number as written
  std::vector<JsonValue> items;
  std::vector<JsonMember> members;

  // The member of an object, or nullptr.
  const JsonValue* Member(std::string_view name) const;
};

struct JsonMember {
  std::string name;
  JsonValue value;
};

// One value and nothing but white space around it. False, with the reason, otherwise.
bool ParseJson(std::string_view text, JsonValue& value, std::string& why);

// Appends a JSON string literal of UTF-8 text; a byte that is no part of UTF-8 becomes U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace census::detail
