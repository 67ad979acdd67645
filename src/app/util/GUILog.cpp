/*
 * Collects info and error lines into one text while enabled, keeping the newest kMaxLines.
 */
#include "app/util/GUILog.h"

namespace bumpfall {

void GUILog::OnEnable() {
    listener = Log::AddListener([this](LogKind kind, const std::string& text) { HandleLog(kind, text); });
    Log::Info("---------------GUI Log Start----------------");
}

void GUILog::OnDisable() {
    Log::RemoveListener(listener);
    listener = -1;
    // Logged after the listener is removed, so this line stays out of the collected text.
    Log::Info("---------------GUI Log End----------------");
}

void GUILog::HandleLog(LogKind kind, const std::string& text) {
    if (kind != LogKind::Info && kind != LogKind::Error) {
        return;
    }
    if (myLogQueue.size() >= kMaxLines) {
        myLogQueue.erase(myLogQueue.begin());
    }
    myLogQueue.emplace_back(text);
    // Rebuilt from the queue so that dropped lines disappear as well.
    myLog.clear();
    for (const std::string& line : myLogQueue) {
        myLog += line;
        myLog += '\n';
    }
}

}  // namespace bumpfall
