#include <gtest/gtest.h>

#include "platform/render/Canvas2D.h"

namespace bumpfall {
namespace {

CanvasQuad Quad(float x, float y, std::shared_ptr<Texture> texture = nullptr) {
    CanvasQuad q;
    q.x = x;
    q.y = y;
    q.width = 10;
    q.height = 10;
    q.texture = std::move(texture);
    return q;
}

std::shared_ptr<Texture> Pixel() {
    TextureDef def;
    def.pixels = {255, 255, 255, 255};
    return Texture::Create(def);
}

TEST(Canvas2DTest, QuadsShareABatchUntilTheTextureOrClipChanges) {
    Canvas2D canvas;
    auto icon = Pixel();
    canvas.Draw(Quad(0, 0));
    canvas.Draw(Quad(20, 0));
    canvas.Draw(Quad(40, 0, icon));
    canvas.Draw(Quad(60, 0, icon));
    canvas.PushScissor(0, 0, 50, 50);
    canvas.Draw(Quad(80, 0, icon));
    canvas.PopScissor();
    canvas.Draw(Quad(100, 0, icon));

    const auto& batches = canvas.Batches();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].indexCount, 12);
    EXPECT_EQ(batches[0].texture, nullptr);
    EXPECT_EQ(batches[1].texture, icon.get());
    EXPECT_EQ(batches[1].indexCount, 12);
    EXPECT_TRUE(batches[2].clipped);
    EXPECT_FALSE(batches[3].clipped);
    EXPECT_EQ(batches[3].firstIndex, 30);
    EXPECT_EQ(canvas.Vertices().size(), 24u);
}

TEST(Canvas2DTest, NestedScissorsIntersectAndPopRestoresTheOuterOne) {
    Canvas2D canvas;
    canvas.PushScissor(10, 10, 100, 100);
    canvas.PushScissor(50, 0, 100, 30);
    canvas.Draw(Quad(0, 0));
    canvas.PopScissor();
    canvas.Draw(Quad(0, 20, Pixel()));
    const auto& batches = canvas.Batches();
    ASSERT_EQ(batches.size(), 2u);
    const int inner[4] = {50, 10, 60, 20};
    const int outer[4] = {10, 10, 100, 100};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(batches[0].clip[k], inner[k]);
        EXPECT_EQ(batches[1].clip[k], outer[k]);
    }
}

TEST(Canvas2DTest, InvisibleQuadsAreDropped) {
    Canvas2D canvas;
    CanvasQuad clear = Quad(0, 0);
    clear.color.a = 0;
    CanvasQuad flat = Quad(0, 0);
    flat.height = 0;
    canvas.Draw(clear);
    canvas.Draw(flat);
    EXPECT_TRUE(canvas.Batches().empty());
}

}  // namespace
}  // namespace bumpfall
