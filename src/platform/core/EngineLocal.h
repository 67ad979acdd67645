#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/EngineServices.h"

namespace bumpfall {

// A variable with one value per engine, for state that would otherwise be a static: each engine
// sees its own, starting from `initial`. Writes need a current engine; reads without one answer
// the initial value. Reads and writes come from the thread that steps the engine.
template <class T>
class EngineLocal {
public:
    EngineLocal() : EngineLocal(T{}) {}
    explicit EngineLocal(T initial) : slot(EngineServices::NewSlot()), initial(std::move(initial)) {}
    EngineLocal(const EngineLocal&) = delete;
    EngineLocal& operator=(const EngineLocal&) = delete;

    // The current engine's value, to read or change.
    T& get() const { return Engine::Current().Local(slot, initial); }
    // The current engine's value, or the initial one without an engine.
    const T& value() const {
        Engine* engine = Engine::CurrentOrNull();
        return engine != nullptr ? engine->Local(slot, initial) : initial;
    }

    operator const T&() const { return value(); }
    EngineLocal& operator=(T changed) {
        get() = std::move(changed);
        return *this;
    }
    T operator->() const requires std::is_pointer_v<T> { return value(); }

private:
    std::size_t slot;
    T initial;
};

}  // namespace bumpfall
