/*
 * Turns the scene's components into draw calls once per frame and shows the result. OnFrameStart
 * polls the window, the World stage fills the renderer's queues with meshes, shadows and
 * particles, OverlayBegin draws those queues and the 2D canvas, and OverlayEnd runs the hooks
 * around the buffer swap. Snapshot uses the same renderer and queues for an offscreen picture, so
 * it would wipe a scene that is queued but not yet drawn. Open makes the window first, since the
 * renderer needs its GL context.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderTarget.h"

namespace bumpfall {
namespace {

void QueueRenderers(Renderer& renderer) {
    for (MeshRenderer* r : MeshRenderer::All()) {
        MeshFilter* filter = r->filter();
        if (filter == nullptr || !filter->sharedMesh || !r->sharedMaterial) {
            continue;
        }
        renderer.DrawMesh(*filter->sharedMesh, *r->sharedMaterial, r->transform().localToWorldMatrix());
    }
}

void QueueShadows(Renderer& renderer) {
    for (const BlobShadow* shadow : BlobShadow::All()) {
        Vector3 p = shadow->transform().position();
        float scale = shadow->transform().lossyScale().x;
        float height = p.y - shadow->groundHeight;
        // Under the floor (falling off) there is nothing to cast on.
        if (height < -0.05f || shadow->fadeHeight <= 0) {
            continue;
        }
        // Full strength until the object rises more than half its scale above the ground, then a
        // linear fade over fadeHeight. With scale 1, fadeHeight 2 and height 1.5 the fade is 1 -
        // (1.5 - 0.5) / 2 = 0.5.
        float fade = 1 - std::clamp((height - 0.5f * scale) / shadow->fadeHeight, 0.0f, 1.0f);
        // Lifted a little off the floor so that the two surfaces do not fight in the depth test.
        renderer.DrawBlobShadow(Vector3(p.x, shadow->groundHeight + 0.02f, p.z), shadow->radius * scale,
                                shadow->opacity * fade);
    }
}

void QueueParticles(Renderer& renderer) {
    for (const ParticleSystem* system : ParticleSystem::All()) {
        const ParticleEmitter& emitter = system->Emitter();
        for (const Particle& p : emitter.Particles()) {
            Billboard b;
            b.center = p.position;
            b.size = emitter.SizeOf(p);
            b.rotation = p.rotation;
            b.color = emitter.ColorOf(p);
            b.shape = emitter.Def().shape;
            renderer.DrawBillboard(b);
        }
    }
}

// Walks up the parents, so root itself counts as under root.
bool IsUnder(const Transform& t, const Transform& root) {
    for (const Transform* p = &t; p != nullptr; p = p->parent()) {
        if (p == &root) {
            return true;
        }
    }
    return false;
}

// Averages each 2x2 block of premultiplied RGBA into one straight-alpha pixel.
std::vector<std::uint8_t> HalveToStraightAlpha(const std::vector<std::uint8_t>& big, int width, int height) {
    std::vector<std::uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const auto bigWidth = static_cast<size_t>(width) * 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const size_t at = ((static_cast<size_t>(y) * 2 + static_cast<size_t>(dy)) * bigWidth +
                                       static_cast<size_t>(x) * 2 + static_cast<size_t>(dx)) *
                                      4;
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += big[at + static_cast<size_t>(c)];
                    }
                }
            }
            std::uint8_t* px =
                &out[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            // Dividing the colour sum by the alpha sum undoes the premultiplication and weights
            // each sample by its coverage. One opaque red sample and three empty ones sum to 255
            // red and 255 alpha, giving red 255 with alpha 63 rather than a darkened edge. An
            // alpha sum of 0 gives black instead of a division by zero.
            for (int c = 0; c < 3; ++c) {
                px[c] = sum[3] == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, sum[c] * 255 / sum[3]));
            }
            px[3] = static_cast<std::uint8_t>(sum[3] / 4);
        }
    }
    return out;
}

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<Window> window, std::unique_ptr<Renderer> renderer)
    : windowPart(std::move(window)), rendererPart(std::move(renderer)) {}

// Defined here, where RenderTarget is complete, as its unique_ptr needs. Members go in reverse
// order of declaration, so the GL objects are released before the window.
RenderSystem::~RenderSystem() = default;

bool RenderSystem::Snapshot(const GameObject& subject, const SnapshotCamera& camera,
                            const RenderEnvironment& light, Texture& into) {
    const int width = into.Width() * 2;
    const int height = into.Height() * 2;
    // The target is kept between calls and replaced only when the size changes; a failed Create
    // leaves it null, so the next call tries again.
    if (!snapshotTarget || snapshotTarget->Width() != width || snapshotTarget->Height() != height) {
        snapshotTarget = RenderTarget::Create(width, height);
        if (!snapshotTarget) {
            return false;
        }
    }
    RenderView view;
    view.width = width;
    view.height = height;
    view.position = camera.eye;
    const Quaternion look = Quaternion::LookRotation(camera.target - camera.eye);
    // The inverse pose puts the eye at the origin; the z flip follows because GL's view space
    // looks down negative z.
    view.view =
        Matrix4x4::Scale(Vector3(1, 1, -1)) * Matrix4x4::TRS(camera.eye, look, Vector3::one).inverse();
    view.projection = Matrix4x4::Perspective(camera.fieldOfView,
                                             1.0f * static_cast<float>(width) / static_cast<float>(height),
                                             camera.nearClipPlane, camera.farClipPlane);
    rendererPart->BeginFrame(view, light);
    const Transform& root = subject.transform();
    for (MeshRenderer* r : MeshRenderer::All()) {
        MeshFilter* filter = r->filter();
        if (filter == nullptr || !filter->sharedMesh || !r->sharedMaterial ||
            !IsUnder(r->transform(), root)) {
            continue;
        }
        rendererPart->DrawMesh(*filter->sharedMesh, *r->sharedMaterial, r->transform().localToWorldMatrix());
    }
    // Queuing drew nothing yet. The target has to stay bound from the draw until ReadPixels has
    // copied the result, or both would act on the window.
    snapshotTarget->Bind();
    rendererPart->EndSnapshot();
    std::vector<std::uint8_t> pixels = rendererPart->ReadPixels();
    RenderTarget::Unbind();
    return into.Update(into.Width(), into.Height(),
                       HalveToStraightAlpha(pixels, into.Width(), into.Height()));
}

RenderSystem* RenderSystem::Open(Engine& engine, const WindowDef& def) {
    std::unique_ptr<Window> window = Window::Create(def);
    if (!window) {
        return nullptr;
    }
    auto renderer = std::make_unique<Renderer>();
    if (!renderer->Init(window->IsGles(), def.programCacheDir)) {
        Log::Error("render: the shaders do not build on this GL");
        return nullptr;
    }
    Screen::SetSize(window->DrawableWidth(), window->DrawableHeight());
    return &engine.AddSystem<RenderSystem>(std::move(window), std::move(renderer));
}

void RenderSystem::CaptureAfter(int frames, std::string path, std::function<void(bool ok)> done) {
    // At least 1, because OnRender takes the picture when the count drops from 1 to 0; a second
    // call replaces a capture still pending.
    captureCountdown = std::max(frames, 1);
    capturePath = std::move(path);
    captureDone = std::move(done);
}

void RenderSystem::OnFrameStart() {
    if (!windowPart->PollEvents()) {
        Engine::Current().Quit();
    }
}

void RenderSystem::BeginScene() {
    int width = windowPart->DrawableWidth();
    int height = windowPart->DrawableHeight();
    Screen::SetSize(width, height);
    RenderView view;
    view.width = width;
    view.height = height;
    // A copy, so the main light overrides this frame only and the scene's own settings return when
    // there is no light.
    RenderEnvironment frameEnvironment = environment;
    if (const Light* light = Light::main()) {
        frameEnvironment.lightDirection = -light->transform().forward();
        frameEnvironment.lightColor = light->color * light->intensity;
    }
    Camera* camera = Camera::main();
    if (camera != nullptr) {
        view.view = camera->worldToCameraMatrix();
        view.projection = camera->projectionMatrix();
        view.position = camera->viewPosition();
    }
    rendererPart->BeginFrame(view, frameEnvironment);
    // Without a camera the queues stay empty, yet BeginFrame has set the size that the 2D layer is
    // drawn with.
    if (camera != nullptr) {
        QueueRenderers(*rendererPart);
        QueueShadows(*rendererPart);
        QueueParticles(*rendererPart);
    }
}

void RenderSystem::OnRender(RenderStage stage) {
    switch (stage) {
        case RenderStage::World:
            BeginScene();
            break;
        case RenderStage::Interface:
            break;
        case RenderStage::OverlayBegin:
            rendererPart->EndFrame();
            // Copied now, since the next BeginFrame, a snapshot's included, resets the renderer's
            // counts.
            lastStats = rendererPart->Stats();
            break;
        case RenderStage::OverlayEnd:
            for (const auto& hook : presentHooks) {
                hook();
            }
            // After the present hooks so their drawing is in the picture, and before the swap,
            // which leaves the back buffer undefined.
            if (captureCountdown > 0 && --captureCountdown == 0) {
                bool ok = WritePng(capturePath, windowPart->DrawableWidth(), windowPart->DrawableHeight(),
                                   rendererPart->ReadPixels());
                if (captureDone) {
                    captureDone(ok);
                }
            }
            windowPart->SwapBuffers();
            for (const auto& hook : presentedHooks) {
                hook();
            }
            break;
    }
}

}  // namespace bumpfall
