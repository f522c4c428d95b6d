#pragma once
#include <string>

#include "engine/render/Bitmap.h"

namespace engine {

/// Writes the bitmap as an RGBA PNG, through a temporary file renamed into place so a reader
/// never sees half an image. False with `error` set on failure.
bool WritePng(const std::string& path, const Bitmap& bitmap, std::string& error);
/// Reads an 8-bit PNG into RGBA (tests compare what was written).
bool ReadPng(const std::string& path, Bitmap& out, std::string& error);

}  // namespace engine
