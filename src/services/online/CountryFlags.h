#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"
#include "platform/ui/Sprite.h"

namespace bumpfall {

class Image;

// The flag images, by lower-case two-letter country code. The look-ups are one per engine: the first
// CountryFlags component to wake in it fills them from its listFlagSpite, and they serve the whole run.
class CountryFlags : public Component {
public:
    static constexpr int ratePreferCountry = 85;  // percent of random flags drawn from listPreferCountry
    static constexpr std::string_view countryCodeDefault = "us";
    static constexpr size_t fallbackFlagIndex = 236;  // position of the fallback in listFlagSpite
    static constexpr std::array<std::string_view, 12> listPreferCountry = {
        "us", "kr", "vn", "jp", "in", "sa", "es", "pt", "tr", "pl", "th", "ru"};

    // Set up in the scene: one image per country, named by its code, the fallback at fallbackFlagIndex.
    std::vector<std::shared_ptr<Sprite>> listFlagSpite;

    static EngineLocal<std::unordered_map<std::string, std::shared_ptr<Sprite>>> dictFlags;
    static EngineLocal<std::vector<std::string>>
        listCountryCode;  // in listFlagSpite order: the picker's order
    static EngineLocal<std::shared_ptr<Sprite>> spFlagDefault;

    void Awake() override;

    // Replaces the look-ups with these images (a list shorter than the fallback's position has no
    // fallback flag).
    static void LoadFlags(const std::vector<std::shared_ptr<Sprite>>& flags);

    // The code's flag; the fallback flag for an empty code and for a code without an image.
    static std::shared_ptr<Sprite> GetFlag(std::string_view countryCode);
    // A random flag and its code for an enemy, weighted towards listPreferCountry.
    static std::shared_ptr<Sprite> GetRandomFlag(std::string& countryCode);
    // Shows the flag in the image and makes the image's height three quarters of its width (4:3).
    static void ApplyFlagToImage(Image* imgTarget, const std::shared_ptr<Sprite>& spFlag);
};

}  // namespace bumpfall
