/*
 * Collects a view's meshes, shadows, billboards and 2D quads, then sends them to GL together.
 * BeginFrame empties the 3D queues and the queuing calls fill them. EndFrame draws opaque meshes,
 * sky, shadows, blended meshes and particles in that order, with the 2D canvas last; EndSnapshot
 * does the same without sky and canvas. Meshes that differ only in colour and emission can share
 * one instanced call. Shader programs other than the canvas one are built when first needed,
 * through the program cache if there is one.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <tuple>

#include "platform/math/GlmConversions.h"
#include "platform/render/GlApi.h"
#include "platform/render/ParticleAtlas.h"
#include "platform/render/ShaderSources.h"

namespace bumpfall {
namespace {

// Sixteen floats of matrix, four of colour and four of emission: the six vec4 attributes that
// DrawMeshRun binds, so a change here needs changes there and in DrawMeshes.
constexpr int kInstanceFloats = 24;  // model matrix, colour, emission
// The shared index buffer holds this many quads; the queuing calls drop what goes beyond, for
// DrawBillboards would otherwise index past its end.
constexpr int kMaxBillboards = 16384;

std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// Instances share a draw when everything but their colour and emission is the same.
auto BatchKey(const Material& m, const Mesh* mesh) {
    // SetMaterialUniforms sends only the first material of a run, so each field it reads has to
    // appear here; one left out would give the other instances the wrong look. Colour and emission
    // are absent because they travel in the instance data.
    return std::make_tuple(m.texture.get(), mesh, static_cast<int>(m.shading), m.textureScale, m.rimColor.r,
                           m.rimColor.g, m.rimColor.b, m.rimStrength, m.rimPower, m.specular, m.outlineWidth,
                           m.outlineColor.r, m.outlineColor.g, m.outlineColor.b, m.receiveFog, m.inkEdge);
}

void Uniform3(const ShaderProgram& p, const char* name, const Vector3& v) {
    gl::Get().Uniform3f(p.Uniform(name), v.x, v.y, v.z);
}

void Uniform3(const ShaderProgram& p, const char* name, const Color& c) {
    gl::Get().Uniform3f(p.Uniform(name), c.r, c.g, c.b);
}

void UniformMatrix(const ShaderProgram& p, const char* name, const Matrix4x4& m) {
    gl::Get().UniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, m.m);
}

void SetupBillboardAttributes(const gl::Api& g) {
    // Mirrors the layout of BillboardVertex, whose vectors DrawBillboards uploads; the two must
    // change together. The stride is 12 + 16 + 16 + 4 = 48 bytes, and the colour bytes are
    // normalised to 0..1 for the shader.
    struct V {
        float center[3];
        float corner[4];
        float uvRect[4];
        std::uint8_t color[4];
    };
    const auto stride = static_cast<GLsizei>(sizeof(V));
    g.EnableVertexAttribArray(0);
    g.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V, center)));
    g.EnableVertexAttribArray(1);
    g.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V, corner)));
    g.EnableVertexAttribArray(2);
    g.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V, uvRect)));
    g.EnableVertexAttribArray(3);
    g.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(V, color)));
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    if (context == 0 || context != gl::ContextId()) {
        return;
    }
    const gl::Api& g = gl::Get();
    unsigned buffers[] = {instanceBuffer, billboardBuffer, quadIndexBuffer, canvasBuffer, canvasIndexBuffer};
    g.DeleteBuffers(5, buffers);
    unsigned arrays[] = {emptyVao, billboardVao, canvasVao};
    g.DeleteVertexArrays(3, arrays);
}

bool Renderer::Init(bool useGles, const std::string& programCacheDir) {
    gles = useGles;
    if (!programCacheDir.empty()) {
        programCache = std::make_unique<ProgramCache>(programCacheDir, gles);
    }
    // Every frame draws the 2D layer; the rest is built when a frame first needs it, so the first
    // frame waits only for what it shows.
    if (!Built(canvasProgram, "canvas", shaders::kCanvasVertex, shaders::kCanvasFragment).IsValid()) {
        return false;
    }
    context = gl::ContextId();
    const gl::Api& g = gl::Get();
    g.GenVertexArrays(1, &emptyVao);
    g.GenBuffers(1, &instanceBuffer);

    // Every quad of the billboard buffer uses the same six indices, so they are made once.
    for (std::uint32_t q = 0; q < kMaxBillboards; ++q) {
        std::uint32_t b = q * 4;
        // Quad 1 has b = 4 and gives the triangles 4, 5, 6 and 4, 6, 7, matching the corner order
        // in which the vertices are pushed.
        quadIndices.insert(quadIndices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    g.GenVertexArrays(1, &billboardVao);
    g.GenBuffers(1, &billboardBuffer);
    g.GenBuffers(1, &quadIndexBuffer);
    g.BindVertexArray(billboardVao);
    g.BindBuffer(GL_ARRAY_BUFFER, billboardBuffer);
    // The element buffer binding is part of the vertex array, so DrawBillboards only has to bind
    // billboardVao to get its indices; the attribute pointers likewise capture the array buffer
    // bound at this moment.
    g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer);
    g.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(std::uint32_t)),
                 quadIndices.data(), GL_STATIC_DRAW);
    SetupBillboardAttributes(g);

    g.GenVertexArrays(1, &canvasVao);
    g.GenBuffers(1, &canvasBuffer);
    g.GenBuffers(1, &canvasIndexBuffer);
    g.BindVertexArray(canvasVao);
    g.BindBuffer(GL_ARRAY_BUFFER, canvasBuffer);
    g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, canvasIndexBuffer);
    using CV = Canvas2D::Vertex;
    const auto stride = static_cast<GLsizei>(sizeof(CV));
    g.EnableVertexAttribArray(0);
    g.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(CV, position)));
    g.EnableVertexAttribArray(1);
    g.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(CV, uv)));
    g.EnableVertexAttribArray(2);
    g.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(CV, color)));
    g.EnableVertexAttribArray(3);
    g.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(CV, shape)));
    g.EnableVertexAttribArray(4);
    g.VertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(CV, corner)));
    g.BindVertexArray(0);

    particleAtlas = BuildParticleAtlas();
    TextureDef whiteDef;
    whiteDef.pixels = {255, 255, 255, 255};
    whiteDef.mipmaps = false;
    white = Texture::Create(whiteDef);
    return true;
}

// Starts a view: the 3D queues and counts are reset, but the canvas is not touched. Quads can
// therefore be added to the canvas before this call and survive until EndFrame.
void Renderer::BeginFrame(const RenderView& v, const RenderEnvironment& e) {
    view = v;
    environment = e;
    environment.lightDirection = e.lightDirection.normalized();
    viewProj = view.projection * view.view;
    opaque.clear();
    transparent.clear();
    shadowVertices.clear();
    particleVertices.clear();
    stats = FrameStats{};
}

// Queues a mesh unless its bounding sphere is wholly outside the view. Only pointers to the mesh
// and the material are kept, so both must outlive the call that draws the queue, and a colour
// changed before then shows.
void Renderer::DrawMesh(Mesh& mesh, const Material& material, const Matrix4x4& matrix) {
    if (mesh.indices.empty()) {
        return;
    }
    // Cull by the bounding sphere against the view frustum's planes.
    const float* c = mesh.BoundsCenter();
    Vector3 center = matrix.MultiplyPoint3x4(Vector3(c[0], c[1], c[2]));
    // The longest transformed axis, so that the sphere still encloses a mesh scaled unevenly:
    // scales 1, 3 and 2 give 3. The outline's width is added to the radius since its shell reaches
    // past the surface.
    float scale = std::max({matrix.MultiplyVector(Vector3::right).magnitude(),
                            matrix.MultiplyVector(Vector3::up).magnitude(),
                            matrix.MultiplyVector(Vector3::forward).magnitude()});
    float radius = mesh.BoundsRadius() * scale + material.outlineWidth;
    // Transposed, because glm indexes columns and the plane sums need the rows of the matrix. A
    // point is inside the left plane when x >= -w in clip space, that is when row 3 plus row 0
    // dotted with it is not negative.
    glm::mat4 m = glm::transpose(ToGlm(viewProj));
    const glm::vec4 planes[] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    const glm::vec3 p = ToGlm(center);
    for (const glm::vec4& plane : planes) {
        float len = glm::length(glm::vec3(plane));
        // The planes are not normalised, so the radius is scaled by the normal's length instead of
        // dividing each plane by it.
        if (glm::dot(glm::vec3(plane), p) + plane.w < -radius * len) {
            return;
        }
    }
    float distance = Vector3::Distance(center, view.position);
    Mesh* drawn = &mesh;
    // Inside the sphere the projected size means nothing and the division could be by zero, so the
    // full mesh stays.
    if (mesh.lod && distance > radius) {
        // Projected height of the bounding sphere, in pixels.
        float pixels = radius * 2 / distance * view.projection.m[5] * 0.5f * static_cast<float>(view.height);
        // Radius 1 at distance 10 with a projection factor of 2 and a view 1000 pixels high covers
        // 1 * 2 / 10 * 2 * 0.5 * 1000 = 200 pixels.
        if (pixels < mesh.lodPixels) {
            drawn = mesh.lod.get();
        }
    }
    (material.transparent ? transparent : opaque).push_back({drawn, &material, matrix, distance});
}

void Renderer::DrawBlobShadow(const Vector3& center, float radius, float opacity) {
    if (radius <= 0 || opacity <= 0 || shadowVertices.size() / 4 >= kMaxBillboards) {
        return;
    }
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
        BillboardVertex v{};
        v.center[0] = center.x;
        v.center[1] = center.y;
        v.center[2] = center.z;
        v.corner[0] = c[0];
        v.corner[1] = c[1];
        v.corner[2] = radius;
        v.color[0] = v.color[1] = v.color[2] = 30;
        v.color[3] = ToByte(opacity);
        shadowVertices.push_back(v);
    }
}

void Renderer::DrawBillboard(const Billboard& b) {
    if (b.size <= 0 || b.color.a <= 0 || particleVertices.size() / 4 >= kMaxBillboards) {
        return;
    }
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // The shape's value picks a cell of the 2x2 atlas. Value 2 gives column 0 and row 1, so u = 0
    // and vv = 0.5, and the rectangle below starts at v = 1 and runs up to 0.5.
    auto cell = static_cast<int>(b.shape);
    float u = static_cast<float>(cell % 2) * 0.5f;
    float vv = static_cast<float>(cell / 2) * 0.5f;
    for (const auto& c : corners) {
        BillboardVertex v{};
        v.center[0] = b.center.x;
        v.center[1] = b.center.y;
        v.center[2] = b.center.z;
        v.corner[0] = c[0];
        v.corner[1] = c[1];
        v.corner[2] = b.size;
        v.corner[3] = b.rotation;
        // Atlas rows run from the top of the image: the cell's top edge is at v = 0.
        v.uvRect[0] = u;
        v.uvRect[1] = vv + 0.5f;
        v.uvRect[2] = 0.5f;
        v.uvRect[3] = -0.5f;
        v.color[0] = ToByte(b.color.r);
        v.color[1] = ToByte(b.color.g);
        v.color[2] = ToByte(b.color.b);
        v.color[3] = ToByte(b.color.a);
        particleVertices.push_back(v);
    }
}

// Draws into the framebuffer that is bound. DrawCanvas relies on the blending that DrawWorld
// leaves on and the culling it leaves off, so the two calls cannot be swapped.
void Renderer::EndFrame() {
    DrawWorld(true);
    const gl::Api& g = gl::Get();
    g.Disable(GL_DEPTH_TEST);
    DrawCanvas();
    canvas.Clear();
    g.DepthMask(GL_TRUE);
    g.Disable(GL_BLEND);
    g.Disable(GL_SCISSOR_TEST);
    g.BindVertexArray(0);
}

// Quads waiting on the canvas for the window's frame stay queued.
void Renderer::EndSnapshot() {
    DrawWorld(false);
    const gl::Api& g = gl::Get();
    g.DepthMask(GL_TRUE);
    g.Disable(GL_BLEND);
    g.BindVertexArray(0);
}

void Renderer::DrawWorld(bool withSky) {
    const gl::Api& g = gl::Get();
    g.Viewport(0, 0, view.width, view.height);
    g.Disable(GL_SCISSOR_TEST);
    g.DepthMask(GL_TRUE);
    if (withSky) {
        g.ClearColor(environment.horizon.r, environment.horizon.g, environment.horizon.b, 1);
    } else {
        // Zero alpha keeps the pixels that nothing covers transparent, and blending onto it leaves
        // premultiplied colour for the snapshot to divide out.
        g.ClearColor(0, 0, 0, 0);
    }
    g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LEQUAL);
    g.Disable(GL_BLEND);
    g.Enable(GL_CULL_FACE);
    g.CullFace(GL_BACK);
    g.FrontFace(GL_CCW);
    DrawMeshes(opaque, false);
    if (withSky) {
        DrawSky();
    }

    g.Enable(GL_BLEND);
    g.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things are tested against the opaque depth but do not write it, or a near one would
    // cut holes in those drawn after it.
    g.DepthMask(GL_FALSE);
    g.Disable(GL_CULL_FACE);
    DrawBillboards(shadowVertices, true);

    // Here GL multiplies the colour by its alpha, which the passes before and after expect to be
    // done already. The alpha channel keeps factor one in both modes so that coverage adds up: 0.5
    // over 0.5 gives 0.75, where a source alpha factor would give 0.5.
    g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    g.Enable(GL_CULL_FACE);
    DrawMeshes(transparent, true);

    g.Disable(GL_CULL_FACE);
    g.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawBillboards(particleVertices, false);
}

void Renderer::SetSkyUniforms(const ShaderProgram& program) {
    Uniform3(program, "uZenith", environment.zenith);
    Uniform3(program, "uHorizon", environment.horizon);
    Uniform3(program, "uNadir", environment.nadir);
    Uniform3(program, "uLightDir", environment.lightDirection);
    Uniform3(program, "uSunColor", environment.sunColor);
}

// A program whose build was already tried is returned as it is, so a failed one is not compiled
// again each frame; callers must ask IsValid.
const ShaderProgram& Renderer::Built(ShaderProgram& program, const char* name, const char* vertexBody,
                                     const char* fragmentBody) {
    if (!program.Tried()) {
        program.Build(name, vertexBody, fragmentBody, gles, "", programCache.get());
    }
    return program;
}

void Renderer::DrawSky() {
    if (!Built(skyProgram, "sky", shaders::kSkyVertex, shaders::kSkyFragment).IsValid()) {
        return;
    }
    const gl::Api& g = gl::Get();
    g.DepthMask(GL_FALSE);
    g.Disable(GL_CULL_FACE);
    skyProgram.Use();
    UniformMatrix(skyProgram, "uInverseViewProj", viewProj.inverse());
    SetSkyUniforms(skyProgram);
    // Core profiles refuse to draw without a vertex array, so an empty one is bound; the three
    // vertices carry no attributes.
    g.BindVertexArray(emptyVao);
    g.DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

// Sorts the queue, uploads one instance record per item, groups neighbours with equal keys into
// runs and draws each run with one instanced call, plus one for its outline. The instance data
// follows the sorted items, so the list must not be reordered after the upload; only the runs are.
void Renderer::DrawMeshes(std::vector<MeshItem>& items, bool isTransparent) {
    if (items.empty()) {
        return;
    }
    if (isTransparent) {
        // Farthest first; equal keys stay together where distances allow.
        std::stable_sort(items.begin(), items.end(),
                         [](const MeshItem& a, const MeshItem& b) { return a.distance > b.distance; });
    } else {
        std::sort(items.begin(), items.end(), [](const MeshItem& a, const MeshItem& b) {
            return BatchKey(*a.material, a.mesh) < BatchKey(*b.material, b.mesh);
        });
    }
    instanceData.resize(items.size() * kInstanceFloats);
    for (size_t i = 0; i < items.size(); ++i) {
        float* out = &instanceData[i * kInstanceFloats];
        const float* m = items[i].model.m;
        std::copy(m, m + 16, out);
        const Material& mat = *items[i].material;
        const float rest[8] = {mat.color.r,    mat.color.g,    mat.color.b,    mat.color.a,
                               mat.emission.r, mat.emission.g, mat.emission.b, 0};
        std::copy(rest, rest + 8, out + 16);
    }
    const gl::Api& g = gl::Get();
    g.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                 instanceData.data(), GL_STREAM_DRAW);

    // Other programs may have run since the last pass and the view's uniforms may have changed, so
    // the first run must set everything again.
    activeMeshProgram = nullptr;
    runs.clear();
    size_t start = 0;
    while (start < items.size()) {
        size_t end = start + 1;
        auto key = BatchKey(*items[start].material, items[start].mesh);
        float nearest = items[start].distance;
        // Only neighbours merge. Blended items keyed A, A, B, A make three runs of 2, 1 and 1 and
        // so keep their far to near order; the opaque sort has already put equal keys together,
        // giving one run per key.
        while (end < items.size() && BatchKey(*items[end].material, items[end].mesh) == key) {
            nearest = std::min(nearest, items[end].distance);
            ++end;
        }
        runs.push_back({start, end - start, nearest});
        start = end;
    }
    // Opaque runs nearest first, so that the depth test spares the shading of what they hide.
    if (!isTransparent) {
        std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.nearest < b.nearest; });
    }
    for (const Run& run : runs) {
        const ShaderProgram& program = MeshProgram(*items[run.first].material, isTransparent);
        if (!program.IsValid()) {
            continue;  // its failure was logged when it was built
        }
        UseMeshProgram(program);
        DrawMeshRun(items, run.first, static_cast<int>(run.count));
    }
}

// Picks the variant of the mesh shader for this material, building it on first use. The index
// packs three bits: textured and blended without unlit is 1 + 4 = 5, so meshPrograms needs room
// for 0 to 7.
const ShaderProgram& Renderer::MeshProgram(const Material& material, bool blended) {
    bool textured = material.texture != nullptr;
    bool unlit = material.shading == Material::Shading::Unlit;
    int index = (textured ? 1 : 0) | (unlit ? 2 : 0) | (blended ? 4 : 0);
    std::unique_ptr<ShaderProgram>& slot = meshPrograms[index];
    if (!slot) {
        std::string defines;
        defines += textured ? "#define TEXTURED 1\n" : "";
        defines += unlit ? "#define UNLIT 1\n" : "";
        defines += blended ? "#define BLENDED 1\n" : "";
        slot = std::make_unique<ShaderProgram>();
        slot->Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, gles, defines.c_str(),
                    programCache.get());
    }
    return *slot;
}

// Sends the uniforms that hold for the whole view once per program switch; the ones that differ by
// material follow in SetMaterialUniforms, which writes to the program made active here.
void Renderer::UseMeshProgram(const ShaderProgram& program) {
    if (activeMeshProgram == &program) {
        return;
    }
    activeMeshProgram = &program;
    program.Use();
    UniformMatrix(program, "uViewProj", viewProj);
    Uniform3(program, "uCameraPos", view.position);
    Uniform3(program, "uLightColor", environment.lightColor);
    Uniform3(program, "uSkyAmbient", environment.skyAmbient);
    Uniform3(program, "uGroundAmbient", environment.groundAmbient);
    SetSkyUniforms(program);
    gl::Get().Uniform1i(program.Uniform("uTexture"), 0);
}

void Renderer::SetMaterialUniforms(const Material& m) {
    const gl::Api& g = gl::Get();
    g.Uniform4f(activeMeshProgram->Uniform("uRim"), m.rimColor.r, m.rimColor.g, m.rimColor.b, m.rimStrength);
    g.Uniform4f(activeMeshProgram->Uniform("uSurface"), m.rimPower, m.specular,
                m.shading == Material::Shading::Unlit ? 1.f : 0.f, m.texture ? 1.f : 0.f);
    g.Uniform4f(activeMeshProgram->Uniform("uFog"), environment.fogStart, environment.fogEnd,
                environment.abyssDepth, m.receiveFog ? 1.f : 0.f);
    g.Uniform1f(activeMeshProgram->Uniform("uTextureScale"), m.textureScale);
    g.Uniform4f(activeMeshProgram->Uniform("uInk"), m.outlineColor.r, m.outlineColor.g, m.outlineColor.b,
                m.inkEdge);
    (m.texture ? m.texture.get() : white.get())->Bind(0);
}

// Draws count consecutive items that share a key, taking mesh and material from the first.
// UseMeshProgram must have run before, as the uniforms go to the active program.
void Renderer::DrawMeshRun(const std::vector<MeshItem>& items, size_t firstIndex, int count) {
    const gl::Api& g = gl::Get();
    const Material& material = *items[firstIndex].material;
    Mesh& mesh = *items[firstIndex].mesh;
    SetMaterialUniforms(material);
    mesh.Bind();
    // The instance attributes point into this frame's instance buffer at the run's first instance;
    // GLES 3.0 has no base-instance draw, so the pointers move instead.
    g.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto stride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
    for (int a = 0; a < 6; ++a) {
        GLuint location = static_cast<GLuint>(4 + a);
        g.EnableVertexAttribArray(location);
        // For a = 4 in a run starting at item 2 the pointer is at float 2 * 24 + 4 * 4 = 64, which
        // is byte 256.
        g.VertexAttribPointer(
            location, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>((firstIndex * kInstanceFloats + static_cast<size_t>(a) * 4) *
                                          sizeof(float)));
        g.VertexAttribDivisor(location, 1);
    }
    auto indexCount = static_cast<GLsizei>(mesh.indices.size());
    // Reset for each run, because the previous one may have left its outline values in the
    // program.
    g.Uniform1f(activeMeshProgram->Uniform("uOutline"), 0);
    g.Uniform4f(activeMeshProgram->Uniform("uOutlineColor"), 0, 0, 0, 0);
    g.DrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++stats.drawCalls;
    stats.triangles += mesh.TriangleCount() * count;
    stats.meshInstances += count;
    if (material.outlineWidth > 0) {
        // Outline: the back faces of a shell pushed out along the normals. Drawn after the surface,
        // so that the depth test drops the shell everywhere but around the silhouette.
        g.CullFace(GL_FRONT);
        g.Uniform1f(activeMeshProgram->Uniform("uOutline"), material.outlineWidth);
        g.Uniform4f(activeMeshProgram->Uniform("uOutlineColor"), material.outlineColor.r,
                    material.outlineColor.g, material.outlineColor.b, 1);
        g.DrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++stats.drawCalls;
        stats.triangles += mesh.TriangleCount() * count;
        g.CullFace(GL_BACK);
    }
}

// Uploads all the quads and draws them with one call, in the order they were queued. It serves
// shadows and particles in turn through one buffer; each BufferData replaces the whole contents,
// and GL keeps the earlier draw's data intact.
void Renderer::DrawBillboards(const std::vector<BillboardVertex>& vertices, bool groundAligned) {
    if (vertices.empty() ||
        !Built(billboardProgram, "billboard", shaders::kBillboardVertex, shaders::kBillboardFragment)
             .IsValid()) {
        return;
    }
    const gl::Api& g = gl::Get();
    billboardProgram.Use();
    UniformMatrix(billboardProgram, "uViewProj", viewProj);
    Matrix4x4 cameraToWorld = view.view.inverse();
    Uniform3(billboardProgram, "uRight", cameraToWorld.MultiplyVector(Vector3::right));
    Uniform3(billboardProgram, "uUp", cameraToWorld.MultiplyVector(Vector3::up));
    g.Uniform1f(billboardProgram.Uniform("uGroundAligned"), groundAligned ? 1.f : 0.f);
    g.Uniform1i(billboardProgram.Uniform("uTexture"), 0);
    particleAtlas->Bind(0);
    g.BindVertexArray(billboardVao);
    g.BindBuffer(GL_ARRAY_BUFFER, billboardBuffer);
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BillboardVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    auto quads = static_cast<GLsizei>(vertices.size() / 4);
    g.DrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += quads * 2;
}

void Renderer::DrawCanvas() {
    if (canvas.Batches().empty()) {
        return;
    }
    const gl::Api& g = gl::Get();
    canvasProgram.Use();
    g.Uniform2f(canvasProgram.Uniform("uScreen"), static_cast<float>(view.width),
                static_cast<float>(view.height));
    g.Uniform1i(canvasProgram.Uniform("uTexture"), 0);
    g.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    g.BindVertexArray(canvasVao);
    g.BindBuffer(GL_ARRAY_BUFFER, canvasBuffer);
    g.BufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(canvas.Vertices().size() * sizeof(Canvas2D::Vertex)),
                 canvas.Vertices().data(), GL_STREAM_DRAW);
    g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, canvasIndexBuffer);
    g.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(canvas.Indices().size() * sizeof(std::uint32_t)),
                 canvas.Indices().data(), GL_STREAM_DRAW);
    for (const Canvas2D::Batch& batch : canvas.Batches()) {
        if (batch.clipped) {
            // A clip at y = 10 that is 30 high in a view 100 high gives a scissor row of 100 - 10
            // - 30 = 60.
            g.Enable(GL_SCISSOR_TEST);
            // GL counts scissor rows from the bottom.
            g.Scissor(batch.clip[0], view.height - batch.clip[1] - batch.clip[3], batch.clip[2],
                      batch.clip[3]);
        } else {
            g.Disable(GL_SCISSOR_TEST);
        }
        (batch.texture != nullptr ? batch.texture : white.get())->Bind(0);
        g.DrawElements(
            GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(batch.firstIndex) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += batch.indexCount / 3;
    }
}

void Renderer::Finish() const {
    gl::Get().Finish();
}

// Reads whatever framebuffer is bound, at the size given to the last BeginFrame, so a snapshot has
// to call it before unbinding its target.
std::vector<std::uint8_t> Renderer::ReadPixels() const {
    const gl::Api& g = gl::Get();
    auto w = static_cast<size_t>(view.width);
    auto h = static_cast<size_t>(view.height);
    std::vector<std::uint8_t> bottomUp(w * h * 4);
    g.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g.ReadPixels(0, 0, view.width, view.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (size_t row = 0; row < h; ++row) {
        // GL returns the bottom row first; with h = 3, row 0 of the result comes from row 2.
        std::copy_n(&bottomUp[(h - 1 - row) * w * 4], w * 4, &topDown[row * w * 4]);
    }
    return topDown;
}

}  // namespace bumpfall
