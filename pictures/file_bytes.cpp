/*
 * Reads a whole file into a string and writes a string to a file, both in binary mode, reporting
 * failure as nullopt or false.
 */
#include "pictures/file_bytes.h"

#include <fstream>
#include <iterator>

namespace rovan {

std::optional<std::string> ReadFileBytes(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Reaching the end of the file sets eof and fail, which are normal here; only bad marks a read
  // error.
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool WriteFileBytes(const std::string& fileName, std::string_view bytes) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // close flushes the stream, so the fail check covers a failed open, write or flush.
  out.close();
  return !out.fail();
}

}  // namespace rovan
