/*
 * Feeds the country list to a recycling scroller that shows several countries per row. Enabling
 * the component schedules Reload, which rebuilds the entries from the flag table and the profile's
 * code and then makes the scroller ask for row count, height and views. A selection changes the
 * entries in place, passes the code to the profile callback and refreshes the visible rows.
 */
#include "online/CountryScrollController.h"

#include "app/util/ToolUtils.h"
#include "online/CountryElementView.h"
#include "online/CountryFlags.h"
#include "online/CountryScrollView.h"

namespace bumpfall {

void CountryScrollController::OnEnable() {
    ToolUtils::DelayFunction(
        this, [this] { Reload(); }, reloadDelay);
}

void CountryScrollController::BuildEntries(std::string_view selectedCode) {
    listCountryScrollData.clear();
    listCountryScrollData.reserve(CountryFlags::listCountryCode.size());
    for (const std::string& code : CountryFlags::listCountryCode) {
        listCountryScrollData.push_back({this, CountryFlags::GetFlag(code), code, code == selectedCode});
    }
}

void CountryScrollController::Reload() {
    // The temporary string lives until the call returns, so the string_view taken from it stays
    // valid while the entries are built.
    BuildEntries(profileCountryCode ? profileCountryCode() : std::string());
    if (myScroller != nullptr) {
        myScroller->ReloadData(0);
    }
}

void CountryScrollController::OnSelectCountry(const std::string& countryCode) {
    // Flags are changed without rebuilding the vector, which keeps the entry addresses handed out
    // by GetCellView valid.
    for (CountryScrollData& entry : listCountryScrollData) {
        entry.isSelected = entry.countryCode == countryCode;
    }
    if (updateProfileCountryCode) {
        updateProfileCountryCode(countryCode);
    }
    if (myScroller != nullptr) {
        myScroller->RefreshActiveCellViews();
    }
}

int CountryScrollController::GetNumberOfCells(RecyclingListView&) {
    const int entries = static_cast<int>(listCountryScrollData.size());
    // Rounds up so a partly filled last row is counted: 10 entries at 4 per row give (10 + 3) / 4
    // = 3 rows.
    return (entries + numberOfCellsPerRow - 1) / numberOfCellsPerRow;
}

float CountryScrollController::GetCellViewSize(RecyclingListView&, int) {
    return rowHeight;
}

ListCellView* CountryScrollController::GetCellView(RecyclingListView& scroller, int dataIndex, int) {
    auto* row = static_cast<CountryScrollView*>(scroller.GetCellView(countryScrollViewTemplate));
    for (int i = 0; i < static_cast<int>(row->listCountryElementView.size()); ++i) {
        // At 4 per row, row 2 starts at entry 8. Slots past the last entry receive null, which
        // happens in a partly filled last row.
        const size_t entry = static_cast<size_t>(dataIndex * numberOfCellsPerRow + i);
        row->listCountryElementView[static_cast<size_t>(i)]->SetData(
            entry < listCountryScrollData.size() ? &listCountryScrollData[entry] : nullptr);
    }
    return row;
}

}  // namespace bumpfall
