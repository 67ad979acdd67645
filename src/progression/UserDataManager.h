#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/cloud/CloudDatabase.h"
#include "platform/core/Component.h"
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
// the cloud copy follows once a user id and the cloud database are ready. Persistent: the first
// instance lives for the whole run; a later one destroys itself at its creation.
class UserDataManager : public Component {
public:
    static constexpr const char* RootUserDataPathKey = "userdata";
    // An unreadable profile text is moved under this prefix followed by the Unix time it was found.
    static constexpr const char* UNREADABLE_USER_DATA_PREFIX = "USER_DATA_KEY_UNREADABLE_";

    // The live instance, or null.
    static UserDataManager* Instance;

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

    static void PrintLog(const std::string& text);

    void Awake() override;
    void OnDestroy() override;

private:
    void MigrateLegacyKeys();
    // Keeps an unreadable profile text under a key of its own, so that no later save loses it, and
    // stores the `readable` rest in its place (deletes it for none). False when the store refused.
    bool SetAsideUnreadable(const std::string& text, const std::string& what, const std::string& outcome,
                            const std::optional<std::string>& readable);
    // A partial write of the player's node, and the leaderboard row; held while a restore is pending.
    void SendChildren(const JsonValue& children);
    void SendToLeaderboard();
    // Merges the signed-in account's cloud copy into a profile that needs it (CloudProfileRestore),
    // then sends what was held; a failed read is tried again.
    Routine RestoreFromCloud();

    DatabaseReference databaseReference;  // "userdata", once the cloud services are ready
    bool databaseReady = false;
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
