// Activation, wake-up, start and destruction of objects and components.
#include <algorithm>

#include "platform/core/Engine.h"

namespace bumpfall {

namespace {

void CollectSubtree(GameObject& g, std::vector<GameObject*>& out) {
    out.push_back(&g);
    Transform& t = g.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        CollectSubtree(t.GetChild(i)->gameObject(), out);
    }
}

}  // namespace

void Engine::OnAttached(Component& c) {
    if (c.hooks != 0) {
        frameDispatch.Add(c);
    }
    if (constructionDepth > 0) {
        if (!c.wakeQueued) {
            c.wakeQueued = true;
            pendingWake.push_back(&c);
        }
        return;
    }
    Wake(c);
}

void Engine::Wake(Component& c) {
    const GameObject& g = *c.owner;
    if (c.destroyRequested || !g.activeInHierarchyFlag) {
        return;
    }
    if (!c.awakened) {
        c.awakened = true;
        c.Awake();
    }
    // Awake may have deactivated the object, disabled or destroyed the component.
    if (c.enabledSelf && !c.activeAndEnabled && !c.destroyRequested && g.activeInHierarchyFlag) {
        c.activeAndEnabled = true;
        if (c.hooks != 0) {
            frameDispatch.MarkDirty();
        }
        QueueStart(c);
        c.OnEnable();
    }
}

void Engine::Disable(Component& c) {
    if (!c.activeAndEnabled) {
        return;
    }
    c.activeAndEnabled = false;
    if (c.hooks != 0) {
        frameDispatch.MarkDirty();
    }
    c.OnDisable();
}

void Engine::OnEnabledChanged(Component& c) {
    if (!c.enabledSelf) {
        Disable(c);
    } else if (constructionDepth == 0 || c.awakened) {
        Wake(c);
    }
}

void Engine::QueueStart(Component& c) {
    if (!c.started && !c.startQueued) {
        c.startQueued = true;
        pendingStart.push_back(&c);
    }
}

void Engine::RunPendingStarts() {
    // Indexing: Start may add components, which queue their own Start behind.
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        Component& c = *pendingStart[i];
        c.startQueued = false;
        if (!c.isActiveAndEnabled()) {
            continue;  // queued again when it is next enabled
        }
        c.started = true;
        if (c.hooks != 0) {
            frameDispatch.MarkDirty();
        }
        c.Start();
    }
    pendingStart.clear();
}

void Engine::RefreshActivation(GameObject& root) {
    const Transform* parent = root.transformPart.parent();
    const bool nowActive = root.activeFlag && (!parent || parent->gameObject().activeInHierarchyFlag);
    if (nowActive == root.activeInHierarchyFlag) {
        return;
    }
    // First settle the flags of the whole subtree, then call the hooks: a hook then sees a
    // consistent hierarchy, and one that changes it again is handled by its own refresh.
    // The changed objects go on a shared scratch stack (no allocation in steady play); a nested
    // refresh pushes above this one's range and pops back to it.
    const size_t begin = activationScratch.size();
    auto settle = [&](auto& self, GameObject& g) -> void {
        g.activeInHierarchyFlag = nowActive;
        activationScratch.push_back(&g);
        for (Transform* child : g.transformPart.children) {
            GameObject& c = child->gameObject();
            if (c.activeFlag && c.activeInHierarchyFlag != nowActive) {
                self(self, c);
            }
        }
    };
    settle(settle, root);
    const size_t end = activationScratch.size();

    for (size_t k = begin; k < end; ++k) {
        GameObject* g = activationScratch[k];
        for (size_t i = 0; i < g->components.size(); ++i) {
            Component& c = *g->components[i];
            if (!nowActive) {
                routineScheduler.StopAll(c);
                if (!g->activeInHierarchyFlag) {
                    Disable(c);
                }
            } else if (constructionDepth > 0) {
                if (!c.wakeQueued) {
                    c.wakeQueued = true;
                    pendingWake.push_back(&c);
                }
            } else {
                Wake(c);
            }
        }
    }
    activationScratch.resize(begin);
}

void Engine::EndConstruction() {
    if (--constructionDepth > 0) {
        return;
    }
    std::vector<Component*> batch;
    batch.swap(pendingWake);
    for (Component* c : batch) {
        c->wakeQueued = false;
        Wake(*c);
    }
}

void Engine::Destroy(GameObject* g) {
    if (!g || g->destroyPending || g->beingDestroyed) {
        return;
    }
    g->destroyPending = true;
    doomedObjects.push_back(g);
    MarkDoom(*g, true);
    frameDispatch.MarkDirty();
}

void Engine::Destroy(Component* c) {
    if (!c || c->destroyQueued || c->owner->beingDestroyed) {
        return;
    }
    c->destroyQueued = true;
    c->destroyRequested = true;
    doomedComponents.push_back(c);
    frameDispatch.MarkDirty();
}

