#pragma once
// A small JSON reader for the files the command line writes itself (the
// shares of a sharded study): objects, arrays, strings, numbers, true,
// false, null. Numbers read back exactly as common::JsonNumber wrote them.
// Each value keeps the span of text it was read from, so that a part of a
// file can be copied out unchanged.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace workflow {

struct TJsonMember;

struct TJsonValue {
  enum class TKind { Null, Bool, Number, String, Array, Object };
  TKind Kind = TKind::Null;
  bool Bool = false;
  double Number = 0;
  std::string String;                // UTF-8, escapes resolved
  std::vector<TJsonValue> Items;     // Array
  std::vector<TJsonMember> Members;  // Object, in file order
  std::size_t Begin = 0, End = 0;    // the value's text: [Begin, End)

  // The member of that name; null when this is no object or has none.
  const TJsonValue* Find(std::string_view name) const;
  // The member's number, or `fallback` when missing or not a number.
  double NumberOr(std::string_view name, double fallback) const;
};

// A member of an object. (A std::pair of the still incomplete TJsonValue
// inside TJsonValue does not compile with every standard library.)
struct TJsonMember {
  std::string Name;
  TJsonValue Value;
};

struct TJsonParse {
  std::optional<TJsonValue> Value;  // empty on error
  std::string Error;                // "at byte N: expected ..." when Value is empty
};

// Reads one JSON value (surrounding white space allowed, nothing after it).
TJsonParse ReadJson(std::string_view text);

}  // namespace workflow
