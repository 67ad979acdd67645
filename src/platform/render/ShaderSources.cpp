/*
 * GLSL text for four passes: meshes, sky, billboards and the 2D canvas. Each vertex body feeds the
 * fragment body of its pair through outputs whose names and types must match, and the layout
 * locations fix the order of the vertex attributes. The sky function is pasted into both the mesh
 * vertex and the sky fragment body, so both programs need its uniforms set to the same values for
 * faded meshes to match the sky. Mesh fog is the stronger of the fade by distance and the fade by
 * depth below y = 0. Mesh colours leave with straight alpha, billboard and canvas colours
 * premultiplied, so they need different blend functions.
 */
#include "platform/render/ShaderSources.h"

namespace bumpfall::shaders {

// The sky's colour by view direction. Meshes fade into the same colour, so distance and depth
// blend into the sky without a seam.
#define BUMPFALL_SKY_FUNCTION                                                        \
    "uniform vec3 uZenith;\n"                                                        \
    "uniform vec3 uHorizon;\n"                                                       \
    "uniform vec3 uNadir;\n"                                                         \
    "uniform vec3 uLightDir;\n"                                                      \
    "uniform vec3 uSunColor;\n"                                                      \
    "vec3 SkyColor(vec3 d) {\n"                                                      \
    "    float y = d.y;\n"                                                           \
    "    vec3 c = y > 0.0 ? mix(uHorizon, uZenith, pow(clamp(y, 0.0, 1.0), 0.55))\n" \
    "                     : mix(uHorizon, uNadir, smoothstep(0.0, 0.85, -y));\n"     \
    "    float sun = max(dot(d, uLightDir), 0.0);\n"                                 \
    "    c += uSunColor * (pow(sun, 48.0) * 0.5 + pow(sun, 6.0) * 0.12);\n"          \
    "    return c;\n"                                                                \
    "}\n"

// Fog is worked out per vertex: the sky gradient is smooth enough, and fragments stay cheap.
const char* const kMeshVertex = BUMPFALL_SKY_FUNCTION R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform float uOutline;
uniform vec4 uFog;  // x start distance, y end distance, z depth where the abyss is opaque, w fog on
out vec3 vWorldPos;
out vec3 vNormal;
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec4 vColor;
flat out vec3 vEmission;  // one per instance: no interpolation
out vec4 vFog;  // rgb sky colour behind the vertex, a amount of fog
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    // Inverse-transpose of a rotation-and-scale matrix without inverting it: R S^-1 n = M (n / s^2).
    vec3 s2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                   dot(model[2].xyz, model[2].xyz));
    vec3 n = normalize(mat3(model) * (aNormal / max(s2, vec3(1e-8))));
    vec4 world = model * vec4(aPosition, 1.0);
    world.xyz += n * uOutline;
    vWorldPos = world.xyz;
    vNormal = n;
#ifdef TEXTURED
    vUv = aUv;
#endif
    vColor = aColor * iColor;
    vEmission = iEmission.rgb;
    vFog = vec4(0.0);
    if (uFog.w > 0.5) {
        vec3 toVertex = world.xyz - uCameraPos;
        float distance = length(toVertex);
        float fog = max(smoothstep(uFog.x, uFog.y, distance), smoothstep(0.0, uFog.z, -world.y));
        if (fog > 0.0) {
            vFog = vec4(SkyColor(toVertex / max(distance, 1e-4)), fog);
        }
    }
    gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
#ifdef TEXTURED
in vec2 vUv;
#endif
in vec4 vColor;
flat in vec3 vEmission;
in vec4 vFog;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec4 uRim;        // rgb colour, a strength
uniform vec4 uSurface;    // x rim power (2 or 3), y specular
uniform float uTextureScale;
uniform vec4 uOutlineColor;  // a > 0 while drawing the outline shell
uniform vec4 uInk;           // rgb edge colour, a strength of the darkened silhouette edge
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 albedo = vColor;
#ifdef TEXTURED
    albedo *= texture(uTexture, vUv * uTextureScale);
#endif
#ifdef BLENDED
    // Only blended surfaces may discard: it would cost opaque ones their early depth test.
    if (albedo.a < 0.01) {
        discard;
    }
#endif
    vec3 color;
#ifdef UNLIT
    color = albedo.rgb;
#else
    {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) {
            n = -n;
        }
        float ndl = dot(n, uLightDir);
        // Soft two-tone light: a wide smooth step across the terminator keeps round shapes round.
        float light = smoothstep(-0.15, 0.45, ndl);
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        color = albedo.rgb * (ambient + uLightColor * light);
        vec3 v = uSurface.y > 0.0 || uRim.a > 0.0 || uInk.a > 0.0 ? normalize(uCameraPos - vWorldPos) : n;
        if (uSurface.y > 0.0) {
            vec3 h = normalize(uLightDir + v);
            // A tight highlight without pow: d^24 by squaring.
            float d = max(dot(n, h), 0.0);
            float d8 = d * d;
            d8 *= d8;
            d8 *= d8;
            float spec = smoothstep(0.82, 0.98, d8 * d8 * d8) * uSurface.y;
            color += uLightColor * spec * light;
        }
        float facing = clamp(dot(n, v), 0.0, 1.0);
        if (uRim.a > 0.0) {
            float edge = 1.0 - facing;
            float rim = (uSurface.x > 2.5 ? edge * edge * edge : edge * edge) * uRim.a;
            color += uRim.rgb * rim * (0.55 + 0.45 * light);
        }
        if (uInk.a > 0.0) {
            // Where the surface turns away from the eye, an ink line: the outline of round shapes.
            color = mix(color, uInk.rgb, (1.0 - smoothstep(0.2, 0.34, facing)) * uInk.a);
        }
    }
