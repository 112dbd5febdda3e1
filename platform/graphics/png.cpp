// PNG pages through libpng's simplified writer, which reports failures by
// its result (no long jumps through our frames).  A page holds at most 16
// colours, so it goes colour-mapped: the screen's indices as they are and
// its palette, packed by libpng to 4 bits a pixel, with the fast settings
// (no row filters, a low deflate level).
#include <png.h>

#include <cerrno>
#include <string>

#include "platform/graphics/backend.hpp"
#include "platform/platform.hpp"

namespace gfx::detail {

int png_write(const std::string& path, int w, int h, const std::vector<std::uint8_t>& index,
              const std::uint8_t (&palette)[16][3]) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.flags = PNG_IMAGE_FLAG_FAST;
  image.colormap_entries = 16;
  // Encoded in memory first, so that the page is written whole or not at all,
  // into room for the largest file the page can give, so that it is encoded
  // once.
  std::string bytes(PNG_IMAGE_PNG_SIZE_MAX(image), '\0');
  png_alloc_size_t size = bytes.size();
  const int ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, index.data(), w, &palette[0][0]);
  bytes.resize(ok ? size : 0);
  png_image_free(&image);
  if (!ok) return plat::errno_status(ENOMEM);
  return plat::write_file_whole(path, bytes);
}

}  // namespace gfx::detail
