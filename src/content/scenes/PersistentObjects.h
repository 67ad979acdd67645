#pragma once

namespace bumpfall {

// The components that live for the whole run, created in the order they depend on each other:
// sign-in, the leaderboard service, the profile store, the skin manager (with the items' looks),
// then the item catalogue, the ad manager, the rating dialog and the reminders. Later calls create
// duplicates, which destroy themselves.
void BuildPersistentObjects();

}  // namespace bumpfall
