#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace bumpfall {

// One object of each kind per engine, made on first use and destroyed with the engine in the
// reverse order of their making. The platform's own services (input, tweens, fonts, the cloud
// clients, the ad network...) live here, so that every engine has its own.
class EngineServices {
public:
    EngineServices() = default;
    ~EngineServices() { Clear(); }
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    template <class T>
    T& Get() {
        const std::size_t slot = SlotOf<T>();
        if (slot < slots.size() && slots[slot] != nullptr) {
            return *static_cast<T*>(slots[slot]);
        }
        return Make<T>(slot);
    }

    // The object in `slot` (one of NewSlot's), made as a copy of `initial` on first use.
    template <class T>
    T& Get(std::size_t slot, const T& initial) {
        if (slot < slots.size() && slots[slot] != nullptr) {
            return *static_cast<T*>(slots[slot]);
        }
        return Make<T>(slot, initial);
    }

    // A slot no type's service uses, for a per-engine variable (see EngineLocal).
    static std::size_t NewSlot() { return NextSlot(); }

    // Destroys every service, newest first. One made while another is destroyed goes too.
    void Clear();

private:
    struct Made {
        std::size_t slot;
        void* object;
        void (*destroy)(void*);
    };

    static std::size_t NextSlot();
    template <class T>
    static std::size_t SlotOf() {
        static const std::size_t slot = NextSlot();
        return slot;
    }

    template <class T, class... Args>
    T& Make(std::size_t slot, const Args&... args) {
        std::unique_ptr<T> object(new T(args...));  // its constructor may use other services first
        T& made = *object;
        Adopt({slot, object.release(), [](void* p) { delete static_cast<T*>(p); }});
        return made;
    }
    void Adopt(Made made);

    std::vector<void*> slots;  // by slot, for the lookup
    std::vector<Made> order;   // by age, for the teardown
};

}  // namespace bumpfall