void Engine::MarkDoom(GameObject& g, bool doomed) {
    // Nothing in a doomed subtree gets further hooks besides OnDisable/OnDestroy.
    doomed = doomed || g.destroyPending;
    for (auto& c : g.components) {
        c->destroyRequested = doomed || c->destroyQueued;
        if (!c->destroyRequested && c->activeAndEnabled) {
            QueueStart(*c);  // spared before it could start
        }
    }
    for (Transform* child : g.transformPart.children) {
        MarkDoom(child->gameObject(), doomed);
    }
}

void Engine::OnReparented(GameObject& g) {
    RefreshActivation(g);
    if (!doomedObjects.empty()) {  // moving into or out of a doomed subtree
        const Transform* parent = g.transformPart.parent();
        MarkDoom(g, parent && parent->gameObject().InDoomedSubtree());
        frameDispatch.MarkDirty();
    }
}

void Engine::DontDestroyOnLoad(GameObject* g) {
    if (g) {
        g->transform().root().gameObject().persistent = true;
    }
}

void Engine::ProcessDestroyQueue() {
    if (destroyDepth > 0) {
        return;  // the pass that is running picks up what its hooks destroyed
    }
    // OnDestroy may destroy more: loop until the queues stay empty. The batches swap with the
    // queues, so both keep their capacity and steady play allocates nothing.
    while (!doomedObjects.empty() || !doomedComponents.empty()) {
        destroyRoots.clear();
        destroyRoots.swap(doomedObjects);
        destroyComponents.clear();
        destroyComponents.swap(doomedComponents);
        // Decide everything before freeing anything: entries inside a doomed subtree go with it.
        std::erase_if(destroyComponents, [](const Component* c) { return c->owner->InDoomedSubtree(); });
        std::erase_if(destroyRoots, [](const GameObject* g) {
            const Transform* parent = g->transform().parent();
            return parent && parent->gameObject().InDoomedSubtree();
        });
        DestroyComponentsNow(destroyComponents);
        DestroyNow(destroyRoots);
    }
}

void Engine::ForgetDying() {
    frameDispatch.Purge();
    std::erase_if(pendingStart, [](const Component* c) { return c->dying; });
    std::erase_if(pendingWake, [](const Component* c) { return c->dying; });
}

void Engine::DestroyComponentsNow(const std::vector<Component*>& doomed) {
    if (doomed.empty()) {
        return;
    }
    ++destroyDepth;
    for (Component* c : doomed) {
        routineScheduler.StopAll(*c);
        Disable(*c);
    }
    for (Component* c : doomed) {
        if (c->awakened) {
            c->OnDestroy();
        }
    }
    for (Component* c : doomed) {
        c->dying = true;
    }
    ForgetDying();
    for (Component* c : doomed) {
        auto& list = c->owner->components;
        list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
    }
    --destroyDepth;
}

void Engine::DestroyNow(const std::vector<GameObject*>& roots) {
    if (roots.empty()) {
        return;
    }
    ++destroyDepth;
    std::vector<GameObject*>& all = destroySubtree;
    all.clear();
    for (GameObject* root : roots) {
        CollectSubtree(*root, all);
    }
    for (GameObject* g : all) {
        g->beingDestroyed = true;
        for (auto& c : g->components) {
            c->destroyRequested = true;
            routineScheduler.StopAll(*c);
        }
    }
    // Indexing: the components lists cannot grow (attaching to a dying object is refused), but
    // hooks may still look at them.
    for (GameObject* g : all) {
        for (size_t i = 0; i < g->components.size(); ++i) {
            Disable(*g->components[i]);
        }
    }
    for (GameObject* g : all) {
        for (size_t i = 0; i < g->components.size(); ++i) {
            if (g->components[i]->awakened) {
                g->components[i]->OnDestroy();
            }
        }
    }
    for (GameObject* root : roots) {
        if (Transform* parent = root->transformPart.parent()) {
            auto& siblings = parent->children;
            siblings.erase(std::find(siblings.begin(), siblings.end(), &root->transformPart));
            root->transformPart.parentTransform = nullptr;
        }
    }
    for (GameObject* g : all) {
        for (auto& c : g->components) {
            c->dying = true;
        }
    }
    ForgetDying();
    std::erase_if(objects, [](const auto& g) { return g->beingDestroyed; });
    all.clear();
    --destroyDepth;
}

void Engine::UnloadSceneObjects() {
    ProcessDestroyQueue();
    std::vector<GameObject*> roots;
    for (const auto& object : objects) {
        if (!object->transformPart.parent() && !object->persistent && !object->beingDestroyed) {
            roots.push_back(object.get());
        }
    }
    DestroyNow(roots);
    ProcessDestroyQueue();  // what OnDestroy destroyed in turn
    ForEachSystem([&](EngineSystem& s) { s.OnSceneUnloaded(); });
}

}  // namespace bumpfall
