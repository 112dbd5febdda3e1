// PNG pages through libpng's simplified writer, which reports failures by
// its result (no long jumps through our frames).
#include <png.h>

#include <cerrno>
#include <cstdio>

#include "platform/graphics/backend.hpp"
#include "platform/platform.hpp"

namespace gfx::detail {

int png_write(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB;
  errno = 0;
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), w * 3, nullptr);
  const int err = errno;
  png_image_free(&image);
  if (ok) return 0;
  std::remove(path.c_str());
  return plat::errno_status(err != 0 ? err : EIO);
}

}  // namespace gfx::detail
