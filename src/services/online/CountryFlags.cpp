/*
 * Holds flag sprites in look-ups shared across scene loads and hands them out by country code or
 * at random. LoadFlags fills the map, the code list and the fallback together; the getters then
 * only read them, and ApplyFlagToImage puts a chosen sprite on screen.
 */
#include "online/CountryFlags.h"

#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace bumpfall {

EngineLocal<std::unordered_map<std::string, std::shared_ptr<Sprite>>> CountryFlags::dictFlags;
EngineLocal<std::vector<std::string>> CountryFlags::listCountryCode;
EngineLocal<std::shared_ptr<Sprite>> CountryFlags::spFlagDefault;

void CountryFlags::Awake() {
    // Later copies of the scene (it reloads after every match) find the look-ups filled.
    if (listCountryCode.value().empty()) {
        LoadFlags(listFlagSpite);
    }
}

void CountryFlags::LoadFlags(const std::vector<std::shared_ptr<Sprite>>& flags) {
    auto& byCode = dictFlags.get();
    auto& codes = listCountryCode.get();
    byCode.clear();
    codes.clear();
    spFlagDefault = flags.size() > fallbackFlagIndex ? flags[fallbackFlagIndex] : nullptr;
    for (const std::shared_ptr<Sprite>& flag : flags) {
        // If two sprites share a name, the map keeps the first, while the code list receives both
        // entries.
        byCode.emplace(flag->name, flag);
        codes.push_back(flag->name);
    }
}

std::shared_ptr<Sprite> CountryFlags::GetFlag(std::string_view countryCode) {
    if (countryCode.empty()) {
        return spFlagDefault;
    }
    const auto& byCode = dictFlags.value();
    const auto found = byCode.find(std::string(countryCode));
    return found != byCode.end() ? found->second : spFlagDefault;
}

std::shared_ptr<Sprite> CountryFlags::GetRandomFlag(std::string& countryCode) {
    // Draws 0 to 84 pick from the preferred list. The rest pick from every loaded code, preferred
    // ones included, so those turn up in more than 85 percent of results.
    if (Random::Range(0, 100) < ratePreferCountry) {
        countryCode = listPreferCountry[static_cast<size_t>(
            Random::Range(0, static_cast<int>(listPreferCountry.size())))];
    } else if (const std::vector<std::string>& codes = listCountryCode; !codes.empty()) {
        countryCode = codes[static_cast<size_t>(Random::Range(0, static_cast<int>(codes.size())))];
    } else {
        countryCode = countryCodeDefault;
    }
    return GetFlag(countryCode);
}

void CountryFlags::ApplyFlagToImage(Image* imgTarget, const std::shared_ptr<Sprite>& spFlag) {
    if (imgTarget == nullptr) {
        return;
    }
    // Without a sprite the texture is cleared and the full texture area restored, so no crop from
    // an earlier flag remains.
    imgTarget->sprite = spFlag ? spFlag->texture : nullptr;
    imgTarget->uvRect = spFlag ? spFlag->uvRect : Rect{0, 0, 1, 1};
    RectTransform& rect = imgTarget->rectTransform();
    // Layout is forced first so that the width read next is current; a width of 120 then gives a
    // height of 90.
    rect.ForceLayout();
    rect.SetSizeWithCurrentAnchors(1, rect.rect().width * 0.75f);
}

}  // namespace bumpfall
