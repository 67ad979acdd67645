/*
 * Writes to the shared Input object and keeps nothing itself, so all instances switch the same
 * setting.
 */
#include "widgets/UICompatibility.h"

#include "platform/input/Input.h"

namespace bumpfall {

void UICompatibility::SetCompatibility(bool value) {
    Input::Instance().uiCompatibility = value;
}

}  // namespace bumpfall
