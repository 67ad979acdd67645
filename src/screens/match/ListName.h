#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"

namespace bumpfall {

// The enemies' names by country. Within one placement of enemies a name is not given out twice, as far
// as the bounded redraws allow.
class ListName : public Component {
public:
    static constexpr int maxRedraws = 18;  // further draws when a name was already given out

    // Set by the scene: a JSON object from country code to an array of names; "us" must be there.
    std::string allName;

    // A name for the country, from the "us" list when the country has none.
    std::string GetName(std::string_view countryCode);
    // Forgets the names given out.
    void ClearName();

private:
    void ReadNames();

    std::unordered_map<std::string, std::vector<std::string>> nameDict;
    std::vector<std::string> listNameUsed;
    bool namesRead = false;  // once per scene, even when the text could not be read
};

}  // namespace bumpfall
