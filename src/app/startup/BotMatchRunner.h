#pragma once

#include <ostream>

namespace bumpfall {

class Engine;

// Plays `matches` bot matches of `enemies` enemies one after another, each on a fresh load of the
// main scene, and prints "match <i>: enemies=<E> place=<P> kills=<K> seconds=<S>" for each.
// Returns 0, or 1 when the watchdog had to end a match.
int RunBotMatches(Engine& engine, int matches, int enemies, std::ostream& out);

}  // namespace bumpfall
