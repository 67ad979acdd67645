/*
 * Runs one state per layer, where a state's clip is a tween whose completion moves the layer on.
 * Default states, triggers, Play and follow-up states all pass through Enter, which kills the old
 * clip and starts the new one; the clip's end comes back through ClipEnded. Each Enter raises the
 * layer's entry number, and code that has called out to clips or actions compares it to see
 * whether the layer has moved on. Triggers that no layer takes wait in pendingTriggers and are
 * tried again after a state change.
 */
#include "platform/ui/Animator.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace bumpfall {

// Returns -1 for a missing controller, layer or name; with duplicate names the first state wins.
int Animator::FindState(int layer, std::string_view name) const {
    if (!controller || layer < 0 || layer >= static_cast<int>(controller->layers.size())) {
        return -1;
    }
    const std::vector<AnimatorState>& states = controller->layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::OnEnable() {
    // Other methods index the controller's layers by the size of runs, so the controller must keep
    // at least these layers while the animator is enabled.
    runs.assign(controller ? controller->layers.size() : 0, LayerRun{});
    pendingTriggers.clear();
    for (std::size_t l = 0; l < runs.size(); ++l) {
        const int layer = static_cast<int>(l);
        const int state = FindState(layer, controller->layers[l].defaultState);
        if (state >= 0) {
            Enter(layer, state);
        }
    }
}

void Animator::OnDisable() {
    for (LayerRun& run : runs) {
        run.clip.Kill();
        // Makes a clip end that is already being handled stop before it enters the next state. The
        // state itself is kept, so its name can still be read.
        ++run.entry;
    }
}

// The completion callbacks hold this, so no clip may outlive the animator.
Animator::~Animator() {
    for (LayerRun& run : runs) {
        run.clip.Kill();
    }
}

void Animator::Enter(int layer, int state) {
    LayerRun& run = runs[static_cast<std::size_t>(layer)];
    run.clip.Kill();
    run.state = state;
    // If this entry is 5 and the clip function calls Play, the inner Enter makes it 6; the check
    // below then fails and the inner clip stays the layer's clip.
    const int entry = ++run.entry;
    const AnimatorState& s =
        controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    // Without a clip there is no clip end, so a still state's next is not followed.
    if (!s.clip) {
        return;
    }
    Tween clip = s.clip(gameObject());
    clip.SetIgnoreTimeScale(ignoreTimeScale).OnComplete([this, layer, entry] { ClipEnded(layer, entry); });
    // Re-read: the clip function may have entered another state.
    if (runs[static_cast<std::size_t>(layer)].entry == entry) {
        runs[static_cast<std::size_t>(layer)].clip = clip;
    }
}

void Animator::ClipEnded(int layer, int entry) {
    if (layer >= static_cast<int>(runs.size()) || runs[static_cast<std::size_t>(layer)].entry != entry) {
        return;
    }
    const int state = runs[static_cast<std::size_t>(layer)].state;
    const AnimatorState& s =
        controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    // Copied, since an action may replace the controller that owns the state.
    const std::string name = s.name;
    const std::string next = s.next;
    // Walked by index with a copied action, because an action may register more of them and make
    // the vector reallocate.
    for (std::size_t i = 0; i < endActions.size(); ++i) {
        if (endActions[i].state == name) {
            std::function<void()> action = endActions[i].action;
            action();
        }
    }
    // An action that entered another state or disabled the animator takes precedence over next.
    if (!next.empty() && runs.size() > static_cast<std::size_t>(layer) &&
        runs[static_cast<std::size_t>(layer)].entry == entry) {
        Play(next, layer);
    }
}

// Offers the trigger to each layer and returns true if at least one changed state. In a layer the
// first matching transition decides, even when its target state does not exist.
bool Animator::TryTrigger(std::string_view trigger) {
    bool taken = false;
    for (std::size_t l = 0; l < runs.size(); ++l) {
        const AnimatorLayer& layer = controller->layers[l];
        const int current = runs[l].state;
        const std::string_view currentName =
            current >= 0 ? std::string_view(layer.states[static_cast<std::size_t>(current)].name) : "";
        for (const AnimatorTransition& t : layer.transitions) {
            if (t.trigger == trigger && (t.from.empty() || t.from == currentName)) {
                const int to = FindState(static_cast<int>(l), t.to);
                if (to >= 0) {
                    Enter(static_cast<int>(l), to);
                    taken = true;
                }
                break;
            }
        }
    }
    return taken;
}

void Animator::SetTrigger(std::string_view trigger) {
    if (!isActiveAndEnabled()) {
        return;
    }
    // One layer taking the trigger uses it up for all of them. Otherwise it is queued, once
    // however often it is set.
    if (TryTrigger(trigger)) {
        SettlePending();
    } else if (std::find(pendingTriggers.begin(), pendingTriggers.end(), trigger) == pendingTriggers.end()) {
        pendingTriggers.emplace_back(trigger);
    }
}

void Animator::SettlePending() {
    // Each taken trigger is used up, so this ends.
    for (std::size_t i = 0; i < pendingTriggers.size();) {
        const std::string trigger = pendingTriggers[i];
        if (TryTrigger(trigger)) {
            pendingTriggers.erase(pendingTriggers.begin() + static_cast<std::ptrdiff_t>(i));
            // Starts over, as the new state may accept a trigger that was refused before: with
            // "open" and "close" waiting, taking "close" gives "open" another try.
            i = 0;
        } else {
            ++i;
        }
    }
}

void Animator::ResetTrigger(std::string_view trigger) {
    std::erase(pendingTriggers, std::string(trigger));
}

void Animator::Play(std::string_view state, int layer) {
    const int index = FindState(layer, state);
    // An unknown state is logged even on a disabled animator; a known one is then ignored
    // silently.
    if (index < 0 || !isActiveAndEnabled()) {
        if (index < 0) {
            Log::Warning("Animator: no state \"" + std::string(state) + "\" on " + gameObject().name);
        }
        return;
    }
    Enter(layer, index);
    SettlePending();  // triggers set earlier may leave the new state
}

std::string_view Animator::GetCurrentStateName(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(runs.size()) ||
        runs[static_cast<std::size_t>(layer)].state < 0) {
        return {};
    }
    return controller->layers[static_cast<std::size_t>(layer)]
        .states[static_cast<std::size_t>(runs[static_cast<std::size_t>(layer)].state)]
        .name;
}

bool Animator::IsPlaying(int layer) const {
    return layer >= 0 && layer < static_cast<int>(runs.size()) &&
           runs[static_cast<std::size_t>(layer)].clip.IsActive();
}

void Animator::OnClipEnd(std::string_view state, std::function<void()> action) {
    endActions.push_back({std::string(state), std::move(action)});
}

}  // namespace bumpfall
