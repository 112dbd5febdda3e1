// PNG pages through libpng's simplified writer, which reports failures by
// its result (no long jumps through our frames).
#include <png.h>

#include <cerrno>
#include <string>

#include "platform/graphics/backend.hpp"
#include "platform/platform.hpp"

namespace gfx::detail {

int png_write(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB;
  // Encoded in memory first, so that the page is written whole or not at all.
  png_alloc_size_t size = 0;
  std::string bytes;
  int ok = png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), w * 3, nullptr);
  if (ok) {
    bytes.resize(size);
    ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), w * 3, nullptr);
    bytes.resize(size);
  }
  png_image_free(&image);
  if (!ok) return plat::errno_status(ENOMEM);
  return plat::write_file_whole(path, bytes);
}

}  // namespace gfx::detail
