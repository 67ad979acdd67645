#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progression/SkinType.h"

namespace bumpfall {

class JsonValue;

// The items owned and worn in each slot, in slot order (skin, face, nose, hat, scarf, pet).
// Owned lists hold ids in the order of unlocking; items that cost nothing are owned unlisted.
class UserGameData {
public:
    std::vector<std::string> listSkinOwn;
    std::vector<std::string> listFaceOwn;
    std::vector<std::string> listNoseOwn;
    std::vector<std::string> listHatOwn;
    std::vector<std::string> listScarfOwn;
    std::vector<std::string> listPetOwn;
    std::string skinIdUse = "00";
    std::string faceIdUse = "00";
    std::string noseIdUse = "00";
    std::string hatIdUse = "00";
    std::string scarfIdUse = "00";
    std::string petIdUse = "00";

    // The owned list and the worn id of a slot.
    std::vector<std::string>& OwnedList(SkinType type);
    const std::vector<std::string>& OwnedList(SkinType type) const;
    std::string& IdUse(SkinType type);

    // Compact JSON with the twelve fields as keys, in declaration order.
    std::string ToJson() const;
    // The record in `text`; a missing key, or one of the wrong type, keeps its default. Nothing
    // when `text` is not a JSON object.
    static std::optional<UserGameData> FromJson(std::string_view text);
    static UserGameData FromJsonValue(const JsonValue& object);

    friend bool operator==(const UserGameData&, const UserGameData&) = default;
};

}  // namespace bumpfall
