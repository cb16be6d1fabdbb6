/*
 * Checks how PlayerLookup turns a reply into one value per asked id, and what it gives where the
 * reply holds nothing usable. Each look-up gets a scope and a callback, and its request waits in
 * the fake client until the test answers that route. The callback runs inside that answer, so
 * results are compared straight afterwards without advancing the clock.
 */
#include <gtest/gtest.h>

#include "game/network/player_lookup.hpp"
#include "game/network/routes.hpp"
#include "game/round/screen_fixture.hpp"

namespace varnolo::game::testing {
namespace {

using Ids = PlayerLookup::Ids;

class PlayerLookupTest : public ::testing::Test {
 protected:
  PlayerLookupTest() : scope_(f.engine().makeScope()), lookup_(f.net.facade) {}

  // Declared first because the scope and the look-up are built from it; it is also destroyed after
  // them.
  ScreenFixture f;
  std::unique_ptr<engine::Scope> scope_;
  PlayerLookup lookup_;
};

// Every look-up answers one value per asked id, in the asked order, whatever order or gaps the reply has.
TEST_F(PlayerLookupTest, ValuesFollowTheAskedIdsByUidWithDefaults) {
  const Ids ids{"a", "b", "c", "7"};
  // Out of order, an entry for nobody asked, one without uid, a mistyped value, a numeric uid.
  const json names = json::array({{{"uid", "c"}, {"username", "Cleo"}},
                                  {{"uid", "zz"}, {"username", "Nobody"}},
                                  {{"username", "No uid"}},
                                  {{"uid", "b"}, {"username", 5}},
                                  {{"uid", 7}, {"username", "Seven"}},
                                  {{"uid", "a"}, {"username", "Ada"}}});
  std::vector<std::string> gotNames;
  lookup_.usernames(*scope_, ids, [&](std::vector<std::string> v) { gotNames = std::move(v); });
  // The ids go out in the asked order, which is what the values are matched against later.
  EXPECT_EQ(f.client().sentOn(routes::kGetUsernames).back()["userArray"], json(ids));
  f.client().answer(routes::kGetUsernames, names);
  // "b" falls back to its own id because its username is the number 5, while uid 7 sent as a
  // number still matches the asked "7". The entries for "zz" and without uid leave no trace.
  EXPECT_EQ(gotNames, (std::vector<std::string>{"Ada", "b", "Cleo", "Seven"}));

  std::vector<std::string> frames;
  lookup_.frames(*scope_, ids, [&](std::vector<std::string> v) { frames = std::move(v); });
  f.client().answer(routes::kGetUserFrames, json::array({{{"uid", "b"}, {"current_frame", 8}},
                                                         {{"uid", "a"}, {"current_frame", 12}}}));
  // Only 8 yields a numbered name here: 12 for "a" gives the default, just as the missing "c" and
  // "7" do.
  EXPECT_EQ(frames, (std::vector<std::string>{"playerframedefault", "playerframe8", "playerframedefault",
                                              "playerframedefault"}));

  std::vector<std::int64_t> avatars;
  lookup_.avatars(*scope_, ids, [&](std::vector<std::int64_t> v) { avatars = std::move(v); });
  f.client().answer(routes::kGetUserAvatar, json::array({{{"uid", "c"}, {"current_avatar", 2}},
                                                         {{"uid", "a"}, {"current_avatar", "2"}}}));
  // The default is 1. "a" gets it although the reply has the text "2", since text is not converted
  // to a number; "c" has a real 2.
  EXPECT_EQ(avatars, (std::vector<std::int64_t>{1, 1, 2, 1}));

  std::vector<bool> crowns;
  lookup_.crowns(*scope_, ids, [&](std::vector<bool> v) { crowns = std::move(v); });
  EXPECT_EQ(f.client().sentOn(routes::kGetProgressBundle).back()["uids"], json(ids));
  EXPECT_EQ(f.client().sentOn(routes::kGetProgressBundle).back()["rid"], "m");
  f.client().answer(routes::kGetProgressBundle, json::array({{{"uid", "a"}, {"prog", 100.0}},
                                                             {{"uid", "b"}, {"prog", 99}},
                                                             {{"uid", "7"}, {"prog", 100}}}));
  // A progress of 100 earns the crown, whether sent as 100.0 or 100; 99 does not, and neither does
  // the missing "c".
  EXPECT_EQ(crowns, (std::vector<bool>{true, false, false, true}));

  std::vector<std::optional<std::string>> pictures;
  lookup_.pictures(*scope_, ids, [&](std::vector<std::optional<std::string>> v) { pictures = std::move(v); });
  f.client().answer(routes::kGetUserProfilePic,
                    json::array({{{"uid", "a"}, {"pic", "defualt"}},
                                 {{"uid", "b"}, {"pic", "pic By String"}},
                                 {{"uid", "c"}, {"pic", "https://pics.test/c.png"}}}));
  // The texts sent for "a" and "b" count as no picture and must keep this exact spelling; "7" has
  // no entry at all. Only the address of "c" comes through.
  EXPECT_EQ(pictures, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt,
                                                               "https://pics.test/c.png", std::nullopt}));
}

// The raw frame numbers and progress: matched by uid like the others, none where the reply has nothing.
TEST_F(PlayerLookupTest, FrameNumbersAndProgressAreNoneWhereTheReplyHasNothing) {
  const Ids ids{"a", "b", "c"};
  std::vector<std::optional<std::int64_t>> frames;
  lookup_.frameNumbers(*scope_, ids,
                       [&](std::vector<std::optional<std::int64_t>> v) { frames = std::move(v); });
  f.client().answer(routes::kGetUserFrames, json::array({{{"uid", "c"}, {"current_frame", 3}},
                                                         {{"uid", "a"}, {"current_frame", "3"}}}));
  // Same route as frames(), but without a default name: the text "3" for "a" and the missing "b"
  // are both none, so a caller can tell them from a real number.
  EXPECT_EQ(frames, (std::vector<std::optional<std::int64_t>>{std::nullopt, std::nullopt, 3}));

  std::vector<std::optional<double>> progress;
  lookup_.progress(*scope_, ids, [&](std::vector<std::optional<double>> v) { progress = std::move(v); });
  EXPECT_EQ(f.client().sentOn(routes::kGetProgressBundle).back()["rid"], "m");
  f.client().answer(routes::kGetProgressBundle,
                    json::array({{{"uid", "b"}, {"prog", 120}}, {{"uid", "a"}, {"prog", 99.5}}}));
  // Values pass through unrounded and uncapped: 99.5 stays, the integer 120 becomes 120.0, and "c"
  // is none.
  EXPECT_EQ(progress, (std::vector<std::optional<double>>{99.5, 120.0, std::nullopt}));
}

TEST_F(PlayerLookupTest, AReplyThatIsNoListGivesDefaultsAndOneAfterTheScopeEndsNothing) {
  std::vector<std::string> names;
  lookup_.usernames(*scope_, {"a", "b"}, [&](std::vector<std::string> v) { names = std::move(v); });
  // An object where a list is expected: the callback still runs, with each id as its own name.
  f.client().answer(routes::kGetUsernames, json{{"code", 500}});
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));

  bool answered = false;
  lookup_.avatars(*scope_, {"a"}, [&](const std::vector<std::int64_t>&) { answered = true; });
  // Ends the scope while the request is pending. The fake client still holds the reply callback,
  // so the answer below is delivered, yet the caller's callback must stay silent; otherwise it
  // could touch things that ended with the scope.
  scope_->reset();
  f.client().answer(routes::kGetUserAvatar, json::array());
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace varnolo::game::testing
