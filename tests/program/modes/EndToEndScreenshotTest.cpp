/*
 * Has the game binary render a match for 20 frames into a PNG, then judges the picture by
 * statistics over its pixels instead of comparing it with a stored image. The test looks for many
 * distinct colours, takes the most frequent coarse colour as the floor, and measures how much of
 * the lower picture differs from it. It runs once with --gles and once without, and is skipped
 * where DISPLAY is not set.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/render/PngFile.h"

namespace bumpfall {
namespace {

struct Rgb {
    int r, g, b;
};

Rgb At(const RgbaImage& image, int x, int y) {
    // Pixels are four bytes each, row after row: at width 540, x=10 and y=2 is pixel 1090, byte
    // 4360. The fourth byte is not used.
    const std::uint8_t* p = &image.pixels[static_cast<size_t>(y * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// Share of the pixels in rows [rowBegin, rowEnd) that satisfy the predicate.
template <class Predicate>
double Share(const RgbaImage& image, int rowBegin, int rowEnd, Predicate predicate) {
    // The row range must not be empty, because its pixel count is the divisor.
    int hits = 0;
    for (int y = rowBegin; y < rowEnd; ++y) {
        for (int x = 0; x < image.width; ++x) {
            hits += predicate(At(image, x, y)) ? 1 : 0;
        }
    }
    return static_cast<double>(hits) / static_cast<double>((rowEnd - rowBegin) * image.width);
}

class EndToEndScreenshotTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
        }
        // The process id and the parameter in the name keep concurrent runs and the two variants
        // out of each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("bumpfall-shot-" + std::to_string(::getpid()) + (GetParam() ? "-gles" : "-gl"));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
};

TEST_P(EndToEndScreenshotTest, MatchSceneShowsPlatformAndFighters) {
    std::filesystem::path file = dir / "match.png";
    std::string command = std::string(BUMPFALL_BINARY) + " --screenshot " + file.string() +
                          " --frames 20 --scene match --seed 7 --data-dir " + (dir / "data").string() +
                          (GetParam() ? " --gles" : "") + " 2>" + (dir / "log.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    RgbaImage image = ReadPng(file.string());
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

    std::set<int> colours;
    std::map<int, int> coarse;  // 3 bits a channel: the floor's tiles fall into one or two buckets
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        // Five bits a channel, packed into 15 bits, so shades within the same step of 8 count as
        // one colour.
        colours.insert((image.pixels[i] >> 3) << 10 | (image.pixels[i + 1] >> 3) << 5 |
                       (image.pixels[i + 2] >> 3));
        ++coarse[(image.pixels[i] >> 5) << 6 | (image.pixels[i + 1] >> 5) << 3 | (image.pixels[i + 2] >> 5)];
    }
    EXPECT_GT(colours.size(), 200u) << "the picture is nearly flat";

    // The match camera looks down on the platform: its bright floor fills much of the frame.
    const auto floor = std::max_element(coarse.begin(), coarse.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; });
    // Unpacks the bucket key to the middle of its 32-wide range in each channel. Key 447 is 6, 7,
    // 7 and gives 208, 240, 240, a sum of 688.
    const Rgb floorColour{(floor->first >> 6) * 32 + 16, ((floor->first >> 3) & 7) * 32 + 16,
                          (floor->first & 7) * 32 + 16};
    EXPECT_GT(static_cast<double>(floor->second) / (image.width * image.height), 0.3);
    EXPECT_GT(floorColour.r + floorColour.g + floorColour.b, 500) << "the floor is not bright";
    // The fighters, the player's in the lower half, stand out from it.
    const auto offFloor = [&](Rgb c) {
        // A pixel of the floor's own bucket is at most 16 away per channel, 48 in all, so it never
        // counts as off the floor.
        return std::abs(c.r - floorColour.r) + std::abs(c.g - floorColour.g) + std::abs(c.b - floorColour.b) >
               120;
    };
    // Rows 480 to 899 hold 226800 pixels, so more than 11340 must differ from the floor.
    EXPECT_GT(Share(image, 480, 900, offFloor), 0.05);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, EndToEndScreenshotTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "Gles" : "DesktopGl";
                         });

}  // namespace
}  // namespace bumpfall
