// Test helper: a PNG file decoded into 8-bit RGBA pixels, to look at rendered pictures.
#pragma once

#include <png.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tqs_test {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  bool operator==(const Rgb&) const = default;
};

class PngImage {
 public:
  // Empty when the file is not a PNG that libpng can read.
  static std::optional<PngImage> Read(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    PngImage result;
    result.width_ = static_cast<int>(image.width);
    result.height_ = static_cast<int>(image.height);
    result.pixels_.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, result.pixels_.data(), 0, nullptr) == 0) {
      png_image_free(&image);
      return std::nullopt;
    }
    return result;
  }

  int width() const { return width_; }
  int height() const { return height_; }

  // The colour at pixel (x, y), the pixel's area being [x, x+1) x [y, y+1); black outside.
  Rgb At(double x, double y) const {
    const int px = static_cast<int>(x);
    const int py = static_cast<int>(y);
    if (x < 0 || y < 0 || px >= width_ || py >= height_) return {};
    const std::size_t at = (static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(px)) *
                           4;
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// "#rrggbb" as a colour.
inline Rgb ParseHexColour(std::string_view hex) {
  const auto channel = [&](std::size_t at) {
    return std::stoi(std::string(hex.substr(at, 2)), nullptr, 16);
  };
  return {channel(1), channel(3), channel(5)};
}

}  // namespace tqs_test
