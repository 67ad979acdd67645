#include "ads/AdsManager.h"

namespace bumpfall {

AdsManager* AdsManager::Instance = nullptr;

}  // namespace bumpfall
