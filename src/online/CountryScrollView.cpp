/*
 * Passes a refresh of the row on to each country element it holds.
 */
#include "online/CountryScrollView.h"

#include "online/CountryElementView.h"

namespace bumpfall {

void CountryScrollView::RefreshCellView() {
    for (CountryElementView* element : listCountryElementView) {
        element->RefreshCellView();
    }
}

}  // namespace bumpfall
