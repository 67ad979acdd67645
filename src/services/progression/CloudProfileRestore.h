#pragma once

namespace bumpfall {

// Whether the local profile must still take in the signed-in account's cloud copy before anything
// of it may be written there. A profile needs it when it is not the one last stored: none was
// stored, part of it was unreadable, or the store forgets it at exit. The need outlives the run (a
// key of the preference store) until a restore has been made.
class CloudProfileRestore {
public:
    // Present while a stored profile has not yet taken in the account's cloud copy.
    static constexpr const char* PENDING_KEY = "USER_DATA_CLOUD_RESTORE_PENDING";

    // At load: `needed` when the profile was not read whole from a lasting store. A restore that an
    // earlier run left unfinished is pending too.
    void Begin(bool needed);
    bool IsPending() const { return pending; }
    // After every local save of the profile: keeps the need for the next run.
    void NoteSaved();
    // Ends the restore: the cloud copy is part of the profile, or the account has none.
    void Finish();

private:
    bool pending = false;
    bool keyStored = false;
};

}  // namespace bumpfall
