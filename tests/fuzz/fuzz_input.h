// What the fuzz targets share: the input split into texts at the first line breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rovan::fuzz {

// The next text of the input up to a "\n" (or the rest); the input moves past it.
inline std::string_view NextLine(std::string_view& rest) {
  size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return line;
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace rovan::fuzz
