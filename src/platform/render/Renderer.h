#pragma once

// The frame renderer: queues meshes, blob shadows, particles and 2D quads during a frame and draws
// them in EndFrame as sky → opaque meshes (instanced by mesh and material) → shadows → transparent
// meshes → particles → 2D layer. Internal to platform/: it speaks GLM, game code uses components.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Canvas2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ShaderProgram.h"

namespace bumpfall {

struct RenderView {
    glm::mat4 view{1.0f};  // world to camera, GL convention (camera looks down -Z)
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    int width = 1;  // pixels
    int height = 1;
};

struct RenderEnvironment {
    glm::vec3 lightDirection{0.3f, 0.85f, -0.4f};  // towards the light
    glm::vec3 lightColor{1.0f, 0.96f, 0.9f};
    glm::vec3 skyAmbient{0.55f, 0.6f, 0.75f};
    glm::vec3 groundAmbient{0.35f, 0.3f, 0.4f};
    glm::vec3 zenith{0.35f, 0.6f, 0.95f};
    glm::vec3 horizon{0.85f, 0.9f, 1.0f};
    glm::vec3 nadir{0.2f, 0.25f, 0.55f};
    glm::vec3 sunColor{1.0f, 0.95f, 0.8f};
    float fogStart = 40;  // world units from the camera
    float fogEnd = 120;
    float abyssDepth = 30;  // world units below y = 0 where things have faded into the sky
};

enum class BillboardShape { Glow = 0, Star = 1, Puff = 2, Confetti = 3 };

struct Billboard {
    glm::vec3 center{0.0f};
    float size = 1;      // half width in world units
    float rotation = 0;  // radians, in the screen plane
    Color color{1, 1, 1, 1};
    BillboardShape shape = BillboardShape::Glow;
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

    // Builds the shaders for the current context; false when one fails.
    bool Init(bool gles);
    void BeginFrame(const RenderView& view, const RenderEnvironment& environment);
    // The mesh and material must stay alive until EndFrame.
    void DrawMesh(Mesh& mesh, const Material& material, const glm::mat4& model);
    void DrawBlobShadow(const glm::vec3& center, float radius, float opacity);
    void DrawBillboard(const Billboard& billboard);
    Canvas2D& Canvas() { return canvas; }
    void EndFrame();
    const FrameStats& Stats() const { return stats; }

    // The finished frame's pixels, RGBA rows from the top.
    std::vector<std::uint8_t> ReadPixels() const;

private:
    struct MeshItem {
        Mesh* mesh;
        const Material* material;
        glm::mat4 model;
        float distance;
    };
    struct BillboardVertex {
        float center[3];
        float corner[4];
        float uvRect[4];
        std::uint8_t color[4];
    };

    void DrawSky();
    void DrawMeshes(std::vector<MeshItem>& items, bool transparent);
    void DrawMeshRun(const std::vector<MeshItem>& items, size_t firstIndex, int count);
    void SetMaterialUniforms(const Material& material);
    void DrawBillboards(const std::vector<BillboardVertex>& vertices, bool groundAligned);
    void DrawCanvas();
    void SetSkyUniforms(const ShaderProgram& program);

    ShaderProgram meshProgram;
    ShaderProgram skyProgram;
    ShaderProgram billboardProgram;
    ShaderProgram canvasProgram;
    std::shared_ptr<Texture> particleAtlas;
    std::shared_ptr<Texture> white;

    RenderView view;
    RenderEnvironment environment;
    glm::mat4 viewProj{1.0f};
    std::vector<MeshItem> opaque;
    std::vector<MeshItem> transparent;
    std::vector<float> instanceData;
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
