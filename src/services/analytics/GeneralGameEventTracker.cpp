/*
 * Formats the common analytics events and sends them through FirebaseManager. Most methods collect
 * their parameters as a flat list, name then value, and call LogEventWithDays, which checks that
 * Firebase is ready and appends the day count before calling LogEvent. The update-dialog events
 * call LogEvent directly. LogFirstOpenTime stands apart: it sets a user property on the cloud
 * analytics, guarded by a stored flag, instead of sending an event.
 */
#include "analytics/GeneralGameEventTracker.h"

#include "online/FirebaseManager.h"
#include "platform/cloud/CloudAnalytics.h"
#include "progression/DateTimePlayGame.h"
#include "util/PlayerPrefX.h"
#include "util/ToolUtils.h"

namespace bumpfall::CorvaneEventTracker {

namespace {

// Shared by the local and remote click events, which differ only in the "type" value.
std::vector<EventParam> Notification(const char* type, const std::string& title, const std::string& body) {
    return {std::string("type"), std::string(type), std::string("title"), title, std::string("body"), body};
}

// The update dialog's events carry the two versions and no "days".
std::vector<EventParam> Versions(const std::string& current_version, const std::string& new_version) {
    return {std::string("current_version"), current_version, std::string("new_version"), new_version};
}

// The common parameters of the rewarded events, both sent as member names rather than numbers.
std::vector<EventParam> TypeAndSource(AdsType adsType, AdsSource adsSource) {
    return {std::string("type"), ToString(adsType), std::string("source"), ToString(adsSource)};
}

}  // namespace

// Does no readiness check of its own; LogEventWithDays makes one before it gets here.
void GeneralGameEventTracker::LogEvent(const std::string& nameEvent,
                                       const std::vector<EventParam>& eventParams) {
    FirebaseManager::LogEvent(nameEvent, eventParams);
}

// An empty variant stands for the missing text, so the list keeps its name and value pairs in
// step.
EventParam GeneralGameEventTracker::TextOrMissing(const std::optional<std::string>& text) {
    return text ? EventParam(*text) : EventParam(std::monostate{});
}

void GeneralGameEventTracker::LogEventWithDays(const std::string& nameEvent,
                                               std::vector<EventParam> eventParams) {
    // An event raised before Firebase is ready is dropped here, not kept for later.
    if (!FirebaseManager::GetInstance().IsInitSuccessful()) {
        return;
    }
    // The name and its value are two separate entries, so the list must arrive with complete
    // pairs. An item event {"item", "gems"} on day 3 leaves as {"item", "gems", "days", 3}.
    eventParams.emplace_back(std::string("days"));
    eventParams.emplace_back(DateTimePlayGame::GetDaysPassed());
    LogEvent(nameEvent, eventParams);
}

void GeneralGameEventTracker::LogFirstOpenTime() {
    // The stored flag means "not yet recorded". It defaults to true, so a missing key counts as a
    // first open.
    if (!PlayerPrefX::GetBool(kFirstOpenTimeKey, true)) {
        return;
    }
    CloudAnalytics::GetInstance().SetUserProperty(
        "user_first_open_time", std::to_string(ToolUtils::GetCurrentUnixTimestampSeconds()));
    // Lowered only after the property has been set; from then on each call returns early and the
    // first timestamp is not overwritten.
    PlayerPrefX::SetBool(kFirstOpenTimeKey, false);
}

// Both parameters are optional; a missing one still takes its place in the list, with an empty
// value after its name.
void GeneralGameEventTracker::LogGamePlay(const std::optional<std::string>& level,
                                          const std::optional<std::string>& category) {
    LogEventWithDays("game_play", {std::string("level"), TextOrMissing(level), std::string("category"),
                                   TextOrMissing(category)});
}

void GeneralGameEventTracker::LogNotificationLocalClick(const std::string& title, const std::string& body) {
    LogEventWithDays("notification_click", Notification("local", title, body));
}

void GeneralGameEventTracker::LogNotificationRemoteClick(const std::string& title, const std::string& body) {
    LogEventWithDays("notification_click", Notification("remote", title, body));
}

void GeneralGameEventTracker::LogShopClickBuyItem(const std::string& item) {
    LogEventWithDays("shop_click_buy_item", {std::string("item"), item});
}

void GeneralGameEventTracker::LogShopBuySuccess(const std::string& item) {
    LogEventWithDays("shop_buy_success", {std::string("item"), item});
}

void GeneralGameEventTracker::LogShopBuyFail(const std::string& item) {
    LogEventWithDays("shop_buy_fail", {std::string("item"), item});
}

// Counts the wish to watch: AdsManager sends it before it is known whether an ad can be shown, so
// it can be followed by a show, a failure or neither.
void GeneralGameEventTracker::LogRewardClickToShow(AdsType adsType, AdsSource adsSource) {
    LogEventWithDays("rewarded_click_to_show", TypeAndSource(adsType, adsSource));
}

// Sent when the network reports the ad as opened, not when the show is requested.
void GeneralGameEventTracker::LogRewardShow(AdsType adsType, AdsSource adsSource) {
    LogEventWithDays("rewarded_show", TypeAndSource(adsType, adsSource));
}

// Covers both a show that was never tried, with no error, and one the network reported as failed,
// with its code. "reason" comes only from the connection state at the time of logging: code 7
// while online gives reason "no_fills" and error "7".
void GeneralGameEventTracker::LogRewardShowFail(AdsType adsType, AdsSource adsSource,
                                                std::optional<int> error) {
    std::vector<EventParam> eventParams = TypeAndSource(adsType, adsSource);
    eventParams.emplace_back(std::string("reason"));
    eventParams.emplace_back(std::string(ToolUtils::IsInternetAvailable() ? "no_fills" : "no_internet"));
    eventParams.emplace_back(std::string("error"));
    if (error) {
        // The code travels as text, not as a number.
        eventParams.emplace_back(std::to_string(*error));
    } else {
        eventParams.emplace_back(std::monostate{});
    }
    LogEventWithDays("rewarded_show_fail", std::move(eventParams));
}

// Sent for each click the network reports; a click has no effect on the request's outcome.
void GeneralGameEventTracker::LogRewardClick(AdsType adsType, AdsSource adsSource) {
    LogEventWithDays("rewarded_click", TypeAndSource(adsType, adsSource));
}

// The RewardedAdManager sends this and the skip event only after closing the request, so one
// request logs at most one of the two.
void GeneralGameEventTracker::LogRewardComplete(AdsType adsType, AdsSource adsSource) {
    LogEventWithDays("rewarded_complete", TypeAndSource(adsType, adsSource));
}

void GeneralGameEventTracker::LogRewardSkip(AdsType adsType, AdsSource adsSource) {
    LogEventWithDays("rewarded_skip", TypeAndSource(adsType, adsSource));
}

// Has no parameters of its own, so "days" is the only one sent.
void GeneralGameEventTracker::LogRateMeClick() {
    LogEventWithDays("rate_me_click", {});
}

// The update-dialog events use LogEvent, so they are passed on without the readiness check made in
// LogEventWithDays.
void GeneralGameEventTracker::LogDialogSoftUpdateShow(const std::string& current_version,
                                                      const std::string& new_version) {
    LogEvent("dialog_soft_update_show", Versions(current_version, new_version));
}

void GeneralGameEventTracker::LogDialogSoftUpdateClick(const std::string& current_version,
                                                       const std::string& new_version) {
    LogEvent("dialog_soft_update_click", Versions(current_version, new_version));
}

// Only the soft update has a cancel event; the forced one reports just its showing and the click.
void GeneralGameEventTracker::LogDialogSoftUpdateCancel(const std::string& current_version,
                                                        const std::string& new_version) {
    LogEvent("dialog_soft_update_cancel", Versions(current_version, new_version));
}

void GeneralGameEventTracker::LogDialogForceUpdateShow(const std::string& current_version,
                                                       const std::string& new_version) {
    LogEvent("dialog_force_update_show", Versions(current_version, new_version));
}

void GeneralGameEventTracker::LogDialogForceUpdateClick(const std::string& current_version,
                                                        const std::string& new_version) {
    LogEvent("dialog_force_update_click", Versions(current_version, new_version));
}

}  // namespace bumpfall::CorvaneEventTracker
