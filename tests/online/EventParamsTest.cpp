/*
 * Checks how a flat list of alternating names and values becomes typed analytics parameters plus
 * one log line, and that the manager's static sender hook is not called while the services are not
 * ready. A name whose value is empty or absent leaves no trace in either output.
 */
#include <gtest/gtest.h>

#include "online/EventParams.h"
#include "online/FirebaseManager.h"

namespace bumpfall {
namespace {

TEST(EventParamsTest, ConvertsToTheServiceTypesAndSkipsMissingValues) {
    const AnalyticsEvent event = ConvertEventParams(
        {std::string("type"), std::string("Gold"), std::string("days"), std::int32_t{3}, std::string("error"),
         std::monostate{}, std::string("ok"), true, std::string("value"), 0.5f, std::string("odd")});
    const std::vector<AnalyticsParameter> expected{{"type", std::string("Gold")},
                                                   {"days", std::int64_t{3}},
                                                   {"ok", std::string("True")},
                                                   {"value", 0.5}};
    EXPECT_EQ(event.parameters, expected);
    // A kept pair adds name, colon, value and separator, the last one included, after a single
    // leading space; with no pairs only that space remains.
    EXPECT_EQ(event.logText, " type:Gold  ||  days:3  ||  ok:True  ||  value:0.5  ||  ");
}

TEST(EventParamsTest, ANameWithoutAValueGivesNoParametersAndASingleSpace) {
    const AnalyticsEvent event = ConvertEventParams({std::string("days")});
    EXPECT_TRUE(event.parameters.empty());
    EXPECT_EQ(event.logText, " ");
}

TEST(FirebaseManagerTest, EventsAreDroppedWhileTheServicesAreNotReady) {
    if (FirebaseManager::GetInstance().IsInitSuccessful()) {
        GTEST_SKIP() << "an earlier test of this process opened the gate";
    }
    int sent = 0;
    FirebaseManager::eventSender = [&](const std::string&, const std::vector<AnalyticsParameter>&) {
        ++sent;
    };
    FirebaseManager::LogEvent("rewarded_show", {std::string("type"), std::string("Gold")});
    // The sender captures a local by reference, so it is cleared before the local goes away.
    FirebaseManager::eventSender = nullptr;
    EXPECT_EQ(sent, 0);
}

}  // namespace
}  // namespace bumpfall
