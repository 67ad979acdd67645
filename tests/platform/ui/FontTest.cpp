#include "platform/ui/Font.h"

#include <gtest/gtest.h>

namespace bumpfall {
namespace {

bool HasPixel(const TextImage& image, Rgba8 color) {
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        if (image.pixels[i] == color.r && image.pixels[i + 1] == color.g && image.pixels[i + 2] == color.b &&
            image.pixels[i + 3] == 255) {
            return true;
        }
    }
    return false;
}

TEST(FontTest, MeasuresShownTextAndWrapsBetweenWords) {
    FontLibrary& fonts = FontLibrary::Instance();
    ASSERT_TRUE(fonts.Available());
    TextStyle style;
    const TextSize one = fonts.Measure(ParseTextRuns("Gold Earn", {}, true), style);
    const TextSize tagged = fonts.Measure(ParseTextRuns("<color=#00FF00>Gold</color> Earn", {}, true), style);
    const TextSize plain = fonts.Measure(ParseTextRuns("<color=#00FF00>Gold</color> Earn", {}, false), style);
    EXPECT_GT(one.width, 0);
    EXPECT_NEAR(tagged.width, one.width, 2);  // the tags take no room
    EXPECT_GT(plain.width, one.width);
    style.wrapWidth = one.width / 2;
    const TextSize wrapped = fonts.Measure(ParseTextRuns("Gold Earn", {}, true), style);
    EXPECT_EQ(wrapped.height, 2 * one.height);
    EXPECT_LT(wrapped.width, one.width);
    EXPECT_EQ(fonts.Measure(ParseTextRuns("", {}, true), style).width, 0);
}

TEST(FontTest, RendersRunColoursAndGlyphsTheDisplayFaceLacks) {
    FontLibrary& fonts = FontLibrary::Instance();
    TextStyle style;
    style.pixelSize = 48;
    const Rgba8 green{0, 255, 0, 255};
    const TextImage image =
        fonts.Render(ParseTextRuns("<color=#00FF00>+10%</color> Attack", {}, true), style);
    ASSERT_GT(image.width, 0);
    EXPECT_TRUE(HasPixel(image, green));
    EXPECT_TRUE(HasPixel(image, {255, 255, 255, 255}));
    const TextImage cyrillic = fonts.Render(ParseTextRuns("Жора", green, false), style);
    EXPECT_TRUE(HasPixel(cyrillic, green));
}

}  // namespace
}  // namespace bumpfall
