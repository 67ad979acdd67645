#pragma once

namespace bumpfall {

class CountryPanel;
class GameObject;

// The country picker dialog under `canvas`, hidden: a title, a scrolling grid of flag buttons with
// their codes and a close button.
CountryPanel* BuildCountryPanel(GameObject* canvas);

}  // namespace bumpfall
