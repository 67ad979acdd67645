/*
 * Checks the table of country flags, the lookup with its fallback, the weighted random choice, the
 * pictures in the atlas and the sizing of a flag on screen. The flag tables are static, so the
 * fixture loads them again before each test. Flags share one texture: a sprite is the atlas plus a
 * rectangle, and the picture tests read colours through that rectangle.
 */
#include "online/CountryFlags.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <set>

#include "flags/FlagSprites.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace bumpfall {
namespace {

class CountryFlagsTest : public ::testing::Test {
protected:
    void SetUp() override { CountryFlags::LoadFlags(FlagSprites()); }
    Engine engine;
};

TEST_F(CountryFlagsTest, TableHoldsEveryFlagWithTheFallbackAtItsPosition) {
    ASSERT_EQ(CountryFlags::listCountryCode.value().size(), 237u);
    ASSERT_NE(CountryFlags::spFlagDefault.value(), nullptr);
    // Position 236 is the last of the 237 entries. The fallback is found by its place in the list,
    // so adding or reordering codes can move it.
    EXPECT_EQ(CountryFlags::spFlagDefault.value()->name, CountryFlags::listCountryCode.value()[236]);
    EXPECT_EQ(CountryFlags::dictFlags.value().size(), 237u) << "codes are unique";
    for (const std::string& code : CountryFlags::listCountryCode.value()) {
        EXPECT_TRUE(code.size() == 2 && std::islower(code[0]) && std::islower(code[1])) << code;
    }
    for (std::string_view code : CountryFlags::listPreferCountry) {
        EXPECT_TRUE(CountryFlags::dictFlags.value().contains(std::string(code))) << code;
    }
}

TEST_F(CountryFlagsTest, LookUpByLowerCaseCodeFallsBackOtherwise) {
    const std::shared_ptr<Sprite> fallback = CountryFlags::spFlagDefault;
    EXPECT_EQ(CountryFlags::GetFlag("us")->name, "us");
    EXPECT_EQ(CountryFlags::GetFlag("vn")->name, "vn");
    // No text, empty text, upper case, an unknown code and a three-letter code all miss. The
    // lookup doesn't change the case, so callers must pass lower case.
    for (std::string_view code : {std::string_view(), std::string_view(""), std::string_view("US"),
                                  std::string_view("zz"), std::string_view("usa")}) {
        EXPECT_EQ(CountryFlags::GetFlag(code), fallback) << "'" << code << "'";
    }
}

TEST_F(CountryFlagsTest, RandomFlagsFavourThePreferredCountries) {
    // A fixed seed repeats the same draws on each run, so the shares below don't vary by chance.
    Random::InitState(20261223);
    const std::set<std::string> preferred(CountryFlags::listPreferCountry.begin(),
                                          CountryFlags::listPreferCountry.end());
    const int draws = 20000;
    int fromPreferred = 0;
    std::set<std::string> seen;
    for (int i = 0; i < draws; ++i) {
        std::string code;
        const std::shared_ptr<Sprite> flag = CountryFlags::GetRandomFlag(code);
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->name, code);
        fromPreferred += preferred.contains(code) ? 1 : 0;
        seen.insert(code);
    }
    // 85 % straight from the list, plus the list's share of the uniform 15 %.
    const double expected = 0.85 + 0.15 * 12.0 / 237.0;
    EXPECT_NEAR(static_cast<double>(fromPreferred) / draws, expected, 0.01);
    // About 3000 of the 20000 draws come from the uniform part, roughly 12 for each country, so
    // far more than 150 codes should turn up.
    EXPECT_GT(seen.size(), 150u) << "the other countries are drawn too";
}

// The colour of a flag at fractions (u, v) of its picture, from its top left.
std::array<int, 3> pixelAt(const Sprite& sprite, float u, float v) {
    const Texture& atlas = *sprite.texture;
    // The rectangle is given in fractions of the atlas: the point is placed inside it first, then
    // scaled to pixels. Keep u and v below 1, or the point falls into the neighbouring cell.
    const int x = static_cast<int>((sprite.uvRect.x + u * sprite.uvRect.width) * atlas.Width());
    const int y = static_cast<int>((sprite.uvRect.y + v * sprite.uvRect.height) * atlas.Height());
    // Four bytes a pixel, row after row; the fourth byte is left out of the result.
    const size_t at = (static_cast<size_t>(y) * atlas.Width() + x) * 4;
    return std::array<int, 3>{atlas.Pixels()[at], atlas.Pixels()[at + 1], atlas.Pixels()[at + 2]};
}

TEST_F(CountryFlagsTest, AtlasCellsHoldTheirCountrysFlag) {
    const std::shared_ptr<Sprite> japan = CountryFlags::GetFlag("jp");
    ASSERT_NE(japan->texture, nullptr);
    const auto disc = pixelAt(*japan, 0.5f, 0.5f);
    // Strong red with little green means the disc; white would fail the second check.
    EXPECT_GT(disc[0], 150);
    EXPECT_LT(disc[1], 60);
    const auto field = pixelAt(*japan, 0.1f, 0.1f);
    EXPECT_GT(field[1], 200) << "white around the disc";
    const auto canton = pixelAt(*CountryFlags::GetFlag("us"), 0.1f, 0.1f);
    EXPECT_GT(canton[2], canton[0] + 40) << "blue canton at the top left";
}

TEST_F(CountryFlagsTest, ACodeWithoutAFlagShowsAGlobeForNoCountryChosen) {
    // A subdivision the server accepts, but with no flag of its own among the picker's.
    const std::shared_ptr<Sprite> flag = CountryFlags::GetFlag("gb-sct");
    // Compares pointers, so the result must be the fallback sprite itself and not a similar
    // picture.
    ASSERT_EQ(flag, CountryFlags::spFlagDefault.value());
    ASSERT_NE(flag->texture, nullptr);
    const auto ocean = pixelAt(*flag, 0.5f, 0.5f);
    EXPECT_GT(ocean[2], 200);
    EXPECT_LT(ocean[0], 120) << "a blue globe in the middle, not an empty frame";
    const auto land = pixelAt(*flag, 0.36f, 0.35f);
    EXPECT_GT(land[1], land[0] + 60) << "green land on it";
    const auto sky = pixelAt(*flag, 0.06f, 0.08f);
    EXPECT_GT(sky[0], 200);
    EXPECT_GT(sky[2], 240) << "a light sky round it";
}

TEST_F(CountryFlagsTest, AppliedFlagKeepsTheWidthAndTakesAFourByThreeHeight) {
    engine.AddSystem<UiSystem>();
    GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* flagObject = engine.CreateGameObject("Flag");
    flagObject->transform().SetParent(&canvas->transform(), false);
    auto* rect = flagObject->AddComponent<RectTransform>();
    // Starts with a height of 40, which matches no flag, so the height has to be changed by the
    // call.
    rect->Place({0.5f, 0.5f}, {200, 40});
    auto* image = flagObject->AddComponent<Image>();

    const std::shared_ptr<Sprite> flag = CountryFlags::GetFlag("kr");
    CountryFlags::ApplyFlagToImage(image, flag);
    // The image gets the whole atlas as its texture; the rectangle is what narrows it to one flag.
    EXPECT_EQ(image->sprite, flag->texture);
    EXPECT_EQ(image->uvRect, flag->uvRect);
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, 200);
    // The width stays and sets the height: 200 * 3 / 4 = 150.
    EXPECT_FLOAT_EQ(rect->sizeDelta.y, 150);
}

}  // namespace
}  // namespace bumpfall
