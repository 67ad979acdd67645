#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/Font.h"

namespace bumpfall {

// A label of the immediate-mode overlay, in screen pixels from the top left (as the overlay's callers
// think of the screen). Text may run on outside its rectangle.
struct OverlayLabel {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    int fontSize = 16;  // pixels
    TextAnchor anchor = TextAnchor::UpperLeft;
    Color color{1, 1, 1, 1};
    std::string text;
};

// The immediate-mode overlay drawn over everything else (Dear ImGui). Components add labels from OnGUI
// every frame; the overlay draws them and starts the next frame empty.
class Overlay {
public:
    Overlay() = default;
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    static Overlay& Instance();

    void Label(const OverlayLabel& label);
    // This frame's labels, in the order they were added.
    const std::vector<OverlayLabel>& Labels() const { return labels; }
    // Forgets this frame's labels; called before the components' OnGUI.
    void BeginFrame() { labels.clear(); }

    // Draws the labels into the current GL context (created lazily on first use); gles picks the shader
    // dialect. Needs a current context; never called in headless runs.
    void Render(int screenWidth, int screenHeight, bool gles, float deltaTime);
    // Releases the GL objects; the context must still be current.
    void Shutdown();

private:
    std::vector<OverlayLabel> labels;
    bool initialised = false;
    void* glContext = nullptr;  // the context the overlay's GL objects live in
};

}  // namespace bumpfall
