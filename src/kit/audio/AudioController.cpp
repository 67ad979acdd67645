/*
 * Plays effects and looping music through two sources of one controller that outlives scene
 * changes. Awake copies the stored settings into the live instance; the static getters read that
 * copy, or the store while there is no instance, and the setters update both. Callers can
 * therefore use the settings before a controller exists.
 */
#include "audio/AudioController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "util/PlayerPrefX.h"

namespace bumpfall {

EngineLocal<AudioController*> AudioController::Instance;

namespace {

constexpr bool kSettingDefault = true;

}  // namespace

void AudioController::Awake() {
    if (Instance == nullptr) {
        Instance = this;
        isSettingSfxOn = PlayerPrefX::GetBool(SETTING_SFX_KEY, kSettingDefault);
        isSettingMusicOn = PlayerPrefX::GetBool(SETTING_MUSIC_KEY, kSettingDefault);
        isSettingVibrateOn = PlayerPrefX::GetBool(SETTING_VIBRATE, kSettingDefault);
        DontDestroyOnLoad(&gameObject());
        return;
    }
    if (Instance != this) {
        Destroy(&gameObject());
        // A duplicate silences the surviving controller, so sound from before it appeared does not
        // carry on.
        Instance->oneHitSource.Stop();
        Instance->bgSource.Stop();  // a stopped source starts again from the beginning
    }
}

void AudioController::OnDestroy() {
    // A duplicate passes through here as well; the check keeps it from clearing the survivor's
    // pointer.
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool AudioController::IsSettingSfxOn() {
    return Instance != nullptr ? Instance->isSettingSfxOn
                               : PlayerPrefX::GetBool(SETTING_SFX_KEY, kSettingDefault);
}

void AudioController::SetIsSettingSfxOn(bool value) {
    if (Instance != nullptr) {
        // Must come before the click below, because PlayOneHit asks the getter, which reads this
        // copy.
        Instance->isSettingSfxOn = value;
    }
    PlayerPrefX::SetBool(SETTING_SFX_KEY, value);
    if (Instance != nullptr) {
        Instance->PlayOneHit(SoundFX::Click);
    }
}

bool AudioController::IsSettingMusicOn() {
    return Instance != nullptr ? Instance->isSettingMusicOn
                               : PlayerPrefX::GetBool(SETTING_MUSIC_KEY, kSettingDefault);
}

void AudioController::SetIsSettingMusicOn(bool value) {
    if (Instance != nullptr) {
        // Changes the setting only: a track already playing goes on until StopBgMusic, and
        // switching on starts nothing.
        Instance->isSettingMusicOn = value;
    }
    PlayerPrefX::SetBool(SETTING_MUSIC_KEY, value);
}

bool AudioController::IsSettingVibrateOn() {
    return Instance != nullptr ? Instance->isSettingVibrateOn
                               : PlayerPrefX::GetBool(SETTING_VIBRATE, kSettingDefault);
}

void AudioController::SetIsSettingVibrateOn(bool value) {
    if (Instance != nullptr) {
        Instance->isSettingVibrateOn = value;
    }
    PlayerPrefX::SetBool(SETTING_VIBRATE, value);
}

void AudioController::PlayOneHit(SoundFX soundFX) {
    if (!IsSettingSfxOn()) {
        return;
    }
    const auto index = static_cast<std::size_t>(soundFX);
    // An index past the list or an empty slot plays nothing. A negative value turns into a huge
    // unsigned one and fails the same test.
    if (index < oneHit.size() && oneHit[index]) {
        oneHitSource.PlayOneShot(*oneHit[index]);
    }
}

void AudioController::PlayMusicBackground() {
    if (!IsSettingMusicOn() || bgClip.empty()) {
        return;
    }
    // The upper bound is left out: three tracks give 0, 1 or 2. The empty check above is needed
    // because an empty list has no valid index.
    bgSource.clip = bgClip[static_cast<std::size_t>(Random::Range(0, static_cast<int>(bgClip.size())))];
    bgSource.loop = true;
    bgSource.Play();
}

void AudioController::StopBgMusic() {
    bgSource.Stop();
}

}  // namespace bumpfall
