/*
 * Colour arithmetic on four floats, in which each operator treats alpha like the other channels.
 * No operator clamps, so a sum may pass 1 and a difference may be negative. Equality and Lerp both
 * rely on those negative differences, so clamping in the subtraction would break them.
 */
#pragma once

namespace bumpfall {

// Linear RGBA, each channel in [0, 1].
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color gray;
    static const Color clear;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // From 8-bit channels, as colours are usually written down.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        // Dividing by 255 rather than 256 makes 255 come out as exactly 1. Values outside 0 to 255
        // are not clamped.
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
    }

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr bool operator==(const Color& o) const {
        const Color d = *this - o;
        // Squared distance over all four channels, so colours less than about 1e-5 apart count as
        // equal. One 8-bit step in one channel is about 0.0039 and still tells two colours apart.
        return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
    }

    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        // With t held to [0, 1] the result cannot pass either end.
        return from + (to - from) * t;
    }
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 0.92f, 0.016f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace bumpfall
