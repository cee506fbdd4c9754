// What the fuzz targets share: the input split into texts at the first line breaks, or written to a file.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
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

// The file a target hands its input in: one for the whole run, removed at exit.
inline const std::string& RunFile() {
  static const std::string name = [] {
    char path[] = "/tmp/rovan_fuzz_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) std::abort();
    close(fd);
    std::atexit([] { std::remove(RunFile().c_str()); });
    return std::string(path);
  }();
  return name;
}

// Writes bytes as the whole content of RunFile(), and gives its name.
inline const std::string& WriteRunFile(std::string_view bytes) {
  FILE* f = std::fopen(RunFile().c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return RunFile();
}

}  // namespace rovan::fuzz
