#pragma once

#include <memory>
#include <vector>

#include "audio/SoundFX.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"

namespace bumpfall {

// Plays the match music and the sound effects, and keeps the player's sound settings. Persistent:
// the first instance lives for the whole run; a later one destroys itself at its creation.
class AudioController : public Component {
public:
    static constexpr const char* SETTING_SFX_KEY = "SETTING_SFX_KEY";
    static constexpr const char* SETTING_MUSIC_KEY = "SETTING_MUSIC_KEY";
    static constexpr const char* SETTING_VIBRATE = "SETTING_VIBRATE";
    // Effects that may sound at once; a further one cuts the oldest.
    static constexpr int kOneHitVoices = 8;

    // The live instance, or null.
    static EngineLocal<AudioController*> Instance;

    // Set in the scene: the music tracks, and the effects indexed by SoundFX.
    std::vector<std::shared_ptr<const AudioClip>> bgClip;
    std::vector<std::shared_ptr<const AudioClip>> oneHit;

    AudioSource bgSource;
    AudioSource oneHitSource{kOneHitVoices};

    bool isSettingSfxOn = true;
    bool isSettingMusicOn = true;
    bool isSettingVibrateOn = true;

    // Without a live instance these read the stored value (default true). Setting one stores it;
    // setting the effects also plays Click, heard only when they are now on.
    static bool IsSettingSfxOn();
    static void SetIsSettingSfxOn(bool value);
    static bool IsSettingMusicOn();
    static void SetIsSettingMusicOn(bool value);
    static bool IsSettingVibrateOn();
    static void SetIsSettingVibrateOn(bool value);

    // Plays the effect once over whatever sounds, if effects are on.
    void PlayOneHit(SoundFX soundFX);
    // Loops a track picked at random, from its start, if music is on. The setting is read only here.
    void PlayMusicBackground();
    void StopBgMusic();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace bumpfall
