/*
 * Sums start-up times by name in a per-engine list: a Scope notes its lifetime when it ends, and
 * Note adds the time to the entry of that name or appends a new one.
 */
#include "platform/core/StartupPhases.h"

#include <algorithm>

#include "platform/core/EngineLocal.h"

namespace bumpfall {
namespace {

EngineLocal<std::vector<StartupPhases::Phase>> phases;

}  // namespace

StartupPhases::Scope::~Scope() {
    // The name is read here, so its text must outlive the scope.
    Note(name, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

void StartupPhases::Note(const std::string& name, double ms) {
    std::vector<Phase>& noted = phases.get();
    auto it = std::find_if(noted.begin(), noted.end(), [&](const Phase& p) { return p.name == name; });
    if (it == noted.end()) {
        noted.push_back({name, ms});
    } else {
        it->ms += ms;
    }
}

const std::vector<StartupPhases::Phase>& StartupPhases::All() {
    return phases.value();
}

}  // namespace bumpfall
