#pragma once

#include <memory>
#include <string>

#include "platform/math/Rect.h"

namespace bumpfall {

class Texture;

// A named part of a texture (one cell of an atlas, or the whole picture), shown by an Image.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};  // v from the top, as Image::uvRect
};

}  // namespace bumpfall
