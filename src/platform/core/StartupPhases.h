#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace bumpfall {

// Real time spent in named pieces of start-up work, noted by the code that does them and printed by
// the start-up report. Time noted under a name that exists already adds to it. One record per
// engine; main thread only.
class StartupPhases {
public:
    struct Phase {
        std::string name;
        double ms = 0;  // milliseconds of real time
    };

    // Notes the time from its making to its end under `name`.
    class Scope {
    public:
        explicit Scope(const char* phaseName) : name(phaseName), start(std::chrono::steady_clock::now()) {}
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const char* name;
        std::chrono::steady_clock::time_point start;
    };

    StartupPhases() = delete;

    static void Note(const std::string& name, double ms);
    // In the order their names were first noted.
    static const std::vector<Phase>& All();
};

}  // namespace bumpfall
