// Pixels as tests compare them: decoded PNG pictures (never PNG bytes) and
// the lit pixels of the graphics layer's memory screen.
#pragma once

#include <png.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/graphics.hpp"

namespace kt {

struct Picture {
  bool ok = false;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 8-bit RGB triples, row by row
};

inline Picture read_png(const std::string& path) {
  Picture p;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
  image.format = PNG_FORMAT_RGB;
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return p;
  }
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  p.ok = true;
  return p;
}

// A screen pixel: x, y.
using Px = std::pair<int, int>;

// The lit pixels of the screen (colour index other than 0).
inline std::set<Px> lit() {
  std::set<Px> s;
  for (int y = 0; y < gfx::screen_height(); ++y)
    for (int x = 0; x < gfx::screen_width(); ++x)
      if (gfx::pixel(x, y) != 0) s.insert({x, y});
  return s;
}

}  // namespace kt
