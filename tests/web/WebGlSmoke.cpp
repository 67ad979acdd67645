// A page that opens an SDL window with an OpenGL ES 3 context (WebGL 2), draws a triangle with an
// ES 3 shader and reads the centre pixel back. The result goes into the page's title; SQLite in the
// same page proves it links beside the GL code.

#include <GLES3/gl3.h>
#include <SDL.h>
#include <emscripten.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

// The #version line must be the very first thing in an ES 3 shader, so the source starts right
// after the raw string's opening parenthesis; a newline there would stop it compiling.
const char* kVertexShader = R"(#version 300 es
in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); }
)";

const char* kFragmentShader = R"(#version 300 es
precision mediump float;
out vec4 colour;
void main() { colour = vec4(1.0, 0.55, 0.1, 1.0); }
)";

// Returns 0 when compiling fails, a name GL never gives a real shader, so main can carry on and
// count the failure in its final verdict.
GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

void Report(const std::string& result) {
    std::printf("%s\n", result.c_str());
    // The script runs before EM_ASM returns, so the pointer into result is still valid while
    // UTF8ToString copies the text.
    EM_ASM({ document.title = UTF8ToString($0); }, result.c_str());
}

std::string SqliteVersion() {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_stmt* stmt = nullptr;
    std::string version = "none";
    if (sqlite3_prepare_v2(db, "SELECT sqlite_version()", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        // The text belongs to the statement, so it is copied before sqlite3_finalize frees it. The
        // statement in turn must go before sqlite3_close, which refuses to close a database with
        // live statements.
        version = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return version;
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        Report(std::string("FAIL SDL_Init: ") + SDL_GetError());
        return 1;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 270, 480,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        Report(std::string("FAIL GL context: ") + SDL_GetError());
        return 1;
    }

    GLuint program = glCreateProgram();
    GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // A binding takes effect only at the next link, so it comes before glLinkProgram. Slot 0 is
    // the one the vertex array below feeds.
    glBindAttribLocation(program, 0, "position");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);

    const float triangle[] = {-0.8f, -0.6f, 0.8f, -0.6f, 0.0f, 0.8f};
    GLuint vao = 0;
    GLuint vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(triangle), triangle, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.2f, 0.45f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    unsigned char centre[4] = {};
    // Read before the swap, after which the back buffer's contents are undefined. The middle lies
    // inside the triangle; pixel (1, 1), counted from the bottom left, lies outside and keeps the
    // clear colour.
    glReadPixels(width / 2, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    unsigned char corner[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Green 0.55 * 255 is about 140 and the clear colour's blue 0.45 * 255 about 115, so each
    // range allows 10 or so for rounding. The zeroed arrays fail these tests if no pixels arrive.
    bool ok = vertex != 0 && fragment != 0 && linked && centre[0] > 240 && centre[1] > 130 && centre[1] < 150 &&
              corner[2] > 105 && corner[2] < 125;
    char pixels[96];
    std::snprintf(pixels, sizeof(pixels), "centre %d,%d,%d corner %d,%d,%d", centre[0], centre[1], centre[2],
                  corner[0], corner[1], corner[2]);
    Report(std::string(ok ? "PASS" : "FAIL") + " " + (version ? version : "no GL") + "; " + pixels + "; sqlite " +
           SqliteVersion());
    SDL_GL_SwapWindow(window);
    return ok ? 0 : 1;
}
