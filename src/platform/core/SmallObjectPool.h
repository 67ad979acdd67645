#pragma once

#include <cstddef>
#include <vector>

namespace bumpfall {

// Memory for components and routine frames, in chunks per size class: objects made one after
// another sit next to each other (the frame's walk over components stays in cache), and freed
// slots are reused, so steady play allocates nothing. Larger or over-aligned objects, and every
// object in sanitizer builds, go to the global heap. Main thread only.
class SmallObjectPool {
public:
    SmallObjectPool() = default;
    SmallObjectPool(const SmallObjectPool&) = delete;
    SmallObjectPool& operator=(const SmallObjectPool&) = delete;
    ~SmallObjectPool();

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

}  // namespace bumpfall
