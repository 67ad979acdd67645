#include "http/HandlerSlots.h"

#include <gtest/gtest.h>

#include <string>

namespace bumpfall::server {
namespace {

using Admission = HandlerSlots::Admission;

TEST(HandlerSlotsTest, RequestsBeyondTheSlotsWaitInTurnAndPastTheQueueAreRefused) {
    HandlerSlots slots(2, 2);
    std::string started;
    const auto starts = [&started](char name) { return [&started, name] { started += name; }; };

    EXPECT_EQ(slots.Enter(starts('a')), Admission::RunNow);
    EXPECT_EQ(slots.Enter(starts('b')), Admission::RunNow);
    EXPECT_EQ(slots.Enter(starts('c')), Admission::Waiting);
    EXPECT_EQ(slots.Enter(starts('d')), Admission::Waiting);
    EXPECT_EQ(slots.Enter(starts('e')), Admission::Full);
    EXPECT_EQ(started, "");

    // Each handler that ends passes its slot to the oldest waiting request.
    slots.Leave()();
    EXPECT_EQ(started, "c");
    EXPECT_EQ(slots.Enter(starts('f')), Admission::Waiting);
    EXPECT_EQ(slots.Enter(starts('g')), Admission::Full);
    slots.Leave()();
    slots.Leave()();
    EXPECT_EQ(started, "cdf");

    // With nobody waiting a slot is free again, and taken at once.
    EXPECT_FALSE(slots.Leave());
    EXPECT_EQ(slots.Enter(starts('h')), Admission::RunNow);
    EXPECT_EQ(slots.Enter(starts('i')), Admission::Waiting);
    EXPECT_EQ(started, "cdf");
}

TEST(HandlerSlotsTest, AnswersOwedByHandlersThatEndedCountAgainstTheQueue) {
    HandlerSlots slots(1, 2);
    const auto none = [] {};
    ASSERT_EQ(slots.Enter(none), Admission::RunNow);
    slots.Owe();
    EXPECT_FALSE(slots.Leave());
    ASSERT_EQ(slots.Enter(none), Admission::RunNow);
    slots.Owe();
    EXPECT_FALSE(slots.Leave());
    // The slot is free, but two answers are owed.
    EXPECT_EQ(slots.Enter(none), Admission::Full);
    slots.Answered();
    EXPECT_EQ(slots.Enter(none), Admission::RunNow);
}

}  // namespace
}  // namespace bumpfall::server
