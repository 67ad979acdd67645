#pragma once

#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace bumpfall {

// How a surface is lit. Shared between renderers (a skin recolours every fighter wearing it).
struct Material {
    enum class Shading {
        Toon,   // soft two-tone light with hemisphere ambient, rim and a small highlight
        Unlit,  // colour × texture × vertex colour, no light
    };

    Color color{1, 1, 1, 1};     // multiplies the texture and the mesh's vertex colours
    Color emission{0, 0, 0, 1};  // added after lighting
    Shading shading = Shading::Toon;
    std::shared_ptr<Texture> texture;  // optional
    float textureScale = 1;            // repeats of the texture per uv unit
    Color rimColor{1, 1, 1, 1};
    float rimStrength = 0.35f;  // 0 turns the rim light off
    float rimPower = 3;         // 2 for a wide rim, 3 for a thin one
    float specular = 0.25f;     // strength of the soft highlight
    float outlineWidth = 0;     // world units of dark outline shell around the silhouette; 0 for none
    float inkEdge = 0;          // 0..1: darkens the silhouette's edge, a cheap outline on round shapes
    Color outlineColor{0.2f, 0.15f, 0.2f, 1};
    bool transparent = false;  // alpha blended after opaque surfaces, farthest first
    bool receiveFog = true;    // fades into the sky with distance and depth
    std::string name;          // for look-ups by name; not used in drawing
};

}  // namespace bumpfall
