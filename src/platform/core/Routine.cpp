/*
 * Gives routines their frame memory, their single ownership and their waits. Awaiting one of the
 * waits writes a Wait record into the coroutine's promise and suspends; whoever holds the handle
 * reads that record to decide when to resume. Frames come from the current engine's pool when
 * there is one, while the waits need a current engine for its clocks.
 */
#include "platform/core/Routine.h"

#include <exception>
#include <new>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace bumpfall {

// Rethrows to learn the type, then returns normally, so the coroutine goes on to its final suspend
// point and counts as done.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

namespace {

// Sits in front of each frame: the pool it came from (null for the global heap).
struct alignas(16) FrameHeader {
    SmallObjectPool* pool;
};

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    Engine* engine = Engine::CurrentOrNull();
    SmallObjectPool* pool = engine ? &engine->smallObjectPool() : nullptr;
    const std::size_t total = size + sizeof(FrameHeader);
    void* memory = pool ? pool->Allocate(total, alignof(FrameHeader)) : ::operator new(total);
    // The header remembers the pool, since another engine, or none, may be current when the frame
    // is freed. A 100-byte frame takes 116 bytes, and the caller gets the address 16 bytes in.
    auto* header = new (memory) FrameHeader{pool};
    return header + 1;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) {
    FrameHeader* header = static_cast<FrameHeader*>(frame) - 1;
    SmallObjectPool* pool = header->pool;
    const std::size_t total = size + sizeof(FrameHeader);
    if (pool) {
        pool->Deallocate(header, total, alignof(FrameHeader));
    } else {
        ::operator delete(header);
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) {
            handle.destroy();
        }
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) {
        handle.destroy();
    }
}

namespace {

Routine::Wait& FreshWait(Routine::Handle h, Routine::Wait::Kind kind) {
    Routine::Wait& wait = h.promise().wait;
    wait.kind = kind;
    wait.afterFrame = Engine::Current().time().frameCount;
    // Drops the predicate of an earlier wait, with whatever it captured.
    wait.predicate = nullptr;
    return wait;
}

}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    Routine::Wait& wait = FreshWait(h, Routine::Wait::Kind::GameTime);
    // With the game clock at 10.0 and 0.5 seconds to wait, due from 10.5.
    wait.until = Engine::Current().time().time + static_cast<double>(seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Routine::Wait& wait = FreshWait(h, Routine::Wait::Kind::RealTime);
    wait.until = Engine::Current().time().unscaledTime + static_cast<double>(seconds);
}

void WaitForNextFrame::await_suspend(Routine::Handle h) const {
    FreshWait(h, Routine::Wait::Kind::NextFrame);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    Routine::Wait& wait = FreshWait(h, Routine::Wait::Kind::Until);
    wait.predicate = std::move(predicate);
    wait.predicateWanted = true;
}

void WaitWhile::await_suspend(Routine::Handle h) {
    Routine::Wait& wait = FreshWait(h, Routine::Wait::Kind::Until);
    wait.predicate = std::move(predicate);
    wait.predicateWanted = false;
}

// The action lives in the coroutine's frame, so stopping the routine first destroys it uncalled.
Routine DelayedCall(std::function<void()> action, float seconds) {
    co_await WaitForSeconds(seconds);
    if (action) {
        action();
    }
}

}  // namespace bumpfall
