/*
 * Implements ASCII case helpers, trimming, integer parsing, field splitting and comma text over
 * string_view, copying only where a new string is returned. Case rules touch only 'a'..'z' and
 * 'A'..'Z', so other bytes, UTF-8 included, compare as they are. FieldInt chains FieldView,
 * TrimView and TryParseInt.
 */
#include "platform/text_utils.h"

#include <algorithm>
#include <cstdint>

namespace rovan {

std::string_view TrimView(std::string_view s) {
  // Every byte up to 0x20 counts as blank, control characters included; an all-blank text gives an
  // empty view.
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

bool ContainsNoCase(std::string_view s, std::string_view part) {
  // The bound i + part.size() <= s.size() keeps each window inside s; an empty part matches at
  // position 0, so it is always found.
  for (size_t i = 0; i + part.size() <= s.size(); ++i)
    if (EqualsNoCase(s.substr(i, part.size()), part)) return true;
  return false;
}

bool TryParseInt(std::string_view s, int& value) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  // Blanks are skipped before the sign but not after it: " -5" parses, "- 5" fails.
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A lone sign or prefix such as "-" or "$" has no digits and fails.
  if (i == s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = v * base + d;
    // The bound 2^31 lets "-2147483648" through before the sign is applied, and stopping at once
    // keeps v far from int64 overflow on long digit strings.
    if (v > INT64_C(2147483648)) return false;
  }
  if (negative) v = -v;
  // After the sign, 2147483648 without a minus is rejected here.
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<int>(v);
  return true;
}

std::string_view FieldView(std::string_view text, char sep, int k) {
  for (; k > 0; --k) {
    const size_t p = text.find(sep);
    if (p == std::string_view::npos) return {};
    text.remove_prefix(p + 1);
  }
  // When no separator follows, find returns npos and substr takes the rest, so the last field
  // needs no trailing separator.
  return text.substr(0, text.find(sep));
}

int FieldInt(std::string_view text, char sep, int k) {
  int value = 0;
  return TryParseInt(TrimView(FieldView(text, sep, k)), value) ? value : 0;
}

std::string CommaText(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    // Comparing addresses spots the first item, so equal strings later in the list still get their
    // comma.
    if (&item != &items.front()) out += ',';
    const bool quote = std::any_of(item.begin(), item.end(), [](char c) {
      return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"';
    });
    if (!quote) {
      out += item;
      continue;
    }
    out += '"';
    for (char c : item) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

}  // namespace rovan
