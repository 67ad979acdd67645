#include "platform/core/Application.h"

#include <atomic>

namespace bumpfall {
namespace {

std::atomic<bool> editor{false};

}  // namespace

bool Application::isEditor() {
    return editor.load(std::memory_order_relaxed);
}

void Application::SetEditor(bool value) {
    editor.store(value, std::memory_order_relaxed);
}

}  // namespace bumpfall
