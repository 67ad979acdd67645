#pragma once

#include <memory>
#include <string>

#include "platform/ui/Sprite.h"

namespace bumpfall {

class CountryScrollController;

// One entry of the country picker.
struct CountryScrollData {
    CountryScrollController* countryScrollController = nullptr;  // told when the entry is tapped
    std::shared_ptr<Sprite> spFlag;
    std::string countryCode;
    std::string countryName;  // shown under the code
    bool isSelected = false;
};

}  // namespace bumpfall
