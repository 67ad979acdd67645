/*
 * Listens to the log while enabled, keeps a short queue of lines and joins them into one string as
 * each arrives, so that drawing a frame needs no joining.
 */
#include "util/GUILog.h"

#include "platform/core/Screen.h"
#include "platform/ui/Overlay.h"

namespace bumpfall {

void GUILog::OnEnable() {
    // Registered before the start line is logged, so that line can be collected too. The callback
    // holds this object, so OnDisable has to remove it.
    listener = Log::AddListener([this](LogKind kind, const std::string& text) { HandleLog(kind, text); });
    Log::Info("---------------GUI Log Start----------------");
}

void GUILog::OnDisable() {
    Log::RemoveListener(listener);
    listener = -1;
    Log::Info("---------------GUI Log End----------------");
}

void GUILog::HandleLog(LogKind kind, const std::string& text) {
    if (kind != LogKind::Info && kind != LogKind::Error) {
        return;
    }
    // Dropping the oldest line before adding the new one keeps the queue at kMaxLines.
    if (myLogQueue.size() >= kMaxLines) {
        myLogQueue.erase(myLogQueue.begin());
    }
    myLogQueue.emplace_back(text);
    myLog.clear();
    for (const std::string& line : myLogQueue) {
        myLog += line;
        myLog += '\n';
    }
}

void GUILog::OnGUI() {
    // Integer arithmetic: a screen 1080 high gives 2160 / 120 = 18.
    const int h = Screen::height() * 2 / 120;
    OverlayLabel label;
    label.width = static_cast<float>(Screen::width());
    label.height = static_cast<float>(h);
    label.fontSize = h;
    label.anchor = TextAnchor::UpperRight;
    label.color = Color(0, 0, 0.5f, 1);
    label.text = myLog;
    Overlay::Instance().Label(label);
}

}  // namespace bumpfall
