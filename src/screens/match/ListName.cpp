/*
 * Hands out random names by country. The first GetName parses allName into nameDict; each call
 * then draws from the country's list, or from the "us" list, and records the pick in listNameUsed
 * so that later draws avoid it until ClearName.
 */
#include "match/ListName.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/json/JsonValue.h"

namespace bumpfall {

void ListName::ReadNames() {
    // Set before parsing, so a text that fails is reported once and not parsed again on each call.
    namesRead = true;
    std::string error;
    const std::optional<JsonValue> document = JsonValue::Parse(allName, &error);
    if (!document || !document->IsObject()) {
        Log::Error("ListName: the name lists are not a JSON object" + (error.empty() ? "" : ": " + error));
        return;
    }
    for (const auto& [code, names] : document->AsObject()) {
        if (!names.IsArray()) {
            continue;
        }
        std::vector<std::string>& list = nameDict[code];
        for (const JsonValue& name : names.AsArray()) {
            if (name.IsString() && !name.AsString().empty()) {
                list.push_back(name.AsString());
            }
        }
        // An empty list is removed so that GetName falls back to "us" and its draw has at least
        // one name to choose from.
        if (list.empty()) {
            nameDict.erase(code);
        }
    }
}

std::string ListName::GetName(std::string_view countryCode) {
    if (!namesRead) {
        ReadNames();
    }
    auto found = nameDict.find(std::string(countryCode));
    if (found == nameDict.end()) {
        found = nameDict.find("us");
    }
    if (found == nameDict.end()) {
        return {};
    }
    const std::vector<std::string>& names = found->second;
    const auto draw = [&names] {
        return names[static_cast<size_t>(Random::Range(0, static_cast<int>(names.size())))];
    };
    std::string pick = draw();
    // At most 19 draws in all. After that a repeated name is accepted, so a short list whose names
    // are used up cannot loop forever.
    for (int redraw = 0; redraw < maxRedraws &&
                         std::find(listNameUsed.begin(), listNameUsed.end(), pick) != listNameUsed.end();
         ++redraw) {
        pick = draw();
    }
    listNameUsed.push_back(pick);
    return pick;
}

void ListName::ClearName() {
    listNameUsed.clear();
}

}  // namespace bumpfall
