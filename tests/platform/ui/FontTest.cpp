/*
 * Checks text measuring, drawing and glyph fallback against the font files that are installed, so
 * the results depend on those files. Text first goes through ParseTextRuns, which makes coloured
 * runs of it, and then to Measure or Render. Sizes are mostly compared with each other, and drawn
 * images are searched for a pixel of the run's colour. The last test builds its own libraries from
 * altered font chains, while the others share the one that lives with an engine.
 */
#include "platform/ui/Font.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace bumpfall {
namespace {

// Looks for one fully opaque pixel of exactly this colour; color.a is not compared, and
// half-transparent glyph edges do not match. Testing i + 3 against the size keeps the reads in
// bounds and also copes with an empty image, where size() - 3 would wrap round.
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
    Engine engine;  // holds the font library
    FontLibrary& fonts = FontLibrary::Instance();
    ASSERT_TRUE(fonts.Available());
    TextStyle style;
    const TextSize one = fonts.Measure(ParseTextRuns("Gold Earn", {}, true), style);
    const TextSize tagged = fonts.Measure(ParseTextRuns("<color=#00FF00>Gold</color> Earn", {}, true), style);
    // With markup off the tags are ordinary characters and take up width.
    const TextSize plain = fonts.Measure(ParseTextRuns("<color=#00FF00>Gold</color> Earn", {}, false), style);
    EXPECT_GT(one.width, 0);
    EXPECT_NEAR(tagged.width, one.width, 2);  // the tags take no room
    EXPECT_GT(plain.width, one.width);
    // Half the one-line width cannot hold both words, so the text breaks at the space into two
    // lines.
    style.wrapWidth = one.width / 2;
    const TextSize wrapped = fonts.Measure(ParseTextRuns("Gold Earn", {}, true), style);
    EXPECT_EQ(wrapped.height, 2 * one.height);
    EXPECT_LT(wrapped.width, one.width);
    EXPECT_EQ(fonts.Measure(ParseTextRuns("", {}, true), style).width, 0);
}

TEST(FontTest, RendersRunColoursAndGlyphsTheDisplayFaceLacks) {
    Engine engine;  // holds the font library
    FontLibrary& fonts = FontLibrary::Instance();
    TextStyle style;
    style.pixelSize = 48;
    const Rgba8 green{0, 255, 0, 255};
    const TextImage image =
        fonts.Render(ParseTextRuns("<color=#00FF00>+10%</color> Attack", {}, true), style);
    ASSERT_GT(image.width, 0);
    EXPECT_TRUE(HasPixel(image, green));
    // The untagged run keeps the base colour, here the default Rgba8, which is opaque white.
    EXPECT_TRUE(HasPixel(image, {255, 255, 255, 255}));
    const TextImage cyrillic = fonts.Render(ParseTextRuns("Жора", green, false), style);
    EXPECT_TRUE(HasPixel(cyrillic, green));
}

TEST(FontTest, NamesInEveryScriptDrawWithoutBoxes) {
    Engine engine;  // holds the font library
    FontLibrary& fonts = FontLibrary::Instance();
    const Rgba8 green{0, 255, 0, 255};
    TextStyle style;
    style.pixelSize = 32;
    for (const char* name : {"小猫咪", "キムチ 김치", "ｆｕｌｌ　ｗｉｄｔｈ", "Жора Ελένη", "محمد علي",
                             "שלום 12", "🐱😀👍🏽 ❤️🍕", "Ana 小猫 محمد ✓"}) {
        SCOPED_TRACE(name);
        for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
            // Regular and bold can come from different files, so both are asked.
            EXPECT_EQ(fonts.MissingGlyphs(name, face), 0);
        }
        EXPECT_TRUE(HasPixel(fonts.Render(ParseTextRuns(name, green, false), style), green));
    }
    EXPECT_EQ(fonts.MissingGlyphs("\xEE\x80\x80", FontFace::Bold), 1);  // private use: no face has it
}

TEST(FontTest, AMissingFallbackFileLeavesItsGlyphsToTheOthers) {
    const FontChain installed = FontChain::Default();
    FontChain chain = installed;
    // Put in front, so a lookup has to get past the missing files before it reaches the installed
    // ones.
    chain.fallbacks.insert(chain.fallbacks.begin(),
                           {"/nonexistent/Missing.ttf", "/nonexistent/Missing-Bold.ttf"});
    chain.fallbacks.pop_back();  // no emoji face either
    FontLibrary fonts(chain);
    const Rgba8 green{0, 255, 0, 255};
    TextStyle style;
    EXPECT_EQ(fonts.MissingGlyphs("Жора 小猫", FontFace::Bold), 0);
    // Only the pizza sign is left without a face; the letters around it still draw.
    EXPECT_EQ(fonts.MissingGlyphs("Bob 🍕", FontFace::Bold), 1);
    EXPECT_TRUE(HasPixel(fonts.Render(ParseTextRuns("Bob 🍕", green, false), style), green));

    FontLibrary alone({installed.primary, {{"/nonexistent/Missing.ttf", ""}}});
    // The only fallback is missing and the primary face has no Cyrillic, so each of the four
    // letters counts once.
    EXPECT_EQ(alone.MissingGlyphs("Жора", FontFace::Regular), 4);
    EXPECT_TRUE(HasPixel(alone.Render(ParseTextRuns("Жора Bob", green, false), style), green));

    FontLibrary nothing({{"/nonexistent/A.ttf", ""}, {}});
    // With no face at all the library reports itself unavailable, and drawing gives an image of
    // width 0.
    EXPECT_FALSE(nothing.Available());
    EXPECT_EQ(nothing.Render(ParseTextRuns("Bob", green, false), style).width, 0);

    FontLibrary noDisplayFace({{"/nonexistent/A.ttf", ""}, installed.fallbacks});
    // Without the primary face the fallbacks have to carry the Latin letters too.
    EXPECT_TRUE(HasPixel(noDisplayFace.Render(ParseTextRuns("Bob 小猫", green, false), style), green));
}

}  // namespace
}  // namespace bumpfall
