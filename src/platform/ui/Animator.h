#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace bumpfall {

class GameObject;

// One state of a layer: a clip that animates the object with tweens.
struct AnimatorState {
    std::string name;
    // Starts the clip's tweens on the animated object and returns the one whose end is the clip's end
    // (a sequence holding them, usually). Null: a still state.
    std::function<Tween(GameObject&)> clip;
    // Entered when the clip ends; empty: the state stays.
    std::string next;
};

// A trigger that moves a layer from one state (empty: any) to another.
struct AnimatorTransition {
    std::string trigger;
    std::string from;
    std::string to;
};

struct AnimatorLayer {
    std::vector<AnimatorState> states;
    std::string defaultState;  // entered whenever the animator is enabled
    std::vector<AnimatorTransition> transitions;
};

// The shared description of an animation controller: layers of named states and triggers.
struct AnimatorController {
    std::vector<AnimatorLayer> layers;
};

// Plays an AnimatorController on its object. Enabling it enters each layer's default state (so the object's
// showing animation plays every time it is shown); disabling it stops the clips where they stand.
class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    bool ignoreTimeScale = false;  // clips run on real time

    // Fires the transitions of every layer that leave the current state on this trigger; a trigger no
    // transition takes stays set until a state it leaves is entered, or it is reset.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    // Enters a state at once.
    void Play(std::string_view state, int layer = 0);

    // The current state's name; empty when the layer does not exist.
    std::string_view GetCurrentStateName(int layer = 0) const;
    bool IsInState(int layer, std::string_view state) const { return GetCurrentStateName(layer) == state; }
    // The current clip is playing (false for still states and finished clips).
    bool IsPlaying(int layer = 0) const;

    // Runs `action` each time the clip of `state` ends.
    void OnClipEnd(std::string_view state, std::function<void()> action);

    void OnEnable() override;
    void OnDisable() override;
    ~Animator() override;

private:
    struct LayerRun {
        int state = -1;
        Tween clip;
        int entry = 0;  // counts state entries, so a stale clip end is ignored
    };
    struct EndAction {
        std::string state;
        std::function<void()> action;
    };

    void Enter(int layer, int state);
    void ClipEnded(int layer, int entry);
    int FindState(int layer, std::string_view name) const;
    bool TryTrigger(std::string_view trigger);
    void SettlePending();

    std::vector<LayerRun> runs;
    std::vector<std::string> pendingTriggers;
    std::vector<EndAction> endActions;
};

}  // namespace bumpfall
