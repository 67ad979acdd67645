/*
 * Starts the built game once with desktop GL and once with GLES, lets it save a picture of the
 * match scene and judges that picture by its colours. The checks count shares of pixels in bands
 * of rows instead of comparing with a stored image, so small differences in drawing do not matter.
 * The test is skipped where there is no display.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/render/PngFile.h"

namespace bumpfall {
namespace {

struct Rgb {
    int r, g, b;
};

// Pixels are four bytes each, row after row; alpha is left out. In a picture 540 wide, pixel (10,
// 2) starts at byte (2 * 540 + 10) * 4 = 4360.
Rgb At(const RgbaImage& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[static_cast<size_t>(y * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// Share of the pixels in rows [rowBegin, rowEnd) that satisfy the predicate.
template <class Predicate>
double Share(const RgbaImage& image, int rowBegin, int rowEnd, Predicate predicate) {
    // The row range must not be empty, as its size is the divisor below.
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
        // The process id and the suffix keep parallel runs and the two variants out of each
        // other's files.
        dir = std::filesystem::temp_directory_path() /
              ("bumpfall-shot-" + std::to_string(::getpid()) + (GetParam() ? "-gles" : "-gl"));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The error code keeps a failed removal from throwing; after a skipped SetUp the path is
        // still empty.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
};

TEST_P(EndToEndScreenshotTest, MatchSceneShowsSkyPlatformAndFighters) {
    std::filesystem::path file = dir / "match.png";
    std::string command = std::string(BUMPFALL_BINARY) + " --screenshot " + file.string() +
                          " --frames 20 --scene match" + (GetParam() ? " --gles" : "") + " 2>" +
                          (dir / "log.txt").string();
    // Stops here on a failed run, before reading a picture that may not exist. The game's error
    // output is in log.txt until TearDown.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    RgbaImage image = ReadPng(file.string());
    // The row bands below are fixed numbers for this size, so another size must end the test.
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

    std::set<int> colours;
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        // Keeps the top five bits of each channel, so that near shades count as one: 200 and 207
        // both become 25.
        colours.insert((image.pixels[i] >> 3) << 10 | (image.pixels[i + 1] >> 3) << 5 |
                       (image.pixels[i + 2] >> 3));
    }
    EXPECT_GT(colours.size(), 200u) << "the picture is nearly flat";

    // The sky fills the top of the frame: bright, with blue at least as strong as green.
    double sky = Share(image, 0, 40, [](Rgb c) { return c.r + c.g + c.b > 540 && c.b + 8 >= c.g; });
    // The brightness bound of 540 over three channels is an average of 180 each.
    EXPECT_GT(sky, 0.9);
    // The mint floor covers much of the lower half.
    double floor = Share(image, 480, 960, [](Rgb c) { return c.g > c.r + 40 && c.g > 150 && c.b > 120; });
    EXPECT_GT(floor, 0.3);
    // The fighters (warm, grey, white and purple fur) stand on it.
    double others = Share(image, 200, 800, [](Rgb c) { return !(c.g > c.r + 25 && c.b > 110); });
    // This leaves out mint by a looser test than the floor's, a green lead of 25 instead of 40, so
    // that duller floor pixels are not taken for fighters.
    EXPECT_GT(others, 0.08);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, EndToEndScreenshotTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "Gles" : "DesktopGl";
                         });

}  // namespace
}  // namespace bumpfall
