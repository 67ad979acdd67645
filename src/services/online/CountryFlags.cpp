#include "online/CountryFlags.h"

#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace bumpfall {

std::unordered_map<std::string, std::shared_ptr<Sprite>> CountryFlags::dictFlags;
std::vector<std::string> CountryFlags::listCountryCode;
std::shared_ptr<Sprite> CountryFlags::spFlagDefault;

void CountryFlags::Awake() {
    // Later copies of the scene (it reloads after every match) find the look-ups filled.
    if (listCountryCode.empty()) {
        LoadFlags(listFlagSpite);
    }
}

void CountryFlags::LoadFlags(const std::vector<std::shared_ptr<Sprite>>& flags) {
    dictFlags.clear();
    listCountryCode.clear();
    spFlagDefault = flags.size() > fallbackFlagIndex ? flags[fallbackFlagIndex] : nullptr;
    for (const std::shared_ptr<Sprite>& flag : flags) {
        dictFlags.emplace(flag->name, flag);
        listCountryCode.push_back(flag->name);
    }
}

std::shared_ptr<Sprite> CountryFlags::GetFlag(std::string_view countryCode) {
    if (countryCode.empty()) {
        return spFlagDefault;
    }
    const auto found = dictFlags.find(std::string(countryCode));
    return found != dictFlags.end() ? found->second : spFlagDefault;
}

std::shared_ptr<Sprite> CountryFlags::GetRandomFlag(std::string& countryCode) {
    if (Random::Range(0, 100) < ratePreferCountry) {
        countryCode = listPreferCountry[static_cast<size_t>(
            Random::Range(0, static_cast<int>(listPreferCountry.size())))];
    } else if (!listCountryCode.empty()) {
        countryCode =
            listCountryCode[static_cast<size_t>(Random::Range(0, static_cast<int>(listCountryCode.size())))];
    } else {
        countryCode = countryCodeDefault;
    }
    return GetFlag(countryCode);
}

void CountryFlags::ApplyFlagToImage(Image* imgTarget, const std::shared_ptr<Sprite>& spFlag) {
    if (imgTarget == nullptr) {
        return;
    }
    imgTarget->sprite = spFlag ? spFlag->texture : nullptr;
    imgTarget->uvRect = spFlag ? spFlag->uvRect : Rect{0, 0, 1, 1};
    RectTransform& rect = imgTarget->rectTransform();
    rect.ForceLayout();
    rect.SetSizeWithCurrentAnchors(1, rect.rect().width * 0.75f);
}

}  // namespace bumpfall
