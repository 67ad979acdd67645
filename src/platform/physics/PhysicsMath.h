#pragma once

// Stand-in vector types until the engine's math types exist.
namespace bumpfall {

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

}  // namespace bumpfall
