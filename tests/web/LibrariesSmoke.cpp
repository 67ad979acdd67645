// Links the web builds of the game's libraries into one program and uses each once; runs under node.
// SDL_mixer is left to the page smoke program: node has no Web Audio, and SDL's other audio drivers
// need a thread.
// Prints one line a check and "N passed, N failed"; exits non-zero when a check fails.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <btBulletDynamicsCommon.h>
#include <fribidi.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int passed = 0;
int failed = 0;

// The detail is printed on a pass too, so an "ok" line may carry a leftover library error text.
// The conditional yields the counter itself, so exactly one of the two goes up.
void Check(bool ok, const char* what, const std::string& detail = {}) {
    std::printf("%s %s%s%s\n", ok ? "ok" : "FAIL", what, detail.empty() ? "" : ": ", detail.c_str());
    ++(ok ? passed : failed);
}

// Each step runs only while the ones before it succeeded. After a failure the statement may still
// be null, which sqlite3_finalize accepts, so the clean-up below serves both outcomes.
bool SqliteKeepsARow() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        return false;
    }
    bool ok = sqlite3_exec(db,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);"
                           "INSERT INTO prefs VALUES('name', 'Whiskers');",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    ok = ok &&
         sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr) == SQLITE_OK;
    // SQLITE_STATIC tells SQLite not to copy the text; a literal outlives the statement.
    ok = ok && sqlite3_bind_text(stmt, 1, "name", -1, SQLITE_STATIC) == SQLITE_OK;
    ok = ok && sqlite3_step(stmt) == SQLITE_ROW &&
         std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "Whiskers") == 0;
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

// A ball dropped from 5 m onto a static ground comes to rest on it (radius 0.5 m above y = 0).
float BulletBallRestHeight() {
    // The world keeps pointers to these four, so they are declared before it and destroyed after
    // it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));

    btStaticPlaneShape groundShape(btVector3(0, 1, 0), 0);
    // A mass of 0 makes the body static in Bullet.
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
    world.addRigidBody(&ground);

    btSphereShape ballShape(0.5f);
    btVector3 inertia;
    ballShape.calculateLocalInertia(1, inertia);
    btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 5, 0)));
    btRigidBody ball(btRigidBody::btRigidBodyConstructionInfo(1, &motion, &ballShape, inertia));
    world.addRigidBody(&ball);

    // 300 steps of 1/60 s are 5 s. The ball falls 4.5 m in just under 1 s, which leaves about 4 s
    // to settle. With 0 as the maximum of substeps, Bullet advances by exactly the time given
    // instead of cutting it into fixed steps.
    for (int step = 0; step < 300; ++step) {
        world.stepSimulation(1.0f / 60.0f, 0);
    }
    float height = ball.getWorldTransform().getOrigin().y();
    // The bodies leave the world before they are destroyed, since as later locals they go before
    // it does.
    world.removeRigidBody(&ball);
    world.removeRigidBody(&ground);
    return height;
}

// Hebrew letters in logical order come out reversed for display.
bool FribidiReordersHebrew() {
    const char logical[] = "\xd7\x90\xd7\x91\xd7\x92";  // alef bet gimel
    // Room for 8 characters; the 6 bytes above decode to 3.
    FriBidiChar text[8];
    FriBidiStrIndex length = fribidi_charset_to_unicode(
        FRIBIDI_CHAR_SET_UTF8, logical, static_cast<FriBidiStrIndex>(std::strlen(logical)), text);
    FriBidiChar visual[8];
    // A neutral start lets FriBidi find the direction from the letters and write it back here.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (length != 3 || fribidi_log2vis(text, length, &direction, visual, nullptr, nullptr, nullptr) == 0) {
        return false;
    }
    // Logical order is 05D0, 05D1, 05D2, so gimel (05D2) must now come first and alef (05D0) last.
    return direction == FRIBIDI_PAR_RTL && visual[0] == 0x05D2 && visual[2] == 0x05D0;
}

// Counts pixels with alpha above 128, which leaves out the faint edges of smoothed glyphs. RGBA32
// puts alpha in the fourth byte on any byte order. A failed conversion counts as 0.
int OpaquePixels(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        return 0;
    }
    int count = 0;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows may be padded, so they are pitch bytes apart and not w * 4.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            count += row[x * 4 + 3] > 128 ? 1 : 0;
        }
    }
    SDL_FreeSurface(rgba);
    return count;
}

// Shaped text (FreeType and HarfBuzz through SDL_ttf), saved as PNG and read back (SDL_image, libpng, zlib).
void CheckTextAndPng(const char* fontPath) {
    Check(TTF_Init() == 0, "SDL_ttf starts", TTF_GetError());
    TTF_Font* font = TTF_OpenFont(fontPath, 32);
    Check(font != nullptr, "font opens", TTF_GetError());
    if (font == nullptr) {
        return;
    }
    Check(TTF_SetFontScriptName(font, "Arab") == 0 && TTF_SetFontDirection(font, TTF_DIRECTION_RTL) == 0,
          "HarfBuzz takes a script and a direction", TTF_GetError());
    // Back to Latin, left to right, or the word below would be shaped with the settings just
    // tried.
    TTF_SetFontScriptName(font, "Latn");
    TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Bumpfall", SDL_Color{255, 255, 255, 255});
    Check(text != nullptr && text->w > 64 && OpaquePixels(text) > 200, "text is drawn",
          text ? std::to_string(text->w) + "x" + std::to_string(text->h) : TTF_GetError());
    if (text != nullptr) {
        Check(IMG_SavePNG(text, "/tmp/text.png") == 0, "PNG is written", IMG_GetError());
        SDL_Surface* loaded = IMG_Load("/tmp/text.png");
        // The loaded surface may have another pixel format; OpaquePixels converts both, so the
        // counts can be compared.
        Check(loaded != nullptr && loaded->w == text->w && loaded->h == text->h &&
                  OpaquePixels(loaded) == OpaquePixels(text),
              "PNG reads back the same", loaded ? "" : IMG_GetError());
        // SDL_FreeSurface accepts null, so a failed load needs no branch.
        SDL_FreeSurface(loaded);
        SDL_FreeSurface(text);
    }
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace

int main(int argc, char** argv) {
    Check(SqliteKeepsARow(), "SQLite stores and reads a row");
    float height = BulletBallRestHeight();
    // The centre should rest one radius, 0.5, above the ground; 0.05 either way allows for solver
    // error and contact margin.
    Check(height > 0.45f && height < 0.55f, "Bullet ball rests on the ground", std::to_string(height));
    Check(FribidiReordersHebrew(), "FriBidi reorders right-to-left text");
    // With no subsystem flags SDL starts without needing a video or audio driver.
    Check(SDL_Init(0) == 0, "SDL starts", SDL_GetError());
    CheckTextAndPng(argc > 1 ? argv[1] : "/fonts/DejaVuSans.ttf");
    SDL_Quit();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
