/*
 * Feeds quads to a canvas and inspects the batches, vertices and indices it builds, without
 * opening a window. Quads drawn one after another join a batch while texture and clip rectangle
 * stay the same, so the order of the Draw, PushScissor and PopScissor calls decides the result.
 * Other tests cover the geometry of turned and partly filled quads, and quads that leave nothing
 * to draw.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/Canvas2D.h"

namespace bumpfall {
namespace {

// Gives a 10 by 10 quad with x and y as its top left corner; tests then change single fields of
// it.
CanvasQuad Quad(float x, float y, std::shared_ptr<Texture> texture = nullptr) {
    CanvasQuad q;
    q.x = x;
    q.y = y;
    q.width = 10;
    q.height = 10;
    q.texture = std::move(texture);
    return q;
}

// Four bytes make one opaque white RGBA pixel. The size stays at the defaults of TextureDef.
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

    // Six quads of 4 vertices and 6 indices each give 24 vertices. The batches hold 2, 2, 1 and 1
    // quads, so the last one starts at index 12 + 12 + 6 = 30. The same icon is split over three
    // batches because the clip changes in between.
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
    // The inner clip is the overlap: x runs from 50 to 110 and y from 10 to 30, stored as x, y,
    // width and height. Both quads lie outside their clip and still get a batch, so Draw does not
    // cull against the scissor.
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

// The 40 by 10 quad has its centre at (20, 5). Turned by half of pi it spans about 10 across and
// 40 down, with the middle of x still at 20, which would move if it turned about a corner.
TEST(Canvas2DTest, TurnedQuadsAndPiesKeepToTheirShape) {
    // A wide quad turned a quarter turn stands upright about its centre.
    Canvas2D canvas;
    CanvasQuad wide = Quad(0, 0);
    wide.width = 40;
    wide.rotation = 1.5707963f;
    canvas.Draw(wide);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Canvas2D::Vertex& v : canvas.Vertices()) {
        minX = std::min(minX, v.position[0]);
        maxX = std::max(maxX, v.position[0]);
        minY = std::min(minY, v.position[1]);
        maxY = std::max(maxY, v.position[1]);
    }
    EXPECT_LT(maxX - minX, maxY - minY);
    EXPECT_NEAR((minX + maxX) / 2, 20, 1e-3f);

    // A quarter pie clockwise from the top covers the upper right quarter (y runs down the screen).
    Canvas2D pie;
    CanvasQuad quarter = Quad(0, 0);
    // A quarter of the full turn. The quad's centre is (5, 5), so the covered part has x of at
    // least 5 and y of at most 5.
    quarter.radialFill = 0.25f;
    pie.Draw(quarter);
    ASSERT_EQ(pie.Indices().size() % 3, 0u);
    ASSERT_GE(pie.Indices().size(), 3u);
    for (const Canvas2D::Vertex& v : pie.Vertices()) {
        EXPECT_GE(v.position[0], 5 - 1e-3f);
        EXPECT_LE(v.position[1], 5 + 1e-3f);
    }
    Canvas2D nothing;
    quarter.radialFill = 0;
    nothing.Draw(quarter);
    EXPECT_TRUE(nothing.Indices().empty());
}

}  // namespace
}  // namespace bumpfall
