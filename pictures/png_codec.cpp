#include "pictures/png_codec.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "pictures/image_reducer.h"
#include "pictures/picture_limits.h"

namespace rovan {
namespace {

// Deflate codes at most 258 bytes in 2 bits: no compressed stream holds more than 1032 times its size.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
// Ancillary chunks (profiles, texts) are refused beyond this once decompressed.
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;

// libpng reports errors through error_fn, which must not return: it jumps back to the setjmp of the
// function driving the decoder. Nothing is printed.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

class PngReader {
 public:
  PngReader() {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~PngReader() { png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  bool ok() const { return png_ != nullptr && info_ != nullptr; }
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// The file's bytes as libpng reads them; running out is an error, never a row of zeros.
struct Source {
  std::string_view bytes;
  std::size_t at = 8;  // past the signature, checked before

  static void Read(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->bytes.size() - source->at) png_error(png, "truncated");
    std::memcpy(out, source->bytes.data() + source->at, length);
    source->at += length;
  }
};

// The bytes of compressed image data (IDAT chunks) the file holds, as far as its chunks are whole.
std::uint64_t CompressedImageBytes(std::string_view bytes) {
  const auto u32 = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
  };
  std::uint64_t total = 0;
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t length = u32(at);
    if (length > bytes.size() - at - 12) break;
    if (bytes.compare(at + 4, 4, "IDAT") == 0) total += length;
    at += 12 + static_cast<std::size_t>(length);
  }
  return total;
}

// Everything between the caller's objects and libpng; only objects without destructors live in this
// frame, so the jump back from an error skips none.
bool RunDecode(const PngReader& reader, Source& source, std::vector<png_byte>& row, std::optional<ImageReducer>& reducer) {
  png_structp png = reader.png();
  png_infop info = reader.info();
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &source, Source::Read);
  png_set_sig_bytes(png, 8);
  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  // The declared size must be one the compressed data could hold before anything of that size is
  // taken: a few bytes claiming 32768 x 32768 are refused here.
  const std::uint64_t raw = static_cast<std::uint64_t>(height) * (png_get_rowbytes(png, info) + 1);
  if (width == 0 || height == 0 || raw / kMaxDeflateRatio > CompressedImageBytes(source.bytes)) return false;

  const png_byte colourType = png_get_color_type(png, info);
  png_set_expand(png);  // palette to RGB, small greys to 8 bits, transparency to alpha
  png_set_strip_16(png);
  if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) return false;

  // Interlaced pictures are read pass by pass, each pass's pixels sent to their place: no buffer of
  // the full size is ever needed.
  const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  const std::int64_t budget = interlaced && static_cast<std::int64_t>(w) * h > kMaxDecodedPixels
                                  ? kMaxDecodedPixels / 8  // their sums are kept whole: 16 bytes a pixel
                                  : kMaxDecodedPixels;
  reducer.emplace(w, h, ImageReducer::FactorFor(w, h, budget), !interlaced);
  row.resize(static_cast<std::size_t>(width) * 4);
  for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
    const png_uint_32 columns = interlaced ? PNG_PASS_COLS(width, pass) : width;
    const png_uint_32 rows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
    if (columns == 0 || rows == 0) continue;  // libpng skips empty passes too
    const int first = interlaced ? static_cast<int>(PNG_PASS_START_COL(pass)) : 0;
    const int step = interlaced ? 1 << PNG_PASS_COL_SHIFT(pass) : 1;
    for (png_uint_32 r = 0; r < rows; ++r) {
      png_read_row(png, row.data(), nullptr);
      const png_uint_32 y = interlaced ? PNG_ROW_FROM_PASS_ROW(r, pass) : r;
      reducer->Add(static_cast<int>(y), first, step, row.data(), static_cast<int>(columns));
    }
  }
  return true;
}

// libpng's simplified interface, for writing: it keeps its own png_struct and jumps out of it on
// errors internally; the guard frees what it holds on every path.
class PngImage {
 public:
  PngImage() {
    std::memset(&image_, 0, sizeof image_);
    image_.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image_); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  png_image* get() { return &image_; }

 private:
  png_image image_;
};

}  // namespace

std::optional<DecodedImage> DecodePng(std::string_view bytes) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) return std::nullopt;
  const PngReader reader;
  if (!reader.ok()) return std::nullopt;
  Source source{bytes};
  std::vector<png_byte> row;
  std::optional<ImageReducer> reducer;
  if (!RunDecode(reader, source, row, reducer)) return std::nullopt;
  DecodedImage decoded;
  decoded.width = static_cast<int>(png_get_image_width(reader.png(), reader.info()));
  decoded.height = static_cast<int>(png_get_image_height(reader.png(), reader.info()));
  decoded.image = reducer->Finish();
  return decoded;
}

std::string EncodePng(const RgbaImage& image) {
  PngImage png;
  png.get()->width = static_cast<png_uint_32>(image.width);
  png.get()->height = static_cast<png_uint_32>(image.height);
  png.get()->format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(*png.get(), size, 0, image.pixels.data(), 0, nullptr)) return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(png.get(), out.data(), &size, 0, image.pixels.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace rovan
