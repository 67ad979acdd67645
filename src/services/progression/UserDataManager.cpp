/*
 * Holds the live profile and carries changes from memory to the preference store, then to the
 * account's cloud node and the leaderboard. Cloud writes that failed are remembered as child names
 * in unsentChildren, without values, and sent again with what the profile holds by then. When the
 * profile could not be read whole from a lasting store, a restore is pending, and SendChildren
 * holds its writes until RestoreFromCloud or a sign-in merge has read the cloud copy, so that
 * defaults do not overwrite it.
 */
#include "progression/UserDataManager.h"

#include <memory>
#include <utility>
#include <vector>

#include "online/AuthenticationController.h"
#include "online/FirebaseManager.h"
#include "online/LeaderboardController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PlayerPrefsException.h"
#include "platform/prefs/PreferenceStore.h"
#include "progression/DefaultPlayerName.h"
#include "progression/KeyGame.h"
#include "util/ToolUtils.h"

namespace bumpfall {

namespace {

constexpr float kResendSeconds = 5.0f;  // real time between attempts to send unsent children
// Real seconds between two tests for a signed-in account, and before a failed read is tried again.
constexpr float kRestorePoll = 0.1f;
constexpr float kRestoreRetry = 5.0f;
// A read still unanswered after this long is sent again.
constexpr float kRestoreAnswerWait = 30.0f;

std::vector<std::string> ChildNames(const JsonValue& children) {
    std::vector<std::string> names;
    for (const auto& [name, value] : children.AsObject()) {
        names.push_back(name);
    }
    return names;
}

}  // namespace

EngineLocal<UserDataManager*> UserDataManager::Instance;

// A second instance leaves before it touches the callbacks or the store. Loading comes before the
// two calls after it, which read and change `userData`; cloud work waits for Firebase.
void UserDataManager::Awake() {
    if (Instance != nullptr && Instance != this) {
        Destroy(&gameObject());
        return;
    }
    DontDestroyOnLoad(&gameObject());
    if (AuthenticationController::Instance != nullptr) {
        AuthenticationController::Instance->eventResolveConflict = [this] { ResolveConflict(); };
        AuthenticationController::Instance->eventSessionLost = [this] { OweWholeProfile(); };
        AuthenticationController::Instance->eventSignedInAfresh = [this] { SendWholeProfile(); };
    } else {
        PrintLog("no sign-in component: the profile stays local");
    }
    LoadDataFromPreference();
    LoadUnsentChildren();
    // Last of the three: it saves a profile, and LoadUnsentChildren would then find the key
    // present and take a new profile for a stored one.
    MigrateLegacyKeys();
    StartRoutine(FirebaseManager::WaitUntilInitialized([this] {
        PrintLog("FirebaseManager inited -- RealtimeDatabase user data");
        databaseReference = DatabaseReference().Child(RootUserDataPathKey);
        databaseReady = true;
        // The restore starts only once the reference is set, since it uses the database without
        // testing the flag.
        if (cloudRestore.IsPending()) {
            restoreRoutine = StartRoutine(RestoreFromCloud());
        }
        SendUnsentChildren();  // left over from an earlier run
    }));
    StartRoutine(ResendUnsentChildren());
    Instance = this;
}

// A duplicate that destroyed itself gets here too; clearing the callbacks for it would cut off the
// live instance. With Instance null, late answers to writes are dropped.
void UserDataManager::OnDestroy() {
    if (Instance != this) {
        return;
    }
    Instance = nullptr;
    if (AuthenticationController::Instance != nullptr) {
        AuthenticationController::Instance->eventResolveConflict = nullptr;
        AuthenticationController::Instance->eventSessionLost = nullptr;
        AuthenticationController::Instance->eventSignedInAfresh = nullptr;
    }
}

// `userData` is filled on each path: from the stored text, from its readable fields alone, or as a
// new profile when there is no text or it is no JSON object.
void UserDataManager::LoadDataFromPreference() {
    const PreferenceStore* store = PlayerPrefs::Store();
    const bool lasting = store != nullptr && store->IsPersistent();
    if (!PlayerPrefs::HasKey(KeyGame::USER_DATA_KEY)) {
        userData = UserData(GetUserId());
        PrintLog("---LoadDataFromPreference null");
        cloudRestore.Begin(true);
        return;
    }
    const std::string text = PlayerPrefs::GetString(KeyGame::USER_DATA_KEY);
    PrintLog("---LoadDataFromPreference " + text);
    std::string reason;
    std::vector<std::string> unreadable;
    std::optional<UserData> loaded = UserData::FromJson(text, &reason, &unreadable);
    // True when the store does not last, the text was not read, or a field was lost. It comes
    // before the set-aside, whose save is then reported with NoteSaved.
    cloudRestore.Begin(!lasting || !loaded || !unreadable.empty());
    if (!loaded) {
        userData = UserData(GetUserId());
        SetAsideUnreadable(text, "the stored profile is unreadable (" + reason + ")",
                           "starting from a new profile", std::nullopt);
        return;
    }
    userData = std::move(*loaded);
    // FromJson fills only the text of the items; without this the game would work on default items
    // and UpdateUserGameData would write those over the stored ones.
    userData.RefreshUserGameData();
    if (!unreadable.empty()) {
        std::string fields;
        for (const std::string& field : unreadable) {
            fields += (fields.empty() ? "\"" : ", \"") + field + "\"";
        }
        // The readable fields replace the stored text at once, so that the next start finds them.
        if (SetAsideUnreadable(text, "the stored profile is unreadable in " + fields,
                               "keeping its other fields, those start from their defaults",
                               userData.ToJson())) {
            cloudRestore.NoteSaved();
        }
    }
}

// Copies the text to a new key before it touches the profile key: if the copy fails, the exception
// skips the second step and the stored text remains. With no `readable` text the profile key is
// deleted, which also makes LoadUnsentChildren ignore its list. True means both steps were done.
bool UserDataManager::SetAsideUnreadable(const std::string& text, const std::string& what,
                                         const std::string& outcome,
                                         const std::optional<std::string>& readable) {
    const std::string base =
        UNREADABLE_USER_DATA_PREFIX + std::to_string(ToolUtils::GetCurrentUnixTimestampSeconds());
    std::string key = base;
    // Keeps earlier copies: when the base key is taken, the next ones tried end in "_2", "_3" and
    // so on.
    for (int n = 2; PlayerPrefs::HasKey(key); ++n) {
        key = base + "_" + std::to_string(n);
    }
    try {
        PlayerPrefs::SetString(key, text);
        if (readable) {
            PlayerPrefs::SetString(KeyGame::USER_DATA_KEY, *readable);
        } else {
            PlayerPrefs::DeleteKey(KeyGame::USER_DATA_KEY);
        }
        Log::Error("cvnlog UserDataManager: " + what + "; kept under \"" + key + "\", " + outcome);
        return true;
    } catch (const PlayerPrefsException& error) {
        Log::Error("cvnlog UserDataManager: " + what + " and could not be set aside: " + error.what());
        return false;
    }
}

void UserDataManager::MigrateLegacyKeys() {
    const bool hasName = PlayerPrefs::HasKey(KeyGame::PLAYER_NAME_KEY);
    const bool hasCoin = PlayerPrefs::HasKey(KeyGame::TOTAL_COIN_KEY);
    if (!hasName && !hasCoin) {
        return;
    }
    const std::string name =
        hasName ? PlayerPrefs::GetString(KeyGame::PLAYER_NAME_KEY) : DefaultPlayerName::NameDefault();
    const std::int32_t coin = PlayerPrefs::GetInt(KeyGame::TOTAL_COIN_KEY, 0);
    UpdateUserData(name, std::nullopt, std::nullopt, coin);
    // Deleted only after the profile holds the values: a kill in between migrates again next start.
    try {
        PlayerPrefs::DeleteKey(KeyGame::PLAYER_NAME_KEY);
        PlayerPrefs::DeleteKey(KeyGame::TOTAL_COIN_KEY);
    } catch (const PlayerPrefsException& error) {
        PrintLog(std::string("legacy keys not deleted: ") + error.what());
    }
}

// An empty argument leaves its field alone and out of the cloud write: `coin` 250 alone gives the
// children {"coin": 250}. The local save writes the whole profile and comes first, so it does not
// depend on the cloud.
void UserDataManager::UpdateUserData(std::optional<std::string> username, std::optional<std::int32_t> trophy,
                                     std::optional<double> level, std::optional<std::int32_t> coin,
                                     std::optional<std::string> countrycode) {
    JsonValue children = JsonValue::MakeObject();
    if (username) {
        PrintLog("UpdateUserData username " + *username);
        userData.Username = *username;
        children.Set(UserData::UsernamePath, *username);
    }
    if (trophy) {
        PrintLog("UpdateUserData trophy " + std::to_string(*trophy));
        userData.Trophy = *trophy;
        children.Set(UserData::TrophyPath, *trophy);
    }
    if (level) {
        PrintLog("UpdateUserData level " + JsonValue(*level).Dump());
        userData.Level = *level;
        children.Set(UserData::LevelPath, *level);
    }
    if (coin) {
        PrintLog("UpdateUserData coin " + std::to_string(*coin));
        userData.Coin = *coin;
        children.Set(UserData::CoinPath, *coin);
    }
    if (countrycode) {
        PrintLog("UpdateUserData country " + *countrycode);
        userData.CountryCode = *countrycode;
        children.Set(UserData::CountryCodePath, *countrycode);
    }
    SaveDataToPreference();
    SendChildren(std::move(children));
    SendToLeaderboard();
}

void UserDataManager::UpdateUserData(const UserData& u) {
    userData = u;
    SaveDataToPreference();
    SaveDataToRemote();
    SendToLeaderboard();
}

void UserDataManager::SendToLeaderboard() {
    if (cloudRestore.IsPending() && GetUserId()) {
        return;  // the row is written once the restore has ended, with the changes held
    }
    if (LeaderboardController::Instance != nullptr) {
        LeaderboardController::Instance->UpdateUserScore(
            UserScore(userData.Username, userData.Trophy, userData.Level, userData.CountryCode));
    }
}

// The text is rebuilt from the working form because the text is what gets stored and sent. With
// `isSaveToRemote` false the child is not noted as unsent either; the cloud gets it with a later
// write that includes "gamedata".
void UserDataManager::UpdateUserGameData(bool isSaveToRemote) {
    userData.GameData = userData.UserGameData.ToJson();
    PrintLog("UpdateUserData gameData " + userData.GameData);
    SaveDataToPreference();
    if (isSaveToRemote) {
        JsonValue children = JsonValue::MakeObject();
        children.Set(UserData::GameDataPath, userData.GameData);
        SendChildren(std::move(children));
    }
}

// Sends the given children together with the ones still unsent, so an empty object sends just the
// unsent ones. A pending restore turns the call into a note: sending now could replace cloud
// values that have not been read yet.
void UserDataManager::SendChildren(JsonValue children, const std::string& note) {
    std::optional<std::string> uid;
    if (!GetUserId(uid)) {
        return;
    }
    if (cloudRestore.IsPending()) {
        // Held as unsent: once the restore has ended they go out, with the values they have then.
        const std::set<std::string> before = unsentChildren;
        for (const std::string& name : ChildNames(children)) {
            unsentChildren.insert(name);
        }
        if (unsentChildren != before) {
            StoreUnsentChildren();
        }
        return;
    }
    if (!databaseReady) {
        return;
    }
    PrintLog("UpdateChildrenAsync " + *uid + note);
    const JsonValue current = userData.ToDictionary();
    // A value from the caller stands: with {"coin": 250} given and "coin" and "trophy" unsent,
    // only the trophy is added from the profile. The lookup finds each name because only names of
    // ToDictionary's children get into the list.
    for (const std::string& name : unsentChildren) {
        if (children.Find(name) == nullptr) {
            children.Set(name, *current.Find(name));
        }
    }
    // Counted up before the send, because the answer counts it down and SendUnsentChildren waits
    // for 0.
    ++writesInFlight;
    databaseReference.Child(*uid).UpdateChildren(
        children, [names = ChildNames(children)](const DatabaseResult& result) {
            // Asks Instance instead of capturing this: the component may be gone when the answer
            // comes.
            if (Instance != nullptr) {
                Instance->OnChildrenWritten(names, result);
            }
        });
}

// Settles one write, partial or whole. Accepted and refused names both leave the list, so the
// timer does not repeat a refused write; after another failure the names go on it and are sent
// again.
void UserDataManager::OnChildrenWritten(const std::vector<std::string>& names, const DatabaseResult& result) {
    --writesInFlight;
    const std::set<std::string> before = unsentChildren;
    // Writes of the node complete in the order sent, so a later answer is about later values.
    for (const std::string& name : names) {
        if (result.ok || result.refused) {
            unsentChildren.erase(name);
        } else {
            unsentChildren.insert(name);
        }
    }
    if (unsentChildren != before) {
        StoreUnsentChildren();
    }
    if (result.refused) {
        PrintLog("the cloud profile refused a write (" + result.error + ")");
    }
}

void UserDataManager::OweWholeProfile() {
    for (const std::string& name : ChildNames(userData.ToDictionary())) {
        unsentChildren.insert(name);
    }
    // Stored: when no new account is had in this run, the next run's account gets them.
    StoreUnsentChildren();
}

void UserDataManager::SendWholeProfile() {
    std::optional<std::string> uid;
    if (cloudRestore.IsPending()) {
        PrintLog("the new account gets the whole profile once its cloud copy has been read");
    } else if (GetUserId(uid) && databaseReady) {
        PrintLog("the new account gets the whole profile: " + userData.ToString());
        // The object is empty because OweWholeProfile has listed all children as unsent when the
        // old session was lost, and SendChildren fills them in.
        SendChildren(JsonValue::MakeObject());
        SendToLeaderboard();
    }
}

// Called by the timer, once the database is ready, and after a restore that found no cloud copy.
// While a restore is pending, SendChildren and SendToLeaderboard both hold back.
void UserDataManager::SendUnsentChildren() {
    // A write still out carries on its own; its answer decides what stays unsent.
    if (unsentChildren.empty() || writesInFlight > 0 || !GetUserId() || !databaseReady) {
        return;
    }
    SendChildren(JsonValue::MakeObject(), " (unsent before)");
    // The row is written whole from the profile, so it catches up on whatever it missed too.
    SendToLeaderboard();
}

Routine UserDataManager::ResendUnsentChildren() {
    for (;;) {
        co_await WaitForSecondsRealtime(kResendSeconds);
        SendUnsentChildren();
    }
}

// Reads a comma-separated list. Unknown names are dropped, which SendChildren relies on when it
// looks up each name in the profile.
void UserDataManager::LoadUnsentChildren() {
    // A profile that was not read from the store must not overwrite the cloud copy with defaults.
    if (!PlayerPrefs::HasKey(KeyGame::USER_DATA_KEY)) {
        return;
    }
    const std::string stored = PlayerPrefs::GetString(UNSENT_USER_DATA_KEY, "");
    const JsonValue known = userData.ToDictionary();
    for (std::size_t begin = 0; begin < stored.size();) {
        // For "coin,trophy", the comma at 4 gives "coin" and the next start 5; then no comma is
        // found, the end is the size 11, and the start 12 ends the loop.
        const std::size_t end = std::min(stored.find(',', begin), stored.size());
        const std::string name = stored.substr(begin, end - begin);
        if (known.Find(name) != nullptr) {
            unsentChildren.insert(name);
        }
        begin = end + 1;
    }
}

// An empty list removes the key. A failed write is only logged: the list in memory still drives
// this run, but the next start would read the older one.
void UserDataManager::StoreUnsentChildren() {
    std::string names;
    for (const std::string& name : unsentChildren) {
        names += (names.empty() ? "" : ",") + name;
    }
    try {
        if (names.empty()) {
            PlayerPrefs::DeleteKey(UNSENT_USER_DATA_KEY);
        } else {
            PlayerPrefs::SetString(UNSENT_USER_DATA_KEY, names);
        }
    } catch (const PlayerPrefsException& error) {
        PrintLog(std::string("the list of unsent cloud changes was not stored: ") + error.what());
    }
}

// All or nothing: 100 coins less 30 leaves 70, and an amount equal to the balance leaves 0; with
// too few coins nothing is changed, saved or sent.
bool UserDataManager::SubtractCoin(std::int32_t amount) {
    if (userData.Coin < amount) {
        return false;
    }
    UpdateUserData(std::nullopt, std::nullopt, std::nullopt, userData.Coin - amount);
    return true;
}

// NoteSaved is reached only when SetString did not throw. A failed save is logged, not passed on,
// so callers go on to the cloud with the values in memory.
void UserDataManager::SaveDataToPreference() {
    const std::string text = userData.ToJson();
    PrintLog("---SaveDataToPreference " + text);
    try {
        PlayerPrefs::SetString(KeyGame::USER_DATA_KEY, text);
        cloudRestore.NoteSaved();
    } catch (const PlayerPrefsException& error) {
        Log::Error(std::string("cvnlog UserDataManager: the profile was not saved: ") + error.what());
    }
}

// SetValue replaces the whole node, so its answer settles all six names at once. A pending restore
// is not looked at here; MergeUserData ends it beforehand.
void UserDataManager::SaveDataToRemote() {
    std::optional<std::string> uid;
    if (!GetUserId(uid) || !databaseReady) {
        return;
    }
    PrintLog("---SaveDataToRemote userID " + *uid + " userData " + userData.ToString());
    const JsonValue whole = userData.ToDictionary();
    ++writesInFlight;
    databaseReference.Child(*uid).SetValue(whole, [names = ChildNames(whole)](const DatabaseResult& result) {
        if (Instance != nullptr) {
            Instance->OnChildrenWritten(names, result);
        }
    });
}

void UserDataManager::ResolveConflict() {
    const std::string uid = GetUserId().value_or("");
    PrintLog("ResolveConflict UserID: " + uid);
    // A pending restore would read the same copy again: this read takes its place, and the restore
    // goes on only when it brings nothing in.
    std::function<void()> onFail;
    // GetUserDataAsync reads under these same two conditions. Without that match the restore could
    // be stopped while neither callback comes to restart it.
    if (databaseReady && !uid.empty() && IsRoutineRunning(restoreRoutine)) {
        StopRoutine(restoreRoutine);
        onFail = [this] {
            if (cloudRestore.IsPending()) {
                restoreRoutine = StartRoutine(RestoreFromCloud());
            }
        };
    }
    // A restore may have merged this account's copy while the sign-in was finishing: a copy that
    // adds nothing to that is not merged twice.
    std::optional<RestoredCopy> restored = std::exchange(lastRestored, std::nullopt);
    // A copy from another account says nothing about this one, so the merge goes ahead.
    if (restored && restored->uid != uid) {
        restored.reset();
    }
    GetUserDataAsync(
        uid,
        [this, restored = std::move(restored)](const UserData& remote) {
            // The merge is skipped only if the local profile is still what the restore left and a
            // trial merge changes nothing. With trophy 120 on both sides the texts match; a remote
            // 130 gives a different text and is merged.
            if (restored && restored->profile == userData.ToJson()) {
                UserData merged = userData;
                if (UserData::ResolveConflict(merged, remote).ToJson() == restored->profile) {
                    PrintLog("ResolveConflict the cloud profile is merged already");
                    return;
                }
            }
            MergeUserData(remote);
        },
        std::move(onFail));
}

// With no database or an empty id neither callback is called. Otherwise the answer leads to one of
// them, if given; a node without children counts as a failure, just like a failed read.
void UserDataManager::GetUserDataAsync(const std::string& uid, std::function<void(const UserData&)> onSuccess,
                                       std::function<void()> onFail) {
    if (!databaseReady || uid.empty()) {
        return;
    }
    PrintLog("GetUserDataAsync userId " + uid);
    databaseReference.Child(uid).GetValue(
        [onSuccess = std::move(onSuccess), onFail = std::move(onFail)](const DatabaseResult& result) {
            PrintLog("GetLocalUserDataAsync Result");
            const auto fail = [&onFail] {
                PrintLog("GetLocalUserDataAsync onFail");
                if (onFail) {
                    onFail();
                }
            };
            if (!result.ok) {
                PrintLog("GetLocalUserDataAsync task.IsFaulted");
                fail();
                return;
            }
            const bool hasChildren = result.snapshot.ChildrenCount() != 0;
            PrintLog(std::string("GetLocalUserDataAsync task != null True task.Result.ChildrenCount != 0 ") +
                     (hasChildren ? "True" : "False"));
            const std::optional<UserData> record =
                hasChildren ? UserData::CreateUserDataFromRecord(&result.snapshot) : std::nullopt;
            if (!record) {
                PrintLog("GetUserDataAsync no found user");
                fail();
                return;
            }
            PrintLog("GetUserDataAsync " + record->ToString());
            if (onSuccess) {
                onSuccess(*record);
            }
        });
}

// An empty `remote` changes nothing and leaves a restore pending. Otherwise the restore is
// finished before UpdateUserData, or SendToLeaderboard would hold the merged row. The event comes
// last, when the merged profile is in place.
void UserDataManager::MergeUserData(const std::optional<UserData>& remote) {
    if (!remote) {
        return;
    }
    // The merged profile holds the signed-in account's cloud copy: no restore is waiting any more.
    cloudRestore.Finish();
    PrintLog("ResolveConflict xxx 1: " + userData.ToString());
    PrintLog("ResolveConflict xxx 2: " + remote->ToString());
    UserData merged = userData;
    UserData::ResolveConflict(merged, *remote);
    PrintLog("ResolveConflict xxx result: " + merged.ToString());
    UpdateUserData(merged);
    eventSyncUserData.Invoke(this, UserDataArgs{userData});
    PrintLog("ResolveConflict GetUserDataAsync success");
}

// Repeats until no restore is pending: ended by its own merge, by an account without a cloud copy,
// or by a sign-in merge meanwhile. Failed reads do not end it.
Routine UserDataManager::RestoreFromCloud() {
    while (cloudRestore.IsPending()) {
        std::optional<std::string> uid;
        while (!GetUserId(uid)) {
            co_await WaitForSecondsRealtime(kRestorePoll);
        }
        PrintLog("RestoreFromCloud userId " + *uid);
        // Shared with the callback, since an answer may come after the wait was given up; it then
        // lands in this object and is not looked at.
        auto answer = std::make_shared<std::optional<DatabaseResult>>();
        databaseReference.Child(*uid).GetValue([answer](const DatabaseResult& result) { *answer = result; });
        const float deadline = Time::unscaledTime() + kRestoreAnswerWait;
        // The wait sees the answer through a plain pointer (`answer` outlives it): with GCC 12 a
        // share of it owned by the awaited temporary is released twice.
        const std::optional<DatabaseResult>* arrived = answer.get();
        co_await WaitUntil(
            [arrived, deadline] { return arrived->has_value() || Time::unscaledTime() > deadline; });
        if (!cloudRestore.IsPending() || GetUserId() != uid) {
            continue;  // merged meanwhile, or signed in to another account, whose copy counts now
        }
        if (!answer->has_value() || !(*answer)->ok) {
            PrintLog("RestoreFromCloud failed: " +
                     (answer->has_value() ? (*answer)->error : std::string("no answer")));
            // Added to the wait above, this repeats an unanswered read after about 35 seconds (30
            // + 5), and a failed one 5 seconds after its answer.
            co_await WaitForSecondsRealtime(kRestoreRetry);
            continue;
        }
        const DataSnapshot& node = (*answer)->snapshot;
        if (node.ChildrenCount() != 0) {
            PrintLog("RestoreFromCloud merging the account's cloud profile");
            MergeUserData(UserData::CreateUserDataFromRecord(&node));
            // Taken after the merge, so that ResolveConflict can tell whether the profile has
            // changed since.
            lastRestored = RestoredCopy{*uid, userData.ToJson()};
            continue;
        }
        PrintLog("RestoreFromCloud the account has no cloud profile");
        // Finished first: while the restore is pending, SendChildren would hold the names again
        // instead of sending them.
        cloudRestore.Finish();
        SendUnsentChildren();
    }
}

std::optional<std::string> UserDataManager::GetUserId() const {
    return AuthenticationController::Instance != nullptr ? AuthenticationController::Instance->GetUserId()
                                                         : std::nullopt;
}

// `userID` is set even when the result is false, possibly to empty text, so callers test the
// result and not the value.
bool UserDataManager::GetUserId(std::optional<std::string>& userID) const {
    userID = GetUserId();
    return userID.has_value() && !userID->empty();
}

void UserDataManager::PrintLog(const std::string& text) {
    Log::Info("cvnlog UserDataManager: " + text);
}

}  // namespace bumpfall
