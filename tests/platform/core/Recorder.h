#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace bumpfall::testing {

// Records every hook it receives as "label:Hook" in a shared journal. The optional actions
// let a test act from inside a hook.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string label)
        : journal(journal), label(std::move(label)) {}

    std::function<void()> onAwake;
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;

    void Awake() override {
        Note("Awake");
        if (onAwake) {
            onAwake();
        }
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) {
            onUpdate();
        }
    }
    void LateUpdate() override {
        Note("LateUpdate");
        if (onLateUpdate) {
            onLateUpdate();
        }
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { journal.push_back(label + ":" + hook); }

    std::vector<std::string>& journal;
    std::string label;
};

}  // namespace bumpfall::testing
