// PNG snapshots of video memory, through libpng.
#include "pc/emu/frontend/snapshot.h"

#include <errno.h>
#include <png.h>

#include <cstdio>
#include <cstring>

#include "pc/emu/machine/user_side.h"

namespace emu {
namespace {
// libpng's own handler prints its message; the callers say what failed.
[[noreturn]] void QuietPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
}  // namespace

std::vector<uint16_t> ScreenPixels(const VideoView& video) {
  std::vector<uint16_t> pixels(VideoView::Width * VideoView::Height);
  for (uint32_t y = 0; y < VideoView::Height; ++y)
    for (uint32_t x = 0; x < VideoView::Width; ++x) pixels[y * VideoView::Width + x] = video.Pixel(x, y);
  return pixels;
}

bool WritePng(std::FILE* f, const std::vector<uint16_t>& pixels, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietPngError, nullptr);
  png_infop info = png_create_info_struct(png);
  // Made before the jump point: a failed write jumps back over nothing that
  // would then not be destroyed.
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 1);  // snapshots are many: speed over size
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Widen565(pixels[static_cast<size_t>(y) * width + x], &row[x * 3]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return !std::ferror(f);
}

std::string WriteScreenPng(NewFile& file, const VideoView& video) {
  if (file.stream() == nullptr) return file.error();
  errno = 0;
  if (!WritePng(file.stream(), ScreenPixels(video), VideoView::Width, VideoView::Height))
    return errno != 0 ? std::strerror(errno) : "the PNG could not be written";
  return file.Close() ? "" : file.error();
}

std::string SaveScreenPng(const std::string& path, const VideoView& video, NewFile::InUse inUse) {
  NewFile file(path);
  std::string why = WriteScreenPng(file, video);
  if (!why.empty()) return why;
  file.Name(path, inUse);
  return file.error();
}

bool ReadPng(const std::string& path, std::vector<uint16_t>& pixels, int& width, int& height) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  width = static_cast<int>(png_get_image_width(png, info));
  height = static_cast<int>(png_get_image_height(png, info));
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_palette_to_rgb(png);
  png_read_update_info(png, info);
  std::vector<png_byte> row(png_get_rowbytes(png, info));
  pixels.assign(static_cast<size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (int x = 0; x < width; ++x) {
      uint8_t r = row[x * 3], g = row[x * 3 + 1], b = row[x * 3 + 2];
      pixels[static_cast<size_t>(y) * width + x] =
          static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

}  // namespace emu
