/*
 * Keeps the need for a restore in two places: a flag for this run and a preference key that
 * carries it to the next. Begin must run first, because NoteSaved and Finish decide by the two
 * flags it sets.
 */
#include "progression/CloudProfileRestore.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PlayerPrefsException.h"

namespace bumpfall {

void CloudProfileRestore::Begin(bool needed) {
    keyStored = PlayerPrefs::HasKey(PENDING_KEY);
    pending = needed || keyStored;
}

void CloudProfileRestore::NoteSaved() {
    // A failed write leaves keyStored false, so the next save tries again.
    if (!pending || keyStored) {
        return;
    }
    try {
        PlayerPrefs::SetInt(PENDING_KEY, 1);
        keyStored = true;
    } catch (const PlayerPrefsException& error) {
        Log::Error(std::string("cvnlog UserDataManager: the pending cloud restore was not saved: ") +
                   error.what());
    }
}

void CloudProfileRestore::Finish() {
    // Cleared before the store is touched, so a failing delete still ends the restore for this
    // run.
    pending = false;
    if (!keyStored) {
        return;
    }
    try {
        PlayerPrefs::DeleteKey(PENDING_KEY);
        keyStored = false;
    } catch (const PlayerPrefsException& error) {
        // The next run restores once more; the merge keeps the larger values, so nothing is lost.
        Log::Error(std::string("cvnlog UserDataManager: the finished cloud restore was not saved: ") +
                   error.what());
    }
}

}  // namespace bumpfall