#endif
    color = mix(color, uOutlineColor.rgb * mix(vec3(1.0), albedo.rgb, 0.35), uOutlineColor.a);
    color += vEmission;
    color = mix(color, vFog.rgb, vFog.a);
    fragColor = vec4(color, albedo.a);
}
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), whose
// triangle contains the whole screen. Each corner is unprojected at the near and far plane, and
// the difference is the view ray, left unnormalized so that it interpolates linearly. Depth comes
// out as exactly 1.0, so over a depth buffer cleared to 1.0 the test must accept equal values or
// no sky appears.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProj;
out vec3 vDirection;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 farPoint = uInverseViewProj * vec4(p, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProj * vec4(p, -1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    // On the far plane: drawn after the opaque meshes, it only fills what they left uncovered.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The direction is normalized per fragment because SkyColor reads y as the sine of the elevation
// and takes a dot product with uLightDir, which must be unit length as well. At y = 0 the gradient
// is the pure horizon colour, and from y = -0.85 down the pure nadir colour. Looking straight at
// the light adds 0.5 + 0.12 = 0.62 of uSunColor.
const char* const kSkyFragment = BUMPFALL_SKY_FUNCTION R"(
in vec3 vDirection;
out vec4 fragColor;
void main() {
    fragColor = vec4(SkyColor(normalize(vDirection)), 1.0);
}
)";

// Camera-facing quads (particles) and ground-aligned quads (blob shadows) from one dynamic buffer.
const char* const kBillboardVertex = R"(
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec4 aCorner;  // xy corner in -1..1, z size, w rotation in radians
layout(location = 2) in vec4 aUvRect;  // atlas cell: x, y, width, height
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
uniform float uGroundAligned;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
void main() {
    float c = cos(aCorner.w);
    float s = sin(aCorner.w);
    vec2 corner = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c) * aCorner.z;
    vec3 right = mix(uRight, vec3(1.0, 0.0, 0.0), uGroundAligned);
    vec3 up = mix(uUp, vec3(0.0, 0.0, 1.0), uGroundAligned);
    vec3 world = aCenter + right * corner.x + up * corner.y;
    vUv = aUvRect.xy + (aCorner.xy * 0.5 + 0.5) * aUvRect.zw;
    vLocal = aCorner.xy;
    vColor = aColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Both branches write premultiplied colour, which calls for a blend of ONE and
// ONE_MINUS_SRC_ALPHA. The atlas is read as straight alpha, since its rgb is multiplied by alpha
// here. A shadow ignores the atlas: its alpha is full up to r = 0.25, half at r = 0.625 and 0 from
// r = 1, so the quad's corners, at r = 1.41, stay invisible.
const char* const kBillboardFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uGroundAligned;
out vec4 fragColor;
void main() {
    float alpha;
    if (uGroundAligned > 0.5) {
        // Blob shadow: dark in the middle, soft towards the rim.
        float r = length(vLocal);
        alpha = (1.0 - smoothstep(0.25, 1.0, r)) * vColor.a;
        fragColor = vec4(vColor.rgb * alpha, alpha);
        return;
    }
    vec4 t = texture(uTexture, vUv);
    alpha = t.a * vColor.a;
    fragColor = vec4(vColor.rgb * t.rgb * alpha, alpha);
}
)";

// Flips y, as pixels count down from the top while clip space points up: on a 540 x 960 screen,
// pixel (270, 240) lands at (0, 0.5). Every vertex gets depth 0, so the drawing order alone
// decides what lies on top. uScreen must not be 0 in either direction.
const char* const kCanvasVertex = R"(
layout(location = 0) in vec2 aPosition;  // pixels from the top left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;     // xy pixels from the rectangle's centre, zw half size
layout(location = 4) in vec2 aCorner;    // x corner radius, y edge softness (pixels)
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec2 vCorner;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vCorner = aCorner;
    vec2 ndc = vec2(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// d is negative inside the shape, 0 on its edge and positive outside. With half size (50, 20) and
// radius 10, the centre gives -20, the point (50, 0) gives 0 and so half coverage, and the sharp
// corner (50, 20) gives 14.1 - 10 = 4.1, which is cut away. The formula holds for radii up to the
// smaller half size. A softness of 8 fades from 4 pixels inside the edge to 4 outside, so the quad
// has to reach that far beyond the rectangle. Output is premultiplied.
const char* const kCanvasFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec2 vCorner;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    // Signed distance to a rounded rectangle, antialiased over about one pixel (or the softness).
    vec2 q = abs(vShape.xy) - vShape.zw + vec2(vCorner.x);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vCorner.x;
    float edge = max(vCorner.y, 1.0);
    float coverage = 1.0 - smoothstep(-edge * 0.5, edge * 0.5, d);
    vec4 c = texture(uTexture, vUv) * vColor;
    c.a *= coverage;
    fragColor = vec4(c.rgb * c.a, c.a);
}
)";

#undef BUMPFALL_SKY_FUNCTION

}  // namespace bumpfall::shaders
