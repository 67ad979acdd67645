// A page that opens an SDL window with an OpenGL ES 3 context (WebGL 2), draws a triangle with an
// ES 3 shader and reads pixels back, opens the mixer on Web Audio and loads a WAV made in memory, and
// asks SQLite its version, then draws an ImGui window through its OpenGL 3 back end. The result goes
// into the page's title.

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_mixer.h>
#include <backends/imgui_impl_opengl3.h>
#include <emscripten.h>
#include <imgui.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// GLSL ES wants the version directive on the very first line, so the text starts right after the
// opening bracket.
const char* kVertexShader = R"(#version 300 es
in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); }
)";

// Fragment shaders in ES 3 have no default float precision, so one is declared. The colour reads
// back as about 255, 140, 26, which main checks for.
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
out vec4 colour;
void main() { colour = vec4(1.0, 0.55, 0.1, 1.0); }
)";

// Returns 0 when compiling fails; 0 is never a real shader name, so main can test for it.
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
    // The text crosses as an address that the script decodes during the call, while the string is
    // still alive.
    EM_ASM({ document.title = UTF8ToString($0); }, result.c_str());
}

std::string SqliteVersion() {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_stmt* stmt = nullptr;
    std::string version = "none";
    if (sqlite3_prepare_v2(db, "SELECT sqlite_version()", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        // The text belongs to the statement, so it is copied into the string before the statement
        // is finalized. "none" stays if either call fails.
        version = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return version;
}

// Builds a whole WAV file in memory: a 44-byte header, then 16-bit mono PCM. 2205 samples make
// 4410 data bytes and a file of 4454.
std::vector<std::uint8_t> SineWav(int sampleRate, int samples) {
    // WAV numbers are little-endian; shifting out the lowest byte first gives that on any host.
    auto put32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [](std::vector<std::uint8_t>& out, std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    std::vector<std::uint8_t> wav;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte chunk header: 44 - 8 = 36, plus the data.
    put32(wav, 36 + dataBytes);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(wav, 16);
    // The format fields in order: PCM, one channel, sample rate, bytes per second, bytes per
    // sample frame, bits per sample. The two rates must agree: 22050 Hz at 2 bytes is 44100.
    put16(wav, 1);
    put16(wav, 1);
    put32(wav, static_cast<std::uint32_t>(sampleRate));
    put32(wav, static_cast<std::uint32_t>(sampleRate) * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    put32(wav, dataBytes);
    for (int i = 0; i < samples; ++i) {
        // The level flips every 20 samples, a square wave of about 551 Hz at 22050 Hz. The cast
        // keeps the two's complement bits of -8000.
        put16(wav, static_cast<std::uint16_t>((i / 20) % 2 == 0 ? 8000 : -8000));
    }
    return wav;
}

// 0.1 s of 22.05 kHz mono, converted to the device's format (the browser picks its rate).
std::string MixerLoadsWav() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(48000, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        return std::string("FAIL mixer: ") + Mix_GetError();
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The opened device may differ from the request, so the expected size is worked out from what
    // it reports.
    Mix_QuerySpec(&frequency, &format, &channels);
    // A tenth of a second in device format: at 48000 Hz, 2 channels and 16 bits, 4800 * 2 * 2 =
    // 19200 bytes.
    const int expected = frequency / 10 * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    std::vector<std::uint8_t> wav = SineWav(22050, 2205);
    // The final 1 makes the loader close the stream. The stream only points into wav, which must
    // therefore outlive this call.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    const int length = chunk != nullptr ? static_cast<int>(chunk->alen) : -1;
    // Resampling may round the length, so 2% either way passes: 18817 to 19583 for 19200. A failed
    // load gives -1 and fails.
    std::string result =
        std::string(length > expected * 98 / 100 && length < expected * 102 / 100 ? "" : "FAIL ") + "wav " +
        std::to_string(length) + " bytes at " + std::to_string(frequency) + " Hz";
    Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    return result;
}

// One ImGui frame on the WebGL 2 context: the vertices it drew, or a failure.
std::string ImGuiDrawsAWindow(int width, int height) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No platform back end feeds ImGui here, so the display size is set by hand.
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // Keeps ImGui from loading or saving a settings file.
    io.IniFilename = nullptr;
    // Empties the error queue, so the check after the frames doesn't blame ImGui for earlier GL
    // calls.
    while (glGetError() != GL_NO_ERROR) {
    }
    std::string result;
    if (!ImGui_ImplOpenGL3_Init("#version 300 es")) {
        result = "FAIL init";
    } else {
        // A new window is measured in its first frame and drawn from the second on.
        ImDrawData* drawData = nullptr;
        for (int frame = 0; frame < 2; ++frame) {
            ImGui_ImplOpenGL3_NewFrame();
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(8, 8));
            ImGui::Begin("smoke");
            ImGui::TextUnformatted("WebGL 2");
            ImGui::End();
            ImGui::Render();
            drawData = ImGui::GetDrawData();
            ImGui_ImplOpenGL3_RenderDrawData(drawData);
        }
        GLenum error = glGetError();
        // The draw data belongs to the ImGui context, so its count is turned into text before the
        // context is destroyed.
        result = drawData->TotalVtxCount == 0 ? "FAIL nothing drawn"
                 : error != GL_NO_ERROR       ? "FAIL GL error " + std::to_string(error)
                                              : std::to_string(drawData->TotalVtxCount) + " vertices";
        // The back end keeps its state in the ImGui context, so it shuts down first, and only if
        // it started.
        ImGui_ImplOpenGL3_Shutdown();
    }
    ImGui::DestroyContext();
    return result;
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        Report(std::string("FAIL SDL_Init: ") + SDL_GetError());
        return 1;
    }
    // SDL reads these attributes when it creates the window and the context, so they are set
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
    // A bound location takes effect at the next link, so this precedes glLinkProgram. It matches
    // the attribute 0 set up below.
    glBindAttribLocation(program, 0, "position");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);

    // Three x, y pairs in clip space. At y = 0 the triangle spans about -0.46 to 0.46, so it
    // covers the centre of the window but not its corners.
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
    // The size in pixels can differ from the 270 by 480 asked for; the viewport and the read
    // positions use the real one.
    SDL_GL_GetDrawableSize(window, &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.2f, 0.45f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    unsigned char centre[4] = {};
    // Read before ImGui draws on top and before control returns to the browser, which may clear
    // the buffer once it has shown it.
    glReadPixels(width / 2, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    unsigned char corner[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Centre green is 0.55 * 255, about 140, and the cleared corner's blue 0.45 * 255, about 115;
    // the bands leave room for rounding.
    bool ok = vertex != 0 && fragment != 0 && linked && centre[0] > 240 && centre[1] > 130 &&
              centre[1] < 150 && corner[2] > 105 && corner[2] < 125;
    char pixels[96];
    std::snprintf(pixels, sizeof(pixels), "centre %d,%d,%d corner %d,%d,%d", centre[0], centre[1], centre[2],
                  corner[0], corner[1], corner[2]);
    std::string mixer = MixerLoadsWav();
    std::string imgui = ImGuiDrawsAWindow(width, height);
    // rfind with position 0 can match only at the start, so this is a prefix test. Both checks
    // have already run, so the title shows their results even after an earlier failure.
    ok = ok && mixer.rfind("FAIL", 0) != 0 && imgui.rfind("FAIL", 0) != 0;
    Report(std::string(ok ? "PASS" : "FAIL") + " " + (version ? version : "no GL") + "; " + pixels + "; " +
           mixer + "; imgui " + imgui + "; sqlite " + SqliteVersion());
    SDL_GL_SwapWindow(window);
    return ok ? 0 : 1;
}
