/*
 * Draws a small scene in a real window and checks that compiled GPU programs are kept on disk and
 * reused by the next start. Each DrawScene call makes its own engine and render system, so the
 * cache directory is what carries programs from one start to the next. The fixture draws once into
 * an empty directory, and the tests then draw again, with the entries intact or deliberately
 * damaged. Pixels must match the first picture, and the counters tell whether programs were
 * loaded, rejected or stored anew. Every test runs for desktop GL and for OpenGL ES.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/RenderSystem.h"

namespace bumpfall {
namespace {

namespace fs = std::filesystem;

// What one start leaves behind for comparison: the frame and the cache counters, held by value so
// that they outlive the engine that made them.
struct Drawn {
    std::vector<std::uint8_t> pixels;
    ProgramCache::Stats stats;
};

// Copies the look into a material of the ball's own. The shadow's ground lies 1 below the centre,
// which is 0.2 below the lowest point of the 0.8 sphere.
void AddSphere(const Vector3& at, const Material& look) {
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition(at);
    ball->AddComponent<MeshFilter>(MeshBuilder::Sphere(0.8f));
    ball->AddComponent<MeshRenderer>(std::make_shared<Material>(look));
    ball->AddComponent<BlobShadow>()->groundHeight = at.y - 1;
}

// One frame of a small scene that uses every kind of program: sky, lit and blended unlit meshes,
// shadows and the 2D layer.
Drawn DrawScene(bool gles, const fs::path& cacheDir) {
    Drawn drawn;
    Engine engine;
    WindowDef def;
    def.width = 160;
    def.height = 120;
    def.vsync = false;
    def.gles = gles;
    def.programCacheDir = cacheDir.string();
    RenderSystem* render = RenderSystem::Open(engine, def);
    // ADD_FAILURE is used because the fatal ASSERT macros only work in functions that return void.
    // The empty pixels returned here make the assertion in SetUp stop the test.
    if (render == nullptr) {
        ADD_FAILURE() << "no window";
        return drawn;
    }
    GameObject* eye = GameObject::Create("Camera");
    eye->transform().SetPosition(Vector3(0, 1, -5));
    eye->transform().SetForward(Vector3(0, -0.2f, 1));
    eye->AddComponent<Camera>();
    Material toon;
    toon.color = Color(0.9f, 0.4f, 0.3f, 1);
    toon.outlineWidth = 0.05f;
    AddSphere(Vector3(-0.9f, 0, 0), toon);
    Material glass;
    glass.shading = Material::Shading::Unlit;
    glass.transparent = true;
    glass.color = Color(0.2f, 0.5f, 1, 0.5f);
    AddSphere(Vector3(0.9f, 0, 0), glass);
    CanvasQuad quad;
    quad.x = 10;
    quad.y = 10;
    quad.width = 60;
    quad.height = 20;
    quad.cornerRadius = 6;
    quad.color = Color(1, 1, 0.4f, 0.9f);
    // The quad goes to the canvas before the frame is stepped, and the pixels and counters are
    // read after it, once the scene's programs have been needed.
    render->Canvas().Draw(quad);
    engine.StepFrame(1.0f / 60);
    drawn.pixels = render->ReadPixels();
    drawn.stats = render->programCache()->stats();
    return drawn;
}

std::vector<char> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Desktop GL and OpenGL ES 3.0, as on phones.
class EndToEndProgramCacheTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps gtest from running the test body, so no window is opened without
        // a display.
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
        }
        // The name of a parameterised test contains a slash, as in "Test/Gles", which would turn
        // into a nested directory. With the slash replaced and the process id added, tests that
        // run side by side do not share a cache.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir =
            fs::temp_directory_path() / ("bumpfall-program-cache-" + std::to_string(::getpid()) + "-" + name);
        // Clears what an earlier run with the same process id may have left, since the first
        // drawing must find no entries.
        fs::remove_all(dir);
        cold = DrawScene(GetParam(), dir);
        ASSERT_FALSE(cold.pixels.empty());
    }
    void TearDown() override { fs::remove_all(dir); }

    // Throws if the directory does not exist, so the tests call it after checking that something
    // was stored. The order of the files is unspecified.
    std::vector<fs::path> Entries() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir)) {
            files.push_back(entry.path());
        }
        return files;
    }

    fs::path dir;
    Drawn cold;
};

TEST_P(EndToEndProgramCacheTest, AWarmStartLinksFromTheCacheAndDrawsTheSame) {
    if (cold.stats.stored == 0) {
        GTEST_SKIP() << "this driver offers no program binaries";
    }
    EXPECT_EQ(cold.stats.loaded, 0);
    // Counted before the other kind of context draws, because that adds files of its own to the
    // same directory.
    EXPECT_EQ(static_cast<int>(Entries().size()), cold.stats.stored);
    // The other kind of context (desktop or ES) keeps its own entries beside these.
    EXPECT_EQ(DrawScene(!GetParam(), dir).stats.rejected, 0);
    // The third start, of the same kind as the first. It must load everything the first one
    // stored, even though the other kind has used the directory in between.
    const Drawn warm = DrawScene(GetParam(), dir);
    EXPECT_EQ(warm.stats.loaded, cold.stats.stored);
    EXPECT_EQ(warm.stats.stored, 0);
    EXPECT_EQ(warm.stats.rejected, 0);
    EXPECT_TRUE(warm.pixels == cold.pixels);
}

// Every way an entry can go bad: it is compiled again, drawn the same and written anew.
TEST_P(EndToEndProgramCacheTest, ABadEntryIsCompiledAgainAndRewritten) {
    if (cold.stats.stored == 0) {
        GTEST_SKIP() << "this driver offers no program binaries";
    }
    const std::vector<fs::path> entries = Entries();
    ASSERT_FALSE(entries.empty());
    const fs::path victim = entries.front();
    // These bytes are both the base for each kind of damage and what the rewritten file must
    // equal.
    const std::vector<char> good = ReadAll(victim);
    // Keeps the offsets used below inside the file; the largest fixed one is 23, and another
    // counts 20 back from the end.
    ASSERT_GT(good.size(), 64u);
    // Works on a copy, so each damage starts from the intact entry and not from the one before it.
    const auto flipped = [&](std::size_t at, char mask) {
        std::vector<char> b = good;
        b[at] ^= mask;
        return b;
    };
    // Offsets: 8 bytes of magic, the format (4), the source hash (8), the driver text's length (4).
    const std::vector<std::pair<const char*, std::vector<char>>> damages = {
        {"empty", {}},
        {"truncated", std::vector<char>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"garbage", std::vector<char>(good.size(), '\x5a')},
        {"other sources", flipped(12, 0x5a)},
        {"huge driver length", flipped(23, 0x7f)},
        {"flipped binary byte", flipped(good.size() - 20, 0x01)},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        WriteAll(victim, damage);
        const Drawn again = DrawScene(GetParam(), dir);
        EXPECT_TRUE(again.pixels == cold.pixels);
        // One file is damaged, so all the other programs still load and just one is compiled and
        // stored. The new file must match the old byte for byte, which requires the driver to give
        // the same binary each time.
        EXPECT_EQ(again.stats.loaded, cold.stats.stored - 1);
        EXPECT_EQ(again.stats.stored, 1);
        EXPECT_EQ(ReadAll(victim), good);
    }
}

// An entry whose checksum holds but whose binary the driver refuses, and one written by another
// driver: both are compiled again.
TEST_P(EndToEndProgramCacheTest, ARefusedOrForeignBinaryFallsBackToCompiling) {
    if (cold.stats.stored == 0) {
        GTEST_SKIP() << "this driver offers no program binaries";
    }
    const fs::path victim = Entries().front();
    const std::vector<char> good = ReadAll(victim);
    std::uint32_t driverLength = 0;
    std::memcpy(&driverLength, good.data() + 20, sizeof driverLength);
    // The driver text starts at 24 and has the length just read; 4 more bytes follow it before the
    // binary. The loop that overwrites the binary leaves those 4 bytes and the checksum alone.
    const std::size_t binaryAt = 24 + driverLength + 4;
    // Recomputes the checksum over everything but the last 8 bytes and writes it there. Without
    // this the altered entries would fail on the checksum, and the later checks would not be
    // reached.
    const auto resealed = [](std::vector<char> b) {
        const std::uint64_t sum = Fnv1a64(b.data(), b.size() - 8);
        std::memcpy(b.data() + b.size() - 8, &sum, sizeof sum);
        return b;
    };
    std::vector<char> refused = good;
    for (std::size_t i = binaryAt; i < refused.size() - 8; ++i) {
        refused[i] = static_cast<char>(i * 7);
    }
    std::vector<char> foreign = good;
    // Flipping this bit changes the case of an ASCII letter, so the text keeps its length and the
    // offsets after it stay valid.
    foreign[24] ^= 0x20;  // the driver text's first letter
    for (const auto& [what, bytes] :
         {std::pair{"refused", resealed(refused)}, std::pair{"foreign", resealed(foreign)}}) {
        SCOPED_TRACE(what);
        WriteAll(victim, bytes);
        const Drawn again = DrawScene(GetParam(), dir);
        EXPECT_EQ(again.stats.rejected, 1);
        EXPECT_EQ(again.stats.stored, 1);
        EXPECT_TRUE(again.pixels == cold.pixels);
    }
}

// Bool() runs each test with false and then true. The names returned here become the part after
// the slash in the test's name.
INSTANTIATE_TEST_SUITE_P(Contexts, EndToEndProgramCacheTest, ::testing::Bool(),
                         [](const auto& context) { return context.param ? "Gles" : "Desktop"; });

}  // namespace
}  // namespace bumpfall
