#pragma once

// The frame renderer: queues meshes, blob shadows, particles and 2D quads during a frame and draws
// them in EndFrame as sky → opaque meshes (instanced by mesh and material) → shadows → transparent
// meshes → particles → 2D layer. Components feed it; game code rarely needs it directly.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/ShaderProgram.h"

namespace bumpfall {

struct RenderView {
    Matrix4x4 view;        // world to camera, GL convention (camera looks down -Z)
    Matrix4x4 projection;  // camera to clip space
    Vector3 position;
    int width = 1;  // pixels
    int height = 1;
};

// Light, sky and fog of a frame.
struct RenderEnvironment {
    Vector3 lightDirection{0.35f, 0.8f, -0.45f};  // towards the light
    Color lightColor{0.62f, 0.58f, 0.52f};
    Color skyAmbient{0.50f, 0.52f, 0.62f};
    Color groundAmbient{0.36f, 0.32f, 0.42f};
    Color zenith{0.42f, 0.68f, 1.0f};
    Color horizon{1.0f, 0.9f, 0.88f};
    Color nadir{0.36f, 0.56f, 0.92f};
    Color sunColor{1.0f, 0.95f, 0.8f};
    float fogStart = 60;  // world units from the camera
    float fogEnd = 160;
    float abyssDepth = 40;  // world units below y = 0 where things have faded into the sky
};

struct Billboard {
    Vector3 center;
    float size = 1;      // half width in world units
    float rotation = 0;  // radians, in the screen plane
    Color color{1, 1, 1, 1};
    ParticleShape shape = ParticleShape::Glow;
};

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int meshInstances = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Sets up for the current context and builds the 2D layer's program; false when it fails. The
    // other programs are built when first drawn with. With a cache directory, linked programs are
    // kept there between runs.
    bool Init(bool gles, const std::string& programCacheDir = {});
    void BeginFrame(const RenderView& view, const RenderEnvironment& environment);
    // The mesh and material must stay alive until EndFrame.
    void DrawMesh(Mesh& mesh, const Material& material, const Matrix4x4& model);
    void DrawBlobShadow(const Vector3& center, float radius, float opacity);
    void DrawBillboard(const Billboard& billboard);
    Canvas2D& Canvas() { return canvas; }
    void EndFrame();
    // Draws what was queued since BeginFrame on a transparent background into the bound target:
    // no sky and no 2D layer, which stays queued for the window's frame.
    void EndSnapshot();
    const FrameStats& Stats() const { return stats; }
    // Null without a cache directory.
    const ProgramCache* Cache() const { return programCache.get(); }

    // Waits until the GPU has finished every command so far (benchmarks time whole frames with it).
    void Finish() const;
    // The finished frame's pixels, RGBA rows from the top.
    std::vector<std::uint8_t> ReadPixels() const;

private:
    struct MeshItem {
        Mesh* mesh;
        const Material* material;
        Matrix4x4 model;
        float distance;
    };
    struct Run {
        size_t first;
        size_t count;
        float nearest;
    };
    struct BillboardVertex {
        float center[3];
        float corner[4];
        float uvRect[4];
        std::uint8_t color[4];
    };

    void DrawWorld(bool withSky);
    void DrawSky();
    void DrawMeshes(std::vector<MeshItem>& items, bool transparent);
    void DrawMeshRun(const std::vector<MeshItem>& items, size_t firstIndex, int count);
    void SetMaterialUniforms(const Material& material);
    void DrawBillboards(const std::vector<BillboardVertex>& vertices, bool groundAligned);
    void DrawCanvas();
    void SetSkyUniforms(const ShaderProgram& program);
    // Builds `program` at its first use (once, even when it fails).
    const ShaderProgram& Built(ShaderProgram& program, const char* name, const char* vertexBody,
                               const char* fragmentBody);

    // Mesh shading compiled per use (textured, unlit, blended): software GL runs both sides of a
    // branch on a uniform, so every feature a surface does not use would still cost it.
    const ShaderProgram& MeshProgram(const Material& material, bool blended);
    void UseMeshProgram(const ShaderProgram& program);
    std::unique_ptr<ShaderProgram> meshPrograms[8];
    const ShaderProgram* activeMeshProgram = nullptr;
    bool gles = false;
    std::unique_ptr<ProgramCache> programCache;
    ShaderProgram skyProgram;
    ShaderProgram billboardProgram;
    ShaderProgram canvasProgram;
    std::shared_ptr<Texture> particleAtlas;
    std::shared_ptr<Texture> white;

    RenderView view;
    RenderEnvironment environment;
    Matrix4x4 viewProj;
    std::vector<MeshItem> opaque;
    std::vector<MeshItem> transparent;
    std::vector<float> instanceData;
    std::vector<Run> runs;
    std::vector<BillboardVertex> shadowVertices;
    std::vector<BillboardVertex> particleVertices;
    std::vector<std::uint32_t> quadIndices;
    Canvas2D canvas;
    FrameStats stats;

    unsigned emptyVao = 0;
    unsigned instanceBuffer = 0;
    unsigned billboardVao = 0;
    unsigned billboardBuffer = 0;
    unsigned quadIndexBuffer = 0;
    unsigned canvasVao = 0;
    unsigned canvasBuffer = 0;
    unsigned canvasIndexBuffer = 0;
    unsigned context = 0;
};

}  // namespace bumpfall
