/*
 * Carves blocks from 64 KiB chunks, with one size class for each 16 bytes. Allocate tries the
 * class's free list, then the rest of its current chunk, then a new chunk; Deallocate puts blocks
 * on the free list, and chunks are given back only with the pool.
 */
#include "platform/core/SmallObjectPool.h"

#include <new>

namespace bumpfall {

SmallObjectPool::~SmallObjectPool() {
    for (std::byte* chunk : chunks) {
        ::operator delete (chunk, std::align_val_t{kGranule});
    }
}

void* SmallObjectPool::Allocate(std::size_t size, std::size_t alignment) {
    if (!Pooled(size, alignment)) {
        return ::operator new (size, std::align_val_t{alignment});
    }
    // 40 bytes round up to 3 granules: class 2, with slots of 48.
    SizeClass& sc = classes[(size + kGranule - 1) / kGranule - 1];
    if (sc.freeList) {
        FreeNode* node = sc.freeList;
        sc.freeList = node->next;
        return node;
    }
    const std::size_t slot = ((size + kGranule - 1) / kGranule) * kGranule;
    if (sc.cursor == nullptr || sc.cursor + slot > sc.end) {
        auto* chunk = static_cast<std::byte*>(::operator new (kChunkBytes, std::align_val_t{kGranule}));
        chunks.push_back(chunk);
        sc.cursor = chunk;
        sc.end = chunk + kChunkBytes;
    }
    void* p = sc.cursor;
    sc.cursor += slot;
    return p;
}

void SmallObjectPool::Deallocate(void* p, std::size_t size, std::size_t alignment) {
    // Size and alignment must match the allocation, as they alone pick the heap or the class.
    if (!Pooled(size, alignment)) {
        ::operator delete (p, std::align_val_t{alignment});
        return;
    }
    SizeClass& sc = classes[(size + kGranule - 1) / kGranule - 1];
    sc.freeList = new (p) FreeNode{sc.freeList};
}

}  // namespace bumpfall
