#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace bumpfall {

class Component;

// Memory for components, in chunks per size class: components made one after another sit next
// to each other, so the frame's walk over them stays in cache. Larger or over-aligned types fall
// back to the global heap. Not thread-safe (components live on the main thread).
class ComponentPool {
public:
    ComponentPool() = default;
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;
    ~ComponentPool();

    void* Allocate(std::size_t size, std::size_t alignment);
    void Deallocate(void* p, std::size_t size, std::size_t alignment);

private:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kClasses = 32;  // pooled sizes up to 512 bytes
    static constexpr std::size_t kChunkBytes = 64 * 1024;

    struct FreeNode {
        FreeNode* next;
    };
    struct SizeClass {
        FreeNode* freeList = nullptr;
        std::byte* cursor = nullptr;
        std::byte* end = nullptr;
    };

    static bool Pooled(std::size_t size, std::size_t alignment) {
#if defined(__SANITIZE_ADDRESS__)
        (void)size;
        (void)alignment;
        return false;  // every component on the heap, where the sanitizer can watch it
#else
        return size <= kGranule * kClasses && alignment <= kGranule;
#endif
    }

    SizeClass classes[kClasses];
    std::vector<std::byte*> chunks;
};

// Destroys a component and gives its memory back to the pool it came from.
struct ComponentDeleter {
    ComponentPool* pool = nullptr;
    std::size_t size = 0;
    std::size_t alignment = 0;
    void operator()(Component* component) const;
};

using ComponentPtr = std::unique_ptr<Component, ComponentDeleter>;

}  // namespace bumpfall
