/*
 * Checks textures whose pixels come from a function run in the background. Reading the pixels
 * waits for that function, and its result counts only if it fits the size given at creation.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/Texture.h"

namespace bumpfall {
namespace {

TextureDef Size(int width, int height) {
    TextureDef def;
    def.width = width;
    def.height = height;
    return def;
}

TEST(TextureTest, PixelsMadeInTheBackgroundAreWaitedForOrLeaveItTransparent) {
    // Two RGBA pixels need 2 * 1 * 4 = 8 bytes. The case with 4 bytes expects all zeros, so a
    // short result is dropped as a whole and not used for the first pixel.
    const std::vector<std::uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255};
    const std::vector<std::uint8_t> clear(8, 0);
    const struct {
        const char* what;
        std::vector<std::uint8_t> made;
        std::vector<std::uint8_t> seen;
    } cases[] = {
        {"fitting", red, red},
        {"too few", {255, 0, 0, 255}, clear},
        {"none (the file could not be read)", {}, clear},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The function owns a copy of the bytes, so it does not depend on the loop variable while
        // it runs on its own.
        auto texture = Texture::CreateInBackground(Size(2, 1), [made = c.made] { return made; });
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), 2);
        EXPECT_EQ(texture->Pixels(), c.seen);
    }
}

TEST(TextureTest, AnUpdateWinsOverPixelsStillBeingMade) {
    auto texture = Texture::CreateInBackground(Size(1, 1), [] {
        return std::vector<std::uint8_t>{1, 2, 3, 4};
    });
    // The result must be the same whether the background function has finished by now or not.
    ASSERT_TRUE(texture->Update(1, 1, {9, 9, 9, 9}));
    EXPECT_EQ(texture->Pixels(), (std::vector<std::uint8_t>{9, 9, 9, 9}));
    // A size without any pixels gives no texture at all.
    EXPECT_EQ(Texture::CreateInBackground(Size(0, 1), [] { return std::vector<std::uint8_t>{}; }), nullptr);
}

}  // namespace
}  // namespace bumpfall
