// Pictures whose declared size is large, written byte by byte: PNG files of 1-bit grey rows (plain
// or interlaced) or of any IHDR over given compressed data, progressive JPEG files holding one DC
// scan, and 1-bit bitmaps. Tests give them data that backs their size or not.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "tests/pictures/picture_fixtures.h"

namespace rovan::test {

inline void PutBE(std::string& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A zlib stream of what is added, compressed as it comes.
class Deflater {
 public:
  Deflater() { deflateInit(&stream_, Z_BEST_COMPRESSION); }
  ~Deflater() { deflateEnd(&stream_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  void Add(std::string_view bytes) { Run(bytes, Z_NO_FLUSH); }
  std::string Finish() {
    Run({}, Z_FINISH);
    return std::move(out_);
  }

 private:
  void Run(std::string_view bytes, int flush) {
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream_.avail_in = static_cast<uInt>(bytes.size());
    do {
      char buffer[65536];
      stream_.next_out = reinterpret_cast<Bytef*>(buffer);
      stream_.avail_out = sizeof buffer;
      deflate(&stream_, flush);
      out_.append(buffer, sizeof buffer - stream_.avail_out);
    } while (stream_.avail_out == 0);
  }

  z_stream stream_{};
  std::string out_;
};

// A PNG file: its header as given, one IDAT chunk holding zlibData, the end chunk.
inline std::string PngFile(std::uint32_t width, std::uint32_t height, int depth, int colourType, bool interlaced,
                           std::string_view zlibData) {
  const auto chunk = [](std::string& out, const char* type, std::string_view data) {
    PutBE(out, static_cast<std::uint32_t>(data.size()), 4);
    const std::string body = type + std::string(data);
    out += body;
    PutBE(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))), 4);
  };
  std::string header;
  PutBE(header, width, 4);
  PutBE(header, height, 4);
  header += static_cast<char>(depth);
  header += static_cast<char>(colourType);
  header += std::string("\0\0", 2);
  header += static_cast<char>(interlaced ? 1 : 0);
  std::string png = "\x89PNG\r\n\x1A\n";
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", zlibData);
  chunk(png, "IEND", {});
  return png;
}

// A 1-bit grey PNG whose pixel (x, y) is white when white(x, y), in Adam7 passes when interlaced.
inline std::string GreyBitsPng(int width, int height, bool interlaced, const std::function<bool(int, int)>& white) {
  struct Pass {
    int x0, y0, dx, dy;
  };
  static constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  static constexpr Pass kWhole[] = {{0, 0, 1, 1}};
  Deflater deflater;
  for (const Pass& pass : interlaced ? std::span<const Pass>(kAdam7) : std::span<const Pass>(kWhole)) {
    const int columns = width > pass.x0 ? (width - pass.x0 + pass.dx - 1) / pass.dx : 0;
    const int rows = height > pass.y0 ? (height - pass.y0 + pass.dy - 1) / pass.dy : 0;
    if (columns == 0 || rows == 0) continue;
    std::string row(1 + static_cast<std::size_t>(columns + 7) / 8, '\0');  // filter 0, then the bits
    for (int r = 0; r < rows; ++r) {
      std::fill(row.begin() + 1, row.end(), '\0');
      for (int c = 0; c < columns; ++c) {
        if (white(pass.x0 + c * pass.dx, pass.y0 + r * pass.dy)) row[1 + static_cast<std::size_t>(c / 8)] |= static_cast<char>(0x80 >> (c % 8));
      }
      deflater.Add(row);
    }
  }
  return PngFile(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 1, 0, interlaced, deflater.Finish());
}

// A grey progressive JPEG with one DC scan whose Huffman table has a single one-bit code: each zero
// bit of the entropy data is a block of mid grey. Blocks beyond the data are missing.
inline std::string DcOnlyProgressiveJpeg(int width, int height, std::size_t dataBytes) {
  std::string jpeg("\xFF\xD8", 2);
  jpeg += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
  jpeg += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');  // quantisation: all ones
  jpeg += std::string("\xFF\xC2\x00\x0B\x08", 5);                              // progressive frame, 8 bits
  PutBE(jpeg, static_cast<std::uint32_t>(height), 2);
  PutBE(jpeg, static_cast<std::uint32_t>(width), 2);
  jpeg += std::string("\x01\x01\x11\x00", 4);                   // one component, 1 x 1, table 0
  jpeg += std::string("\xFF\xC4\x00\x14\x00\x01", 6) + std::string(15, '\0') + std::string(1, '\0');  // DC table 0
  jpeg += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x00", 10);  // the DC scan
  jpeg += std::string(dataBytes, '\0');
  jpeg += std::string("\xFF\xD9", 2);
  return jpeg;
}

// The bytes a DC-only picture of that size needs: a bit per 8 x 8 block.
inline std::size_t DcOnlyBytes(int width, int height) {
  return (static_cast<std::size_t>((width + 7) / 8) * static_cast<std::size_t>((height + 7) / 8) + 7) / 8;
}

// A 1-bit bitmap, black and white, pixel (x, y) white when white(x, y).
inline std::string BitsBmp(int width, int height, const std::function<bool(int, int)>& white) {
  const std::size_t stride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  std::string bmp = "BM";
  PutLE(bmp, static_cast<std::uint32_t>(62 + stride * static_cast<std::size_t>(height)), 4);
  PutLE(bmp, 0, 4);
  PutLE(bmp, 62, 4);
  for (std::uint32_t v : {40u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)}) PutLE(bmp, v, 4);
  PutLE(bmp, 1, 2);
  PutLE(bmp, 1, 2);
  for (std::uint32_t v : {0u, 0u, 0u, 0u, 2u, 0u}) PutLE(bmp, v, 4);
  PutLE(bmp, 0x00000000, 4);  // black
  PutLE(bmp, 0x00FFFFFF, 4);  // white
  std::string row(stride, '\0');
  for (int y = height - 1; y >= 0; --y) {  // bottom-up
    std::fill(row.begin(), row.end(), '\0');
    for (int x = 0; x < width; ++x) {
      if (white(x, y)) row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    }
    bmp += row;
  }
  return bmp;
}

}  // namespace rovan::test
