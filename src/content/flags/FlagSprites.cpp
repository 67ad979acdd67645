/*
 * Cuts the flag atlas into one sprite per flag code, in the order of kFlagCodes. All sprites share
 * a single texture whose pixels are read in the background, so the list is ready before the image
 * is.
 */
#include "flags/FlagSprites.h"

#include "flags/FlagAtlas.h"
#include "platform/render/RawImageFile.h"
#include "platform/render/Texture.h"

namespace bumpfall {
namespace {

std::vector<std::shared_ptr<Sprite>> LoadFlagSprites() {
    TextureDef def;
    def.width = kFlagAtlasWidth;
    def.height = kFlagAtlasHeight;
    // Read on a worker (it is megabytes) while the scene goes on building; a flag drawn first waits.
    const std::shared_ptr<Texture> texture = Texture::CreateInBackground(
        std::move(def), [] { return ReadRawRgba(kFlagAtlasPath, kFlagAtlasWidth, kFlagAtlasHeight).pixels; });

    // Held as floats so that the divisions below give fractions of the atlas, not whole numbers.
    const float width = kFlagAtlasWidth;
    const float height = kFlagAtlasHeight;
    std::vector<std::shared_ptr<Sprite>> sprites;
    sprites.reserve(kFlagCodes.size());
    for (size_t i = 0; i < kFlagCodes.size(); ++i) {
        // Cells run left to right, then down the rows: index kFlagAtlasColumns is column 0 of row
        // 1.
        const int column = static_cast<int>(i) % kFlagAtlasColumns;
        const int row = static_cast<int>(i) / kFlagAtlasColumns;
        auto sprite = std::make_shared<Sprite>();
        sprite->name = std::string(kFlagCodes[i]);
        sprite->texture = texture;
        // The inset moves the corner in and is taken off the size twice, once for each side.
        sprite->uvRect = {static_cast<float>(column * kFlagCellWidth + kFlagInsetX) / width,
                          static_cast<float>(row * kFlagCellHeight + kFlagInsetY) / height,
                          static_cast<float>(kFlagCellWidth - 2 * kFlagInsetX) / width,
                          static_cast<float>(kFlagCellHeight - 2 * kFlagInsetY) / height};
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

}  // namespace

const std::vector<std::shared_ptr<Sprite>>& FlagSprites() {
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const std::vector<std::shared_ptr<Sprite>> sprites = LoadFlagSprites();
    return sprites;
}

}  // namespace bumpfall
