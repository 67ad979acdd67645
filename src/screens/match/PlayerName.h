#pragma once

#include "platform/core/Component.h"
#include "progression/DefaultPlayerName.h"

namespace bumpfall {

class GameObject;
class Image;
class Text;

// The player's name tag; it follows the player's fighter after all other per-frame updates. It keeps
// the device's default name (NameDefault) for the tag and for the profile.
class PlayerName : public Component, public DefaultPlayerName {
public:
    GameObject* Player = nullptr;  // the player's fighter
    Text* txtName = nullptr;       // the tag shows while its object does
    Image* imgFlag = nullptr;

    // The profile's name (the default name when it has none) and its country's flag.
    void UpdateName();

    void LateUpdate() override;
};

}  // namespace bumpfall
