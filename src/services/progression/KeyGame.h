#pragma once

namespace bumpfall {

// Preference keys shared across the game.
class KeyGame {
public:
    KeyGame() = delete;

    // The profile's JSON text.
    static constexpr const char* USER_DATA_KEY = "USER_DATA_KEY";
    // Written by earlier versions; read once at start and deleted.
    static constexpr const char* PLAYER_NAME_KEY = "player_name";
    static constexpr const char* TOTAL_COIN_KEY = "key_coin";
    // The device's generated default player name.
    static constexpr const char* NAME_DEFAULT_KEY = "NAME_DEFAULT_KEY";
    // Present (text "guided") once the tutorial is done or switched off.
    static constexpr const char* IS_GUIDED_KEY = "guide";
    static constexpr const char* COUNT_GAME_PLAY_KEY = "count_game_play";
    static constexpr const char* LAST_MAP_PLAY_KEY = "LAST_MAP_PLAY_KEY";
    // Boolean: the player has used the free rename.
    static constexpr const char* IS_CHANGED_NAME = "IS_CHANGED_NAME";
    // Prefixes: prefix + item id is the key of that item's watched-ads counter.
    static constexpr const char* SKIN_ADS_KEY = "SKIN_ADS_KEY";
    static constexpr const char* FACE_ADS_KEY = "FACE_ADS_KEY";
    static constexpr const char* NOSE_ADS_KEY = "NOSE_ADS_KEY";
    static constexpr const char* HAT_ADS_KEY = "HAT_ADS_KEY";
    static constexpr const char* SCARF_ADS_KEY = "SCARF_ADS_KEY";
    static constexpr const char* PET_ADS_KEY = "PET_ADS_KEY";
};

}  // namespace bumpfall
