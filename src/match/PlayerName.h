#pragma once

#include <string>

#include "platform/core/Component.h"

namespace bumpfall {

class GameObject;
class Image;
class Text;

// The player's name tag, and the device's default player name. The tag follows the player's fighter
// after all other per-frame updates.
class PlayerName : public Component {
public:
    GameObject* Player = nullptr;  // the player's fighter
    Text* txtName = nullptr;       // the tag shows while its object does
    Image* imgFlag = nullptr;

    // The profile's name (the default name when it has none) and its country's flag.
    void UpdateName();

    void LateUpdate() override;

    // The device's default name: "player" and four digits, drawn once and kept under
    // "NAME_DEFAULT_KEY" so that it comes back the same on every start.
    static std::string NameDefault();
    // Replaces the name for this run only; nothing is stored.
    static void SetNameDefault(std::string value);

    // The value before the first read; setting it makes the next read consult the store again.
    static constexpr const char* kUnsetName = "playerxxxx";

private:
    static std::string nameDefault;
};

}  // namespace bumpfall
