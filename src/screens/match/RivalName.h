#pragma once

#include <string>

namespace bumpfall {

class GameObject;
class Text;
class UIManager;

// The name on the tag of the enemy `rival` in the current match; empty for null or an enemy
// without a tag.
std::string RivalName(const UIManager& uiManager, const GameObject* rival);

// Shows "Bumped by <rival>" on `line`, or hides it when `rival` is empty.
void ShowBumpedBy(Text* line, const std::string& rival);

}  // namespace bumpfall
