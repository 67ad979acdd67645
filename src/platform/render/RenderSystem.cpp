#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PngFile.h"
#include "platform/render/Screen.h"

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
        float fade = 1 - std::clamp((height - 0.5f * scale) / shadow->fadeHeight, 0.0f, 1.0f);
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

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<Window> window, std::unique_ptr<Renderer> renderer)
    : windowPart(std::move(window)), rendererPart(std::move(renderer)) {}

RenderSystem* RenderSystem::Open(Engine& engine, const WindowDef& def) {
    std::unique_ptr<Window> window = Window::Create(def);
    if (!window) {
        return nullptr;
    }
    auto renderer = std::make_unique<Renderer>();
    if (!renderer->Init(window->IsGles())) {
        Log::Error("render: the shaders do not build on this GL");
        return nullptr;
    }
    Screen::SetSize(window->DrawableWidth(), window->DrawableHeight());
    return &engine.AddSystem<RenderSystem>(std::move(window), std::move(renderer));
}

void RenderSystem::CaptureAfter(int frames, std::string path, std::function<void(bool ok)> done) {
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
    RenderEnvironment frameEnvironment = environment;
    if (const Light* light = Light::main()) {
        frameEnvironment.lightDirection = -light->transform().forward();
        frameEnvironment.lightColor = light->color * light->intensity;
    }
    Camera* camera = Camera::main();
    if (camera != nullptr) {
        view.view = camera->worldToCameraMatrix();
        view.projection = camera->projectionMatrix();
        view.position = camera->transform().position();
    }
    rendererPart->BeginFrame(view, frameEnvironment);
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
            lastStats = rendererPart->Stats();
            break;
        case RenderStage::OverlayEnd:
            for (const auto& hook : presentHooks) {
                hook();
            }
            if (captureCountdown > 0 && --captureCountdown == 0) {
                bool ok = WritePng(capturePath, windowPart->DrawableWidth(), windowPart->DrawableHeight(),
                                   rendererPart->ReadPixels());
                if (captureDone) {
                    captureDone(ok);
                }
            }
            windowPart->SwapBuffers();
            break;
    }
}

}  // namespace bumpfall
