#pragma once

#include <cstddef>
#include <memory>

#include "platform/core/SmallObjectPool.h"

namespace bumpfall {

class Component;

// Destroys a component and gives its memory back to the pool it came from.
struct ComponentDeleter {
    SmallObjectPool* pool = nullptr;
    std::size_t size = 0;
    std::size_t alignment = 0;
    void operator()(Component* component) const;
};

using ComponentPtr = std::unique_ptr<Component, ComponentDeleter>;

}  // namespace bumpfall
