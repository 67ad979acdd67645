#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bumpfall {

// Writes RGBA rows from the top as a PNG file; false (with a logged reason) when it cannot.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace bumpfall
