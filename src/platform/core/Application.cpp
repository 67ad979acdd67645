/*
 * Keeps the editor flag and the pause state of the engine, and tells listeners when the pause
 * state changes. SetPaused stores the new state before the calls, so a listener that asks isPaused
 * sees it.
 */
#include "platform/core/Application.h"

#include <utility>
#include <vector>

#include "platform/core/EngineLocal.h"

namespace bumpfall {
namespace {

EngineLocal<bool> editor{false};

struct PauseState {
    bool paused = false;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void(bool)>>> listeners;
};

EngineLocal<PauseState> pause;

PauseState& Pause() {
    return pause.get();
}

}  // namespace

bool Application::isEditor() {
    return editor;
}

void Application::SetEditor(bool value) {
    editor = value;
}

bool Application::isPaused() {
    return pause.value().paused;
}

void Application::SetPaused(bool paused) {
    PauseState& state = Pause();
    if (state.paused == paused) {
        return;
    }
    state.paused = paused;
    // A listener may remove itself while it is told.
    const auto listeners = state.listeners;
    // Walking a copy also means that a listener added during the round first hears the next
    // change, and one removed during it is still called this time.
    for (const auto& [id, listener] : listeners) {
        listener(paused);
    }
}

int Application::AddPauseListener(std::function<void(bool isPaused)> listener) {
    PauseState& state = Pause();
    const int id = state.nextId++;
    state.listeners.emplace_back(id, std::move(listener));
    return id;
}

// Ids count up from 1 and are not reused; an unknown one removes nothing.
void Application::RemovePauseListener(int id) {
    auto& listeners = Pause().listeners;
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace bumpfall
