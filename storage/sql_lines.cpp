/*
 * Keeps a query's SQL as a list of lines. Each mutator bumps version_ after editing, so readers
 * can tell when the text changed.
 */
#include "storage/sql_lines.h"

#include <stdexcept>

namespace rovan {

void SqlLines::Add(std::string line) {
  lines_.push_back(std::move(line));
  ++version_;
}

void SplitLines(std::string_view text, std::vector<std::string>& lines) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* a = p;
    while (a < end && *a != '\r' && *a != '\n') ++a;
    lines.emplace_back(p, a);
    // A "\r\n" pair counts as one break, and a lone "\r" or "\n" counts on its own. A break at the
    // very end moves p to end, so no empty line is added.
    if (a + 1 < end && a[0] == '\r' && a[1] == '\n') ++a;
    p = a + 1;
  }
}

void SqlLines::SetText(std::string_view text) {
  lines_.clear();
  SplitLines(text, lines_);
  ++version_;
}

void SqlLines::Clear() {
  lines_.clear();
  ++version_;
}

void SqlLines::Put(size_t index, std::string line) {
  // The range check comes before any change, so a failed Put leaves the lines and version
  // untouched.
  if (index >= lines_.size()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  lines_[index] = std::move(line);
  ++version_;
}

std::string SqlLines::Text() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace rovan
