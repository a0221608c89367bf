/*
 * Parses JSON text by recursive descent into a TJsonValue tree, recording each value's byte span
 * Begin..End. All TParser methods advance one shared position and report failure by returning
 * false. Only the first failure's message is kept. ReadJson parses a single value and then
 * requires that nothing but whitespace follows it.
 */
#include "workflow/JsonReader.h"

#include "common/NumberText.h"

namespace workflow {

namespace {

class TParser {
 public:
  explicit TParser(std::string_view text) : text_(text) {}

  // Whitespace is skipped first, so Begin excludes leading whitespace. Depth counts the enclosing
  // containers.
  bool Value(TJsonValue& v, int depth) {
    Space();
    // A value nested more than 64 containers deep fails, which bounds the recursion.
    if (depth > 64) return Fail("nesting deeper than 64");
    if (pos_ >= text_.size()) return Fail("a value");
    v.Begin = pos_;
    const char c = text_[pos_];
    bool ok = false;
    if (c == '{')
      ok = Object(v, depth);
    else if (c == '[')
      ok = Array(v, depth);
    else if (c == '"') {
      v.Kind = TJsonValue::TKind::String;
      ok = String(v.String);
    } else if (Word("true")) {
      v.Kind = TJsonValue::TKind::Bool;
      v.Bool = ok = true;
    } else if (Word("false")) {
      v.Kind = TJsonValue::TKind::Bool;
      ok = true;
    } else if (Word("null")) {
      ok = true;
    } else {
      // Anything else goes to Number, which reports "a value" when no number character is present.
      ok = Number(v);
    }
    v.End = pos_;
    return ok;
  }

  bool AtEnd() {
    Space();
    // This succeeds only when nothing but whitespace remains.
    return pos_ == text_.size() || Fail("the end of the text");
  }
  const std::string& Error() const { return error_; }

 private:
  bool Fail(const std::string& expected) {
    // Later Fails from unwinding callers do not overwrite the first message, e.g. "at byte 5:
    // expected ':'".
    if (error_.empty()) error_ = "at byte " + std::to_string(pos_) + ": expected " + expected;
    return false;
  }
  void Space() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                   text_[pos_] == '\r' || text_[pos_] == '\t'))
      ++pos_;
  }
  bool Word(std::string_view w) {
    // substr clamps at the end of the text, so a short remainder simply fails to match.
    if (text_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }
  bool Expect(char c) {
    Space();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return Fail(std::string("'") + c + "'");
  }
  bool Object(TJsonValue& v, int depth) {
    v.Kind = TJsonValue::TKind::Object;
    ++pos_;
    Space();
    // After a comma a member name is required, so a trailing comma before '}' fails.
    if (pos_ < text_.size() && text_[pos_] == '}') return ++pos_, true;
    for (;;) {
      Space();
      std::string name;
      if (pos_ >= text_.size() || text_[pos_] != '"') return Fail("a member name");
      if (!String(name) || !Expect(':')) return false;
      TJsonValue member;
      if (!Value(member, depth + 1)) return false;
      // Duplicate names are kept in order, and Find returns the first of them.
      v.Members.push_back({std::move(name), std::move(member)});
      Space();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      return Expect('}');
    }
  }
  bool Array(TJsonValue& v, int depth) {
    v.Kind = TJsonValue::TKind::Array;
    ++pos_;
    Space();
    if (pos_ < text_.size() && text_[pos_] == ']') return ++pos_, true;
    for (;;) {
      TJsonValue item;
      // A trailing comma before ']' fails here, because Number finds no number character at ']'.
      if (!Value(item, depth + 1)) return false;
      v.Items.push_back(std::move(item));
      Space();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      return Expect(']');
    }
  }
  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  // Four hex digits give at most 0xFFFF, so three bytes suffice; for example, 0xE9 becomes 0xC3
  // 0xA9.
  void PutUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  bool String(std::string& out) {
    ++pos_;  // the opening quote
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      // Raw bytes below 0x20 are rejected, while bytes of 0x80 and above are copied unchanged.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("no control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash at the very end of the text falls through to the closing-quote failure.
      if (pos_ >= text_.size()) break;
      const char e = text_[pos_++];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'u': {
          unsigned cp = 0;
          for (int i = 0; i < 4; ++i) {
            const int h = pos_ < text_.size() ? Hex(text_[pos_]) : -1;
            if (h < 0) return Fail("four hexadecimal digits");
            cp = cp * 16 + static_cast<unsigned>(h);
            ++pos_;
          }
          PutUtf8(out, cp);
          break;
        }
        default:
          return Fail("an escape");
      }
    }
    return Fail("the closing quote");
  }
  bool Number(TJsonValue& v) {
    const std::size_t start = pos_;
    // Scans a permissive run of number characters and leaves validation to ParseNumber. On failure
    // pos_ returns to the start, so the error points at the number.
    while (pos_ < text_.size() &&
           std::string_view("+-0123456789.eE").find(text_[pos_]) != std::string_view::npos)
      ++pos_;
    if (pos_ == start) return Fail("a value");
    const std::string digits(text_.substr(start, pos_ - start));
    if (!common::ParseNumber(digits, v.Number)) {
      pos_ = start;
      return Fail("a number");
    }
    v.Kind = TJsonValue::TKind::Number;
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace

const TJsonValue* TJsonValue::Find(std::string_view name) const {
  // This is a linear search in member order.
  for (const auto& [key, value] : Members)
    if (key == name) return &value;
  return nullptr;
}

double TJsonValue::NumberOr(std::string_view name, double fallback) const {
  const TJsonValue* v = Find(name);
  // The fallback covers both a missing member and a member that is not a number.
  return v && v->Kind == TKind::Number ? v->Number : fallback;
}

TJsonParse ReadJson(std::string_view text) {
  TParser parser(text);
  TJsonValue value;
  // On failure the optional is empty and the error carries the first message.
  if (!parser.Value(value, 0) || !parser.AtEnd()) return {std::nullopt, parser.Error()};
  return {std::move(value), {}};
}

}  // namespace workflow
