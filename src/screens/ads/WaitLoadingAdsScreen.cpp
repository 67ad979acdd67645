/*
 * Switches one container object on and off and reads its active state back; without a container,
 * IsShowing returns false.
 */
#include "ads/WaitLoadingAdsScreen.h"

#include "platform/core/GameObject.h"

namespace bumpfall {

void WaitLoadingAdsScreen::Show() {
    if (goContainer) {
        goContainer->SetActive(true);
    }
}

void WaitLoadingAdsScreen::Close() {
    if (goContainer) {
        goContainer->SetActive(false);
    }
}

bool WaitLoadingAdsScreen::IsShowing() const {
    return goContainer != nullptr && goContainer->activeSelf();
}

}  // namespace bumpfall
