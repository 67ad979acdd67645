#pragma once

#include <vector>

#include "platform/ui/RecyclingListView.h"

namespace bumpfall {

class CountryElementView;

// One row of the country picker's grid.
class CountryScrollView : public ListCellView {
public:
    std::vector<CountryElementView*> listCountryElementView;

    void RefreshCellView() override;
};

}  // namespace bumpfall
