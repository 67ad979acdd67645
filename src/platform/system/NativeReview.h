#pragma once

namespace bumpfall {

// The platform's in-app review prompt. The desktop has none: a request is recorded and logged. As on a
// phone, the caller learns nothing about what the player did. Requests are counted per engine.
class NativeReview {
public:
    NativeReview() = delete;

    static void RequestReview();
    // Requests since start or since the last ResetRecord().
    static int requestCount();
    static void ResetRecord();
};

}  // namespace bumpfall
