#pragma once

#include <ostream>

namespace bumpfall {

class Engine;

// Plays `matches` bot matches of `enemies` enemies one after another, each on a fresh load of the
// main scene, and prints "match <i>: enemies=<E> place=<P> kills=<K> coins=<C> trophies=<T>
// seconds=<S>" for each, C and T being what the result screen awarded and stored in the profile;
// its continue button leads to the next match.
// With viewReport, each match line is followed by ViewReport's line on what the match camera showed.
// Returns 0, or 1 when the watchdog had to end a match.
int RunBotMatches(Engine& engine, int matches, int enemies, std::ostream& out, bool viewReport = false);

}  // namespace bumpfall
