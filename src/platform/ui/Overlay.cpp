/*
 * Draws text labels over the frame with Dear ImGui. Label queues them, and Render sets ImGui up
 * when needed, aligns each label line by line and submits the result to the current GL context.
 * The initialised flag and the remembered context tell Render when to build afresh and Shutdown
 * whether there is anything to release. Render leaves the labels queued; BeginFrame is what
 * empties the list.
 */
#include "platform/ui/Overlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>

#include "platform/core/Engine.h"

namespace bumpfall {
namespace {

// Rasterised once at this size and scaled to each label's size.
constexpr float kAtlasPixels = 32;
const char* const kOverlayFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace

Overlay::~Overlay() = default;

Overlay& Overlay::Instance() {
    return Engine::Current().Service<Overlay>();
}

void Overlay::Label(const OverlayLabel& label) {
    labels.push_back(label);
}

void Overlay::Render(int screenWidth, int screenHeight, bool gles, float deltaTime) {
    // A new GL context (another window) has none of the old one's objects: start the overlay afresh. The old
    // objects went with their context, so the backend is dropped rather than shut down.
    void* current = SDL_GL_GetCurrentContext();
    if (initialised && current != glContext) {
        // While these are set, ImGui takes the renderer backend to be still attached when its
        // context is destroyed.
        ImGui::GetIO().BackendRendererUserData = nullptr;
        ImGui::GetIO().BackendRendererName = nullptr;
        ImGui::DestroyContext();
        initialised = false;
    }
    if (!initialised) {
        glContext = current;
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Null names stop ImGui from writing its settings and log files.
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        ImFontConfig config;
        config.OversampleH = 2;
        // If the font can't be loaded, ImGui's built-in one is used.
        if (!io.Fonts->AddFontFromFileTTF(kOverlayFont, kAtlasPixels, &config,
                                          io.Fonts->GetGlyphRangesDefault())) {
            io.Fonts->AddFontDefault();
        }
        ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core");
        initialised = true;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    // ImGui wants a positive time step, so a zero delta becomes 0.0001.
    io.DeltaTime = std::max(deltaTime, 1e-4f);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    for (const OverlayLabel& l : labels) {
        const float size = static_cast<float>(std::max(l.fontSize, 1));
        const ImU32 colour =
            ImGui::ColorConvertFloat4ToU32(ImVec4(l.color.r, l.color.g, l.color.b, l.color.a));
        const ImVec2 block = font->CalcTextSizeA(size, FLT_MAX, 0, l.text.c_str());
        // Anchors are numbered row by row, three to a row: 5 is column 2, row 1, so right-aligned
        // and halfway down.
        const int column = static_cast<int>(l.anchor) % 3;
        const int row = static_cast<int>(l.anchor) / 3;
        // Three lines of size 20 centred in a height of 100 start 20 below the label's top.
        float y = l.y + (row == 0 ? 0 : row == 1 ? (l.height - block.y) / 2 : l.height - block.y);
        // Each line is aligned on its own, as labels align text.
        const char* line = l.text.c_str();
        const char* end = line + l.text.size();
        while (line < end) {
            // Without a further newline this is end, and the step past it below finishes the loop.
            // An empty line draws nothing but still moves y down.
            const char* lineEnd = std::find(line, end, '\n');
            const float w = font->CalcTextSizeA(size, FLT_MAX, 0, line, lineEnd).x;
            const float x = l.x + (column == 0 ? 0 : column == 1 ? (l.width - w) / 2 : l.width - w);
            draw->AddText(font, size, ImVec2(x, y), colour, line, lineEnd);
            y += size;
            line = lineEnd + 1;
        }
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Overlay::Shutdown() {
    if (initialised) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext();
        initialised = false;
    }
}

}  // namespace bumpfall
