#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace bumpfall::test {

// Records the error lines written to the engine log while it lives (an engine must exist).
class LogCapture {
public:
    LogCapture() {
        id = Log::AddListener([this](LogKind kind, const std::string& text) {
            if (kind == LogKind::Error) {
                errors.emplace_back(text);
            }
        });
    }
    ~LogCapture() { Log::RemoveListener(id); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> errors;

private:
    int id = 0;
};

}  // namespace bumpfall::test
