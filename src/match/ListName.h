#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace bumpfall {

// The enemy name lists and the names given out in the current match.
class ListName : public Component {
public:
    // Forgets the names given out; called when enemies are placed.
    void ClearName() { listNameUsed.clear(); }

private:
    std::vector<std::string> listNameUsed;
};

}  // namespace bumpfall
