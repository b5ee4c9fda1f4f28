#include "census/detail/json.h"

#include <cstdint>
#include <cstring>

namespace census::detail {

namespace {

// Values nested deeper than this are refused rather than risking the stack.
constexpr int kDeepest = 64;

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool Document(JsonValue& value, std::string& why) {
    if (!Value(value, 0)) {
      why = why_;
      return false;
    }
    Space();
    if (at_ != text_.size()) {
      why = "something follows the value at character " + std::to_string(at_ + 1);
      return false;
    }
    return true;
  }

 private:
  bool Fail(const std::string& what) {
    if (why_.empty()) why_ = what + " at character " + std::to_string(at_ + 1);
    return false;
  }
  void Space() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  bool Take(char c) {
    Space();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return Fail("an unknown word");
    at_ += word.size();
    return true;
  }

  bool Value(JsonValue& v, int depth) {
    if (depth > kDeepest) return Fail("values nested too deep");
    Space();
    if (at_ == text_.size()) return Fail("a value is missing");
    switch (text_[at_]) {
      case 'n': v.kind = JsonValue::Kind::Null; return Word("null");
      case 't': v.kind = JsonValue::Kind::Boolean; v.boolean = true; return Word("true");
      case 'f': v.kind = JsonValue::Kind::Boolean; v.boolean = false; return Word("false");
      case '"': v.kind = JsonValue::Kind::String; return String(v.text);
      case '[': return Array(v, depth);
      case '{': return Object(v, depth);
      default: return Number(v);
    }
  }

  bool Array(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::Array;
    ++at_;
    if (Take(']')) return true;
    do {
      v.items.emplace_back();
      if (!Value(v.items.back(), depth + 1)) return false;
    } while (Take(','));
    return Take(']') || Fail("',' or ']' expected");
  }

  bool Object(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::Object;
    ++at_;
    if (Take('}')) return true;
    do {
      Space();
      if (at_ == text_.size() || text_[at_] != '"') return Fail("a member name expected");
      v.members.emplace_back();
      if (!String(v.members.back().name)) return false;
      if (!Take(':')) return Fail("':' expected");
      if (!Value(v.members.back().value, depth + 1)) return false;
    } while (Take(','));
    return Take('}') || Fail("',' or '}' expected");
  }

  bool Number(JsonValue& v) {
    v.kind = JsonValue::Kind::Number;
    const std::size_t start = at_;
    auto digits = [&] {
      const std::size_t from = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ > from;
    };
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (at_ < text_.size() && text_[at_] == '0') {
      ++at_;
    } else if (!digits()) {
      return Fail("a value expected");
    }
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!digits()) return Fail("digits expected after '.'");
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) return Fail("digits expected in the exponent");
    }
    v.text = std::string(text_.substr(start, at_ - start));
    return true;
  }

  bool Hex4(std::uint32_t& unit) {
    if (at_ + 4 > text_.size()) return Fail("four hexadecimal digits expected");
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      unit <<= 4;
      if (c >= '0' && c <= '9') unit |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') unit |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') unit |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return Fail("a hexadecimal digit expected");
    }
    return true;
  }

  static void Utf8(std::uint32_t code, std::string& out) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | code >> 18);
      out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool String(std::string& out) {
    ++at_;
    out.clear();
    while (true) {
      if (at_ == text_.size()) return Fail("a string is not closed");
      const char c = text_[at_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ == text_.size()) return Fail("a string is not closed");
      switch (text_[at_++]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t unit = 0;
          if (!Hex4(unit)) return false;
          if (unit >= 0xD800 && unit < 0xDC00 && text_.substr(at_, 2) == "\\u") {
            at_ += 2;
            std::uint32_t low = 0;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Fail("a lone surrogate");
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            return Fail("a lone surrogate");
          }
          Utf8(unit, out);
          break;
        }
        default: return Fail("an unknown escape");
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string why_;
};

// The length of the UTF-8 sequence at the start of `s`, 0 where it is none.
std::size_t Utf8Length(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const auto follows = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
  const unsigned char lead = b(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return follows(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!follows(1) || !follows(2)) return 0;
    if ((lead == 0xE0 && b(1) < 0xA0) || (lead == 0xED && b(1) >= 0xA0)) return 0;   // overlong, surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!follows(1) || !follows(2) || !follows(3)) return 0;
    if ((lead == 0xF0 && b(1) < 0x90) || (lead == 0xF4 && b(1) >= 0x90)) return 0;   // overlong, beyond U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

const JsonValue* JsonValue::Member(std::string_view name) const {
  for (const JsonMember& m : members)
    if (m.name == name) return &m.value;
  return nullptr;
}

bool ParseJson(std::string_view text, JsonValue& value, std::string& why) {
  value = JsonValue{};
  return Reader(text).Document(value, why);
}

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto plain = [](unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; };
  // Whether any of eight characters needs more than itself: a control character, a byte beyond
  // ASCII, a quote or a backslash (each test flags the words with such a byte, and only those).
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  const auto below = [](std::uint64_t w, std::uint64_t c) { return (w - c * kOnes) & ~w & kHighs; };
  const auto holds = [&](std::uint64_t w, char c) { return below(w ^ (static_cast<std::uint64_t>(c) * kOnes), 1); };
  const auto special = [&](std::uint64_t w) { return below(w, 0x20) | (w & kHighs) | holds(w, '"') | holds(w, '\\'); };
  out.reserve(out.size() + text.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    // Characters that stand for themselves go out a run at a time: object codes are nothing else.
    std::size_t run = i;
    for (std::uint64_t w; run + 8 <= text.size() && (std::memcpy(&w, text.data() + run, 8), special(w) == 0);) run += 8;
    while (run < text.size() && plain(static_cast<unsigned char>(text[run]))) ++run;
    out += text.substr(i, run - i);
    if ((i = run) == text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      ++i;
    } else if (const std::size_t n = Utf8Length(text.substr(i)); n > 0) {
      out += text.substr(i, n);
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  out += '"';
}

}  // namespace census::detail
