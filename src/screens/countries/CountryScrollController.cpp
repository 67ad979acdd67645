/*
 * Feeds a recycling grid from one flat list of country entries, packing numberOfCellsPerRow
 * entries into each row. Enabling the component schedules Reload, which rebuilds the list and
 * reloads the grid from it; a tap changes only the selection flags and refreshes the active rows.
 * The elements hold pointers into the list, so after BuildEntries the grid must be reloaded before
 * they are used again.
 */
#include "countries/CountryScrollController.h"

#include <cctype>

#include "countries/CountryElementView.h"
#include "countries/CountryScrollView.h"
#include "online/CountryFlags.h"
#include "platform/ui/InputField.h"
#include "util/ToolUtils.h"

namespace bumpfall {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

bool StartsWordAt(const std::string& text, size_t at) {
    return at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
}

}  // namespace

void CountryScrollController::OnEnable() {
    ToolUtils::DelayFunction(
        this, [this] { Reload(); }, reloadDelay);
}

void CountryScrollController::BuildEntries(std::string_view selectedCode) {
    listCountryScrollData.clear();
    listCountryScrollData.reserve(CountryFlags::listCountryCode.value().size());
    for (const std::string& code : CountryFlags::listCountryCode.value()) {
        // With countryName unbound the names stay empty, so a search can then match by code only.
        listCountryScrollData.push_back({this, CountryFlags::GetFlag(code), code,
                                         countryName ? countryName(code) : std::string(),
                                         code == selectedCode});
    }
}

void CountryScrollController::Reload() {
    BuildEntries(profileCountryCode ? profileCountryCode() : std::string());
    if (searchField != nullptr) {
        searchField->SetTextWithoutNotify("");
    }
    if (myScroller != nullptr) {
        myScroller->ReloadData(0);
    }
}

void CountryScrollController::OnSelectCountry(const std::string& countryCode) {
    // The flags change in place, so the pointers held by the elements stay valid and a refresh is
    // enough.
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

int CountryScrollController::FindFirstMatch(std::string_view query) const {
    const std::string wanted = Lower(query);
    // An empty query is a prefix of every name and would match entry 0; queries of only spaces are
    // turned away with it.
    if (wanted.find_first_not_of(' ') == std::string::npos) {
        return -1;
    }
    const auto first = [this](const std::function<bool(const CountryScrollData&)>& matches) {
        for (size_t i = 0; i < listCountryScrollData.size(); ++i) {
            if (matches(listCountryScrollData[i])) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    int found = first([&](const CountryScrollData& e) { return Lower(e.countryName).rfind(wanted, 0) == 0; });
    if (found < 0) {
        found = first([&](const CountryScrollData& e) { return Lower(e.countryCode) == wanted; });
    }
    if (found < 0) {
        found = first([&](const CountryScrollData& e) {
            const std::string name = Lower(e.countryName);
            // Goes on past a hit inside a word: for "is" in "british isles", position 4 is
            // rejected and position 8 accepted.
            for (size_t at = name.find(wanted); at != std::string::npos; at = name.find(wanted, at + 1)) {
                if (StartsWordAt(name, at)) {
                    return true;
                }
            }
            return false;
        });
    }
    return found;
}

void CountryScrollController::ScrollToFirstMatch(const std::string& query) {
    const int entry = FindFirstMatch(query);
    if (entry < 0 || myScroller == nullptr) {
        return;
    }
    // Integer division gives the row: entry 12 is in row 2, so the position is 400.
    myScroller->SetScrollPosition(static_cast<float>(entry / numberOfCellsPerRow) * rowHeight);
}

int CountryScrollController::GetNumberOfCells(RecyclingListView&) {
    const int entries = static_cast<int>(listCountryScrollData.size());
    // Rounds up so that a partly filled last row counts: 12 entries give (12 + 4) / 5 = 3 rows,
    // and no entries give 0.
    return (entries + numberOfCellsPerRow - 1) / numberOfCellsPerRow;
}

float CountryScrollController::GetCellViewSize(RecyclingListView&, int) {
    return rowHeight;
}

ListCellView* CountryScrollController::GetCellView(RecyclingListView& scroller, int dataIndex, int) {
    auto* row = static_cast<CountryScrollView*>(scroller.GetCellView(countryScrollViewTemplate));
    for (int i = 0; i < static_cast<int>(row->listCountryElementView.size()); ++i) {
        // With 12 entries, row 2 covers entries 10 to 14; 12 to 14 are past the end and get null,
        // which hides their elements.
        const size_t entry = static_cast<size_t>(dataIndex * numberOfCellsPerRow + i);
        row->listCountryElementView[static_cast<size_t>(i)]->SetData(
            entry < listCountryScrollData.size() ? &listCountryScrollData[entry] : nullptr);
    }
    return row;
}

}  // namespace bumpfall
