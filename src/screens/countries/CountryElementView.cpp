/*
 * Draws one country entry into its flag, texts and selection mark, and passes a tap on to the
 * entry's controller. SetData stores the pointer without copying the entry, so the entry must stay
 * alive until another SetData call replaces it.
 */
#include "countries/CountryElementView.h"

#include <cctype>

#include "countries/CountryScrollController.h"
#include "countries/CountryScrollData.h"
#include "online/CountryFlags.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bumpfall {

void CountryElementView::Start() {
    if (btnSelect != nullptr) {
        btnSelect->onClick.AddListener([this] { OnSelect(); });
    }
}

void CountryElementView::SetData(const CountryScrollData* data) {
    countryScrollData = data;
    RefreshCellView();
}

void CountryElementView::RefreshCellView() {
    if (countryScrollData == nullptr) {
        goContainer->SetActive(false);
        return;
    }
    goContainer->SetActive(true);
    CountryFlags::ApplyFlagToImage(imgFlag, countryScrollData->spFlag);
    std::string code = countryScrollData->countryCode;
    // Upper case is for display only; the entry keeps its code as stored, and that is what a tap
    // sends.
    for (char& c : code) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    txtCountryCode->text = code;
    if (txtCountryName != nullptr) {
        txtCountryName->text = countryScrollData->countryName;
    }
    goSelected->SetActive(countryScrollData->isSelected);
    imgOutLineFlag->color = countryScrollData->isSelected ? colorSelected : colorUnselect;
}

void CountryElementView::OnSelect() {
    if (countryScrollData != nullptr && countryScrollData->countryScrollController != nullptr) {
        // A copy, so the argument stays valid even if the call leads to the entry list being
        // rebuilt.
        const std::string code = countryScrollData->countryCode;
        countryScrollData->countryScrollController->OnSelectCountry(code);
    }
}

}  // namespace bumpfall
