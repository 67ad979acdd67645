/*
 * Redraws a row by having each of its elements redraw from its current entry.
 */
#include "countries/CountryScrollView.h"

#include "countries/CountryElementView.h"

namespace bumpfall {

void CountryScrollView::RefreshCellView() {
    for (CountryElementView* element : listCountryElementView) {
        element->RefreshCellView();
    }
}

}  // namespace bumpfall
