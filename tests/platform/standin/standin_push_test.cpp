#include "platform/standin/standin_push.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace varnolo::platform {
namespace {

// The first registration gets no answer, not even after the switch is turned on: the poll after
// the second one brings exactly one. A further poll does not repeat it.
TEST(StandinPushTest, AnswersRegistrationOnTheNextTurnOnlyWhenTold) {
  Random random(7);
  StandinPush push(random);
  std::vector<Notification> received;
  push.registerForPush([&](const Notification& n) { received.push_back(n); });
  push.poll();
  EXPECT_TRUE(received.empty()) << "silent unless told to answer";

  push.setAnswersRegistration(true);
  push.registerForPush([&](const Notification& n) { received.push_back(n); });
  EXPECT_TRUE(received.empty()) << "not inside the call";
  push.poll();
  ASSERT_EQ(received.size(), 1U);
  EXPECT_EQ(received[0].type, Notification::Type::RemoteRegistration);
  ASSERT_TRUE(received[0].token);
  // Only the form of the token is fixed, 64 lowercase hexadecimal digits; its value is left to the
  // random source.
  EXPECT_EQ(received[0].token->size(), 64U);
  EXPECT_EQ(received[0].token->find_first_not_of("0123456789abcdef"), std::string::npos);
  push.poll();
  EXPECT_EQ(received.size(), 1U);
}

TEST(StandinPushTest, KeepsBadgeCancellationAndInjectedNotifications) {
  Random random(7);
  StandinPush push(random);
  EXPECT_FALSE(push.launchNotification());
  Notification launch;
  launch.custom = std::map<std::string, std::string>{{"name", "invite"}};
  push.setLaunchNotification(launch);
  ASSERT_TRUE(push.launchNotification());
  EXPECT_EQ(push.launchNotification()->custom->at("name"), "invite");

  // Cancelling scheduled notifications leaves the badge at 4.
  push.setBadge(4);
  push.cancelScheduledNotifications();
  EXPECT_EQ(push.badge(), 4);
  EXPECT_TRUE(push.cancelled());

  std::vector<Notification> received;
  // Injected before anyone listens, the notification must survive a poll and arrive once after
  // registration. Registration answers are off here, so it is the only one received.
  push.inject(launch);
  push.poll();  // no listener yet: it waits
  push.registerForPush([&](const Notification& n) { received.push_back(n); });
  push.poll();
  ASSERT_EQ(received.size(), 1U);
  EXPECT_EQ(received[0].custom->at("name"), "invite");
}

}  // namespace
}  // namespace varnolo::platform
