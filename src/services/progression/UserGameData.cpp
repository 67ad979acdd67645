/*
 * Converts the owned and worn items of a profile to and from JSON and gives access to them by
 * slot. Two constant tables pair each JSON key with a member pointer, and both the slot accessors
 * and the conversions go through them, so a key and its field are tied together in one place.
 * FromJson parses the text and hands an object on to FromJsonValue, which starts from a default
 * record and overwrites only what it finds in the expected shape.
 */
#include "progression/UserGameData.h"

#include "platform/json/JsonValue.h"

namespace bumpfall {

namespace {

struct ListField {
    const char* key;
    std::vector<std::string> UserGameData::*list;
};
struct IdField {
    const char* key;
    std::string UserGameData::*id;
};

// The row number is the numeric value of SkinType, because the accessors index this table and kIds
// with it; the rows of both must keep that order, and a type must fall within them.
constexpr ListField kLists[] = {
    {"listSkinOwn", &UserGameData::listSkinOwn},   {"listFaceOwn", &UserGameData::listFaceOwn},
    {"listNoseOwn", &UserGameData::listNoseOwn},   {"listHatOwn", &UserGameData::listHatOwn},
    {"listScarfOwn", &UserGameData::listScarfOwn}, {"listPetOwn", &UserGameData::listPetOwn},
};
constexpr IdField kIds[] = {
    {"skinIdUse", &UserGameData::skinIdUse},   {"faceIdUse", &UserGameData::faceIdUse},
    {"noseIdUse", &UserGameData::noseIdUse},   {"hatIdUse", &UserGameData::hatIdUse},
    {"scarfIdUse", &UserGameData::scarfIdUse}, {"petIdUse", &UserGameData::petIdUse},
};

}  // namespace

std::vector<std::string>& UserGameData::OwnedList(SkinType type) {
    return this->*kLists[static_cast<int>(type)].list;
}

const std::vector<std::string>& UserGameData::OwnedList(SkinType type) const {
    return this->*kLists[static_cast<int>(type)].list;
}

std::string& UserGameData::IdUse(SkinType type) {
    return this->*kIds[static_cast<int>(type)].id;
}

std::string UserGameData::ToJson() const {
    JsonValue object = JsonValue::MakeObject();
    for (const ListField& field : kLists) {
        JsonValue array = JsonValue::MakeArray();
        for (const std::string& id : this->*field.list) {
            array.Push(id);
        }
        object.Set(field.key, std::move(array));
    }
    for (const IdField& field : kIds) {
        object.Set(field.key, this->*field.id);
    }
    return object.Dump();
}

UserGameData UserGameData::FromJsonValue(const JsonValue& object) {
    UserGameData data;
    for (const ListField& field : kLists) {
        const JsonValue* value = object.Find(field.key);
        if (value == nullptr || !value->IsArray()) {
            continue;
        }
        // Items that are not strings are dropped without failing the list: ["01", 5, "02"] gives
        // 01 and 02.
        std::vector<std::string> ids;
        for (const JsonValue& item : value->AsArray()) {
            if (item.IsString()) {
                ids.push_back(item.AsString());
            }
        }
        data.*field.list = std::move(ids);
    }
    for (const IdField& field : kIds) {
        const JsonValue* value = object.Find(field.key);
        if (value != nullptr && value->IsString()) {
            data.*field.id = value->AsString();
        }
    }
    return data;
}

std::optional<UserGameData> UserGameData::FromJson(std::string_view text) {
    const std::optional<JsonValue> parsed = JsonValue::Parse(text);
    if (!parsed || !parsed->IsObject()) {
        return std::nullopt;
    }
    return FromJsonValue(*parsed);
}

}  // namespace bumpfall
