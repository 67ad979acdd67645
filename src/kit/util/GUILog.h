#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace bumpfall {

// Collects the latest plain and error lines of the engine log while enabled, for an on-screen overlay.
class GUILog : public Component {
public:
    static constexpr std::size_t kMaxLines = 21;

    std::vector<std::string> myLogQueue;  // oldest first, at most kMaxLines
    std::string myLog;                    // every queued line followed by "\n"

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Draws myLog over the screen's top right corner, in the immediate-mode overlay.
    void OnGUI() override;

private:
    void HandleLog(LogKind kind, const std::string& text);

    int listener = -1;
};

}  // namespace bumpfall
