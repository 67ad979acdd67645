#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace bumpfall {

class Button;
class GameObject;
class Image;
class Text;
struct CountryScrollData;

// One flag button of the country picker.
class CountryElementView : public Component {
public:
    GameObject* goContainer = nullptr;
    Button* btnSelect = nullptr;
    Image* imgOutLineFlag = nullptr;
    Image* imgFlag = nullptr;
    Text* txtCountryCode = nullptr;
    Text* txtCountryName = nullptr;    // under the code; optional
    GameObject* goSelected = nullptr;  // selection marker
    Color colorUnselect = Color::white;
    Color colorSelected = Color::white;

    // The entry shown, or none (the element is then hidden); owned by the picker's list.
    const CountryScrollData* countryScrollData = nullptr;

    // Built at run time by the list, so the button is hooked up once the builder has set it.
    void Start() override;
    // Shows `data` (none hides the element).
    void SetData(const CountryScrollData* data);
    void RefreshCellView();

private:
    void OnSelect();
};

}  // namespace bumpfall
