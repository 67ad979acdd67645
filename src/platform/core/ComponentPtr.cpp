#include "platform/core/ComponentPtr.h"

#include "platform/core/Component.h"

namespace bumpfall {

void ComponentDeleter::operator()(Component* component) const {
    // The allocation starts at the most derived object, which need not be the Component base.
    void* memory = dynamic_cast<void*>(component);
    component->~Component();
    pool->Deallocate(memory, size, alignment);
}

}  // namespace bumpfall
