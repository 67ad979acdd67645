#pragma once

#include <string>

#include "platform/render/PngFile.h"

namespace bumpfall {

// Reads a headerless file of RGBA8 rows from the top whose size the caller knows (images baked at build
// time, read without decoding). An empty image, with a logged reason, when the file is missing or its
// length does not match width * height * 4.
RgbaImage ReadRawRgba(const std::string& path, int width, int height);

}  // namespace bumpfall
