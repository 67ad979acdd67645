#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "countries/CountryScrollData.h"
#include "platform/core/Component.h"
#include "platform/ui/RecyclingListView.h"

namespace bumpfall {

class CountryPanel;
class InputField;

// The country picker's grid: five flags per row, rebuilt from the flag list each time it is shown, with
// the profile's country selected.
class CountryScrollController : public Component, public ListViewDataSource {
public:
    static constexpr int numberOfCellsPerRow = 5;
    static constexpr float rowHeight = 200;     // canvas units
    static constexpr float reloadDelay = 0.1f;  // seconds after the panel shows

    CountryPanel* countryPanel = nullptr;
    RecyclingListView* myScroller = nullptr;
    InputField* searchField = nullptr;           // optional; emptied on each showing
    ListCellTemplate countryScrollViewTemplate;  // builds a row (a CountryScrollView)
    std::vector<CountryScrollData> listCountryScrollData;

    // The profile's country code, and the change of it to the chosen one (the picker's builder binds
    // them to the profile store).
    std::function<std::string()> profileCountryCode;
    std::function<void(const std::string&)> updateProfileCountryCode;
    // The name shown under a code (the builder binds it to the game's country names).
    std::function<std::string(const std::string&)> countryName;

    void OnEnable() override;

    // One entry per flag code in picker order, selected where the code equals selectedCode exactly.
    void BuildEntries(std::string_view selectedCode);
    // Rebuilds the entries from the profile, reloads the grid and scrolls it to the top; the search starts
    // empty.
    void Reload();
    // A tap on a flag: that code becomes the only selected one and the profile's country.
    void OnSelectCountry(const std::string& countryCode);
    // The first entry, in picker order, whose name starts with the query, else whose code is it, else
    // whose name has it at the start of a word (letters compared without case); -1 when none.
    int FindFirstMatch(std::string_view query) const;
    // Scrolls the grid so that the row of the first match is at the top; the grid keeps every entry.
    void ScrollToFirstMatch(const std::string& query);

    int GetNumberOfCells(RecyclingListView& scroller) override;
    float GetCellViewSize(RecyclingListView& scroller, int dataIndex) override;
    ListCellView* GetCellView(RecyclingListView& scroller, int dataIndex, int cellIndex) override;
};

}  // namespace bumpfall
