#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace bumpfall {

// A list of listeners invoked in the order they were added. Listeners may add or remove listeners while
// the event runs; those changes apply from the next invocation.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        const int id = nextId++;
        listeners.push_back(std::make_shared<Entry>(Entry{id, std::move(listener)}));
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners, [id](const std::shared_ptr<Entry>& e) { return e->id == id; });
    }
    void RemoveAllListeners() { listeners.clear(); }
    int listenerCount() const { return static_cast<int>(listeners.size()); }

    void Invoke(Args... args) const {
        if (listeners.empty()) {
            return;
        }
        const std::vector<std::shared_ptr<Entry>> snapshot = listeners;
        for (const auto& e : snapshot) {
            if (e->listener) {
                e->listener(args...);
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<std::shared_ptr<Entry>> listeners;
    int nextId = 1;
};

}  // namespace bumpfall
