#include "platform/core/StartupPhases.h"

#include <algorithm>

namespace bumpfall {
namespace {

std::vector<StartupPhases::Phase>& Phases() {
    static std::vector<StartupPhases::Phase> phases;
    return phases;
}

}  // namespace

StartupPhases::Scope::~Scope() {
    Note(name, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

void StartupPhases::Note(const std::string& name, double ms) {
    std::vector<Phase>& phases = Phases();
    auto it = std::find_if(phases.begin(), phases.end(), [&](const Phase& p) { return p.name == name; });
    if (it == phases.end()) {
        phases.push_back({name, ms});
    } else {
        it->ms += ms;
    }
}

const std::vector<StartupPhases::Phase>& StartupPhases::All() {
    return Phases();
}

}  // namespace bumpfall
