#pragma once

#include <concepts>
#include <cstdint>

namespace bumpfall {

class Component;

// The per-frame hooks a component type overrides. Components join only the frame lists of the
// hooks they override, so a component without Update costs nothing in the Update phase.
enum HookBits : std::uint8_t {
    kHookFixedUpdate = 1 << 0,
    kHookUpdate = 1 << 1,
    kHookLateUpdate = 1 << 2,
    kHookOnGUI = 1 << 3,
};

namespace hook_detail {

// True when T's hook resolves to Component's own empty one. A hook that T redeclares as
// private or protected is not visible here and counts as overridden.
template <class T>
concept InheritsFixedUpdate = requires {
    { &T::FixedUpdate } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept InheritsUpdate = requires {
    { &T::Update } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept InheritsLateUpdate = requires {
    { &T::LateUpdate } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept InheritsOnGUI = requires {
    { &T::OnGUI } -> std::same_as<void (Component::*)()>;
};

}  // namespace hook_detail

// Types are numbered in the order they are first attached; the frame runs components grouped by
// this number (same-type calls back to back keep the CPU's branch predictor on target).
std::uint32_t NextComponentTypeOrder();

template <class T>
std::uint32_t ComponentTypeOrder() {
    static const std::uint32_t order = NextComponentTypeOrder();
    return order;
}

template <class T>
constexpr std::uint8_t HooksOf() {
    std::uint8_t bits = 0;
    if constexpr (!hook_detail::InheritsFixedUpdate<T>) {
        bits |= kHookFixedUpdate;
    }
    if constexpr (!hook_detail::InheritsUpdate<T>) {
        bits |= kHookUpdate;
    }
    if constexpr (!hook_detail::InheritsLateUpdate<T>) {
        bits |= kHookLateUpdate;
    }
    if constexpr (!hook_detail::InheritsOnGUI<T>) {
        bits |= kHookOnGUI;
    }
    return bits;
}

}  // namespace bumpfall
