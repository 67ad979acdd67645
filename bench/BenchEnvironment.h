#pragma once

#include <cstdlib>

namespace bumpfall::bench {

// A size a benchmark takes from the environment, or `fallback`.
inline int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

}  // namespace bumpfall::bench
