#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analytics/EventTypes.h"
#include "online/FirebaseManager.h"

namespace bumpfall::CorvaneEventTracker {

// The events common to the maker's games; each operation sends one event through
// FirebaseManager::LogEvent.
class GeneralGameEventTracker {
public:
    GeneralGameEventTracker() = delete;

    static constexpr const char* kFirstOpenTimeKey = "CVN_IS_FIRST_OPEN_TIME";

    static void LogEvent(const std::string& nameEvent, const std::vector<EventParam>& eventParams = {});

    // Sets the user property "user_first_open_time" (Unix seconds as text) on the first start of the
    // installation only. It goes to the analytics service whether or not the services are ready.
    static void LogFirstOpenTime();
    // Missing texts are left out; the game passes neither.
    static void LogGamePlay(const std::optional<std::string>& level,
                            const std::optional<std::string>& category);
    static void LogNotificationLocalClick(const std::string& title, const std::string& body);
    static void LogNotificationRemoteClick(const std::string& title, const std::string& body);

    // An inventory item, named "<Slot>_<id>": a buy button pressed, the item unlocked, or the buy failed.
    static void LogShopClickBuyItem(const std::string& item);
    static void LogShopBuySuccess(const std::string& item);
    static void LogShopBuyFail(const std::string& item);

    static void LogRewardClickToShow(AdsType adsType, AdsSource adsSource);
    static void LogRewardShow(AdsType adsType, AdsSource adsSource);
    // `error`: the ad network's error code, none when there is no error object.
    static void LogRewardShowFail(AdsType adsType, AdsSource adsSource, std::optional<int> error);
    static void LogRewardClick(AdsType adsType, AdsSource adsSource);
    static void LogRewardComplete(AdsType adsType, AdsSource adsSource);
    static void LogRewardSkip(AdsType adsType, AdsSource adsSource);

    static void LogRateMeClick();
    static void LogDialogSoftUpdateShow(const std::string& current_version, const std::string& new_version);
    static void LogDialogSoftUpdateClick(const std::string& current_version, const std::string& new_version);
    static void LogDialogSoftUpdateCancel(const std::string& current_version, const std::string& new_version);
    static void LogDialogForceUpdateShow(const std::string& current_version, const std::string& new_version);
    static void LogDialogForceUpdateClick(const std::string& current_version, const std::string& new_version);

protected:
    // A missing text stays missing and is left out of the event.
    static EventParam TextOrMissing(const std::optional<std::string>& text);
    // Appends "days" and sends; "days" reads the first-start date only when the event will go out.
    static void LogEventWithDays(const std::string& nameEvent, std::vector<EventParam> eventParams);
};

}  // namespace bumpfall::CorvaneEventTracker
