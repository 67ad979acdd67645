#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/render/PngFile.h"
#include "support/WaitUntil.h"

namespace bumpfall {
namespace {

namespace fs = std::filesystem;

// The player's fighter as the program reported it at exit (pixels, y up; heading a unit vector;
// moved: the screen offset from where the match started it).
struct PlayerSeen {
    float x = 0, y = 0, headingX = 0, headingY = 0, movedX = 0, movedY = 0;
};

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text up to the first line break; empty when there is no whole line yet.
std::string FirstLine(const std::string& text) {
    const std::size_t end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(0, end);
}

std::optional<PlayerSeen> ParseReport(const std::string& output) {
    const std::size_t at = output.find("player: screen ");
    PlayerSeen seen;
    if (at == std::string::npos ||
        std::sscanf(output.c_str() + at, "player: screen %f %f heading %f %f moved %f %f", &seen.x, &seen.y,
                    &seen.headingX, &seen.headingY, &seen.movedX, &seen.movedY) != 6) {
        return std::nullopt;
    }
    return seen;
}

std::string Shell(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        ::pclose(pipe);
    }
    return output;
}

// Waits up to a minute for the predicate, polling every 100 ms.
bool WaitAMinuteFor(const std::function<bool()>& done) {
    return test::WaitUntil(done, std::chrono::minutes(1), {}, std::chrono::milliseconds(100));
}

class EndToEndDragTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
        }
        std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');
        dir = fs::temp_directory_path() / ("bumpfall-drag-" + std::to_string(::getpid()) + "-" + test);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!serverPid.empty()) {
            Shell("kill -TERM " + serverPid);
        }
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // The match with a fixed seed and its own data directory, as the program is started.
    std::string Program(const std::string& data) const {
        return std::string(BUMPFALL_BINARY) + " --scene match --seed 7 --player-report --data-dir " +
               (dir / data).string() + (GetParam() ? " --gles" : "");
    }

    // A fixed-step run of 120 frames with the script's touches; returns the report, the picture in `shot`.
    std::optional<PlayerSeen> ScreenshotRun(const std::string& name, const std::string& script,
                                            RgbaImage& shot) {
        std::string command =
            Program(name) + " --frames 120 --screenshot " + (dir / (name + ".png")).string();
        if (!script.empty()) {
            std::ofstream(dir / (name + ".txt")) << script;
            command += " --script-input " + (dir / (name + ".txt")).string();
        }
        const std::string output = Shell(command + " 2>" + (dir / (name + ".log")).string());
        shot = ReadPng((dir / (name + ".png")).string());
        return ParseReport(output);
    }

    // A display server of the test's own, so that no other test moves this pointer; its name (":N").
    std::string OwnDisplay() {
        const fs::path name = dir / "display";
        serverPid = Shell("Xvfb -displayfd 3 -screen 0 800x1000x24 -nolisten tcp 3>" + name.string() +
                          " >/dev/null 2>&1 & echo $!");
        serverPid = FirstLine(serverPid);
        std::string number;
        WaitAMinuteFor([&] { return !(number = FirstLine(ReadFile(name))).empty(); });
        return number.empty() ? std::string() : ":" + number;
    }

    fs::path dir;
    std::string serverPid;
};

// A finger pressed below the middle of the screen and slid to the right, then held.
constexpr const char* kTouchDragRight =
    "10 down 0.5 0.62\n"
    "14 move 0.6 0.62\n"
    "18 move 0.75 0.62\n"
    "22 move 0.85 0.62\n";

TEST_P(EndToEndDragTest, TouchDragTurnsTheFighterTheWayItPoints) {
    RgbaImage plain;
    RgbaImage dragged;
    const std::optional<PlayerSeen> still = ScreenshotRun("still", "", plain);
    const std::optional<PlayerSeen> steered = ScreenshotRun("steered", kTouchDragRight, dragged);
    ASSERT_TRUE(still.has_value()) << ReadFile(dir / "still.log");
    ASSERT_TRUE(steered.has_value()) << ReadFile(dir / "steered.log");
    ASSERT_EQ(dragged.width, 540);
    ASSERT_EQ(dragged.height, 960);

    // Without a drag the fighter runs on up the screen; after the drag it heads right.
    EXPECT_LT(std::abs(still->headingX), 0.3f) << still->headingX;
    EXPECT_GT(still->headingY, 0.7f) << still->headingY;
    EXPECT_GT(steered->headingX, 0.7f) << steered->headingX;
    // So it moves: straight up the screen without the drag, well to the right with it.
    EXPECT_LT(std::abs(still->movedX), 30.0f) << still->movedX;
    EXPECT_GT(still->movedY, 50.0f) << still->movedY;
    EXPECT_GT(steered->movedX, still->movedX + 100) << "the fighter did not move right on the screen";
    // The fighter is in view on the arena in both runs.
    for (const PlayerSeen& seen : {*still, *steered}) {
        EXPECT_GT(seen.x, 0);
        EXPECT_LT(seen.x, 540);
        EXPECT_GT(seen.y, 0);
        EXPECT_LT(seen.y, 960);
    }
}

TEST_P(EndToEndDragTest, MouseDragTurnsTheFighterTheWayItPoints) {
    if (Shell("command -v xdotool").empty()) {
        GTEST_SKIP() << "xdotool is not installed (scripts/deps.sh lists it)";
    }
    const std::string display = OwnDisplay();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    const std::string env = "DISPLAY=" + display + " ";
    const fs::path out = dir / "mouse.out";
    const fs::path pidFile = dir / "mouse.pid";
    const std::string command = env + Program("mouse") + " --frames 100000 >" + out.string() + " 2>" +
                                (dir / "mouse.log").string() + " & echo $! >" + pidFile.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string pid = FirstLine(ReadFile(pidFile));
    ASSERT_FALSE(pid.empty());

    // Only our program's window carries its process id.
    std::string window;
    const bool shown = WaitAMinuteFor([&] {
        window = Shell(env + "xdotool search --onlyvisible --pid " + pid +
                       " --name '^Bumpfall$' 2>/dev/null | head -1");
        return !window.empty();
    });
    if (shown) {
        window = FirstLine(window);
        // Let a few frames of the match pass, then press below the middle and drag to the right.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const std::string w = " --window " + window + " ";
        Shell(env + "xdotool mousemove" + w + "270 600 sleep 0.3 mousedown 1 sleep 0.3 mousemove" + w +
              "330 600 sleep 0.3 mousemove" + w + "420 600 sleep 0.3 mousemove" + w +
              "470 600 sleep 0.5 mouseup 1 sleep 0.5");
    }
    // SDL turns the terminate signal into a quit: the program leaves its loop and reports.
    Shell("kill -TERM " + pid);
    std::optional<PlayerSeen> seen;
    WaitAMinuteFor([&] { return (seen = ParseReport(ReadFile(out))).has_value(); });
    ASSERT_TRUE(shown) << "no window appeared\n" << ReadFile(dir / "mouse.log");
    ASSERT_TRUE(seen.has_value()) << ReadFile(dir / "mouse.log");
    EXPECT_GT(seen->headingX, 0.7f) << seen->headingX;
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, EndToEndDragTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "Gles" : "DesktopGl";
                         });

}  // namespace
}  // namespace bumpfall
