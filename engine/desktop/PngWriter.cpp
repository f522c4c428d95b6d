/*
 * Converts between RGBA bitmaps and PNG files with libpng's simplified API. Writing goes to a
 * sibling ".tmp" file that is renamed over the target only after both the encode and the close
 * succeed, and is removed otherwise.
 */
#include "engine/desktop/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace engine {

bool WritePng(const std::string& path, const Bitmap& bitmap, std::string& error) {
  if (bitmap.Width() <= 0 || bitmap.Height() <= 0) {
    error = "nothing to write: the image is empty";
    return false;
  }
  const std::string temp = path + ".tmp";
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) {
    error = path + ": cannot create the file";
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(bitmap.Width());
  image.height = static_cast<png_uint_32>(bitmap.Height());
  image.format = PNG_FORMAT_RGBA;
  // A row stride of 0 tells libpng that the rows are tightly packed, four bytes per pixel.
  const bool ok = png_image_write_to_stdio(&image, file, 0, bitmap.Data(), 0, nullptr) != 0;
  // Closing flushes buffered bytes, so a full disk may show up only here.
  const bool closed = std::fclose(file) == 0;
  if (!ok || !closed) {
    error = path + ": cannot write the image" + (image.message[0] ? std::string(": ") + image.message : std::string());
    std::remove(temp.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = path + ": cannot move the image into place: " + ec.message();
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, Bitmap& out, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = path + ": " + image.message;
    return false;
  }
  // Asks libpng to convert whatever the file holds; it must be set before the pixels are read.
  image.format = PNG_FORMAT_RGBA;
  // The header has given the size, and the buffer must fit it before decoding. If decoding then
  // fails, the bitmap keeps this new size.
  out.Resize(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, out.MutableData(), 0, nullptr)) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace engine
