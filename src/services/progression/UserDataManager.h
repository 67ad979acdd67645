#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/cloud/CloudDatabase.h"
#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/Routine.h"
#include "platform/ui/UiEvent.h"
#include "progression/CloudProfileRestore.h"
#include "progression/UserData.h"

namespace bumpfall {

class UserDataManager;

// Arguments of eventSyncUserData: the profile after a merge.
struct UserDataArgs {
    UserData userData;
};

// Holds the player's profile. Local first: loaded from the preference store when created, and
// every change written back there at once (a change has reached the disk when the call returns);
// the cloud copy follows once a user id and the cloud database are ready, and, for a profile that
// was not loaded whole, once the account's cloud copy has been merged in or found missing.
// Persistent: the first instance lives for the whole run; a later one destroys itself at its
// creation.
class UserDataManager : public Component {
public:
    static constexpr const char* RootUserDataPathKey = "userdata";
    // An unreadable profile text is moved under this prefix followed by the Unix time it was found.
    static constexpr const char* UNREADABLE_USER_DATA_PREFIX = "USER_DATA_KEY_UNREADABLE_";
    // The cloud children whose last write did not get through or that wait for the account's cloud
    // copy, as names joined by ",".
    static constexpr const char* UNSENT_USER_DATA_KEY = "USER_DATA_UNSENT";

    // The live instance, or null.
    static EngineLocal<UserDataManager*> Instance;

    // Name, trophies, level, coins and country change only through the operations below;
    // UserGameData is changed in place by the skin catalogue, which then calls UpdateUserGameData.
    UserData userData;
    // Raised after a cloud profile has been merged into the local one.
    UiEvent<UserDataManager*, const UserDataArgs&> eventSyncUserData;

    // Sets the present values, saves locally, sends them to the cloud and rewrites the leaderboard row.
    void UpdateUserData(std::optional<std::string> username, std::optional<std::int32_t> trophy = {},
                        std::optional<double> level = {}, std::optional<std::int32_t> coin = {},
                        std::optional<std::string> countrycode = {});
    // Replaces the whole profile, saves it locally and whole in the cloud, rewrites the row.
    void UpdateUserData(const UserData& u);
    // After UserGameData changed in place: refreshes GameData, saves locally and, when asked, in the cloud.
    void UpdateUserGameData(bool isSaveToRemote);
    // Pays `amount` coins if the player has that many; false and no change otherwise.
    bool SubtractCoin(std::int32_t amount);

    // The merge after a Google credential sign-in: reads the new identity's cloud profile and
    // merges it in (MergeUserData).
    void ResolveConflict();
    // Merges a cloud profile into the local one, saves the result everywhere and raises
    // eventSyncUserData. Nothing happens for no profile.
    void MergeUserData(const std::optional<UserData>& remote);
    // Reads one player's cloud profile; returns at once, calling neither action, while the
    // database is not ready or `uid` is empty.
    void GetUserDataAsync(const std::string& uid, std::function<void(const UserData&)> onSuccess,
                          std::function<void()> onFail);

    void SaveDataToPreference();
    void SaveDataToRemote();
    void LoadDataFromPreference();

    // The signed-in user's id; none while nobody is signed in.
    std::optional<std::string> GetUserId() const;
    // The same id, and whether it is neither none nor empty.
    bool GetUserId(std::optional<std::string>& userID) const;
    bool isDatabaseReady() const { return databaseReady; }
    // Some change of the cloud profile has not reached the server yet.
    bool HasUnsentChanges() const { return !unsentChildren.empty(); }

    static void PrintLog(const std::string& text);

    void Awake() override;
    void OnDestroy() override;

private:
    void MigrateLegacyKeys();
    // Keeps an unreadable profile text under a key of its own, so that no later save loses it, and
    // stores the `readable` rest in its place (deletes it for none). False when the store refused.
    bool SetAsideUnreadable(const std::string& text, const std::string& what, const std::string& outcome,
                            const std::optional<std::string>& readable);
    // A partial write of `children` of the player's node, together with the children still unsent,
    // and the leaderboard row; while a restore is pending both wait for it.
    void SendChildren(JsonValue children, const std::string& note = "");
    void SendToLeaderboard();
    // Merges the signed-in account's cloud copy into a profile that needs it (CloudProfileRestore),
    // then sends the changes held meanwhile; a failed read is tried again.
    Routine RestoreFromCloud();
    void OnChildrenWritten(const std::vector<std::string>& names, const DatabaseResult& result);
    // Every child is unsent: the account it was written to is gone.
    void OweWholeProfile();
    // The whole local profile (owed since the session was lost) and its row to the new account.
    void SendWholeProfile();
    // Sends the children still unsent, unless a write of the node is out.
    void SendUnsentChildren();
    // Tries SendUnsentChildren every few seconds, until the server takes them.
    Routine ResendUnsentChildren();
    // The names of the unsent children are kept in the store, so a later run sends them.
    void LoadUnsentChildren();
    void StoreUnsentChildren();

    DatabaseReference databaseReference;  // "userdata", once the cloud services are ready
    bool databaseReady = false;
    // Children whose last write got no answer or a passing refusal, or that wait for a pending
    // restore; their current values go out when they are sent.
    std::set<std::string> unsentChildren;
    int writesInFlight = 0;
    CloudProfileRestore cloudRestore;
    RoutineHandle restoreRoutine;
    // The account whose copy a restore merged last, and the profile that came of it.
    struct RestoredCopy {
        std::string uid;
        std::string profile;
    };
    std::optional<RestoredCopy> lastRestored;
};

}  // namespace bumpfall
