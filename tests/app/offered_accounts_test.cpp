/*
 * Feeds hand-built JSON replies to OfferedAccounts::read and checks which accounts come out. A
 * valid social entry is the base, and each bad case changes or drops one key of it, so a rejection
 * points at that key. Two kinds of failure are kept apart: a bad entry is left out of a list that
 * still reads, while a bad reply gives no list at all.
 */
#include "app/offered_accounts.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace varnolo::app {
namespace {

using nlohmann::json;
using platform::LocalAccount;

json ada() {
  return {{"kind", "social"},
          {"name", "Ada"},
          {"id", "100000000000001"},
          {"email", "ada@accounts.invalid"},
          {"picture", "http://10.0.0.5:7002/accounts/ada.png"},
          {"token", "0123abcd"}};
}

// The entry is taken by value, so each case edits its own copy. A key already there is
// overwritten.
json with(json entry, const char* key, json value) {
  entry[key] = std::move(value);
  return entry;
}

json without(json entry, const char* key) {
  entry.erase(key);
  return entry;
}

TEST(OfferedAccounts, ReadsEachAccountAndLabelsItAsThePickerShowsIt) {
  // Neither email nor picture is given here: both are optional and read as empty strings, while
  // the account is kept.
  const json chiara = {{"kind", "games"}, {"name", "Chiara"}, {"id", "g-2"}, {"token", "ffee"}};
  const auto accounts = OfferedAccounts::read(json{{"accounts", {ada(), chiara}}}.dump());
  ASSERT_TRUE(accounts);
  ASSERT_EQ(accounts->size(), 2U);
  const LocalAccount& a = (*accounts)[0];
  EXPECT_EQ(a.provider, LocalAccount::Provider::SocialNetwork);
  EXPECT_EQ(a.label, "Local account: Ada (social network)");
  EXPECT_EQ(a.sid, "100000000000001");
  EXPECT_EQ(a.firstName, "Ada");
  EXPECT_EQ(a.email, "ada@accounts.invalid");
  EXPECT_EQ(a.pictureUrl, "http://10.0.0.5:7002/accounts/ada.png");
  EXPECT_EQ(a.token, "0123abcd");
  EXPECT_EQ((*accounts)[1].provider, LocalAccount::Provider::GameServices);
  EXPECT_EQ((*accounts)[1].label, "Local account: Chiara (game services)");
  EXPECT_TRUE((*accounts)[1].email.empty());
  EXPECT_TRUE((*accounts)[1].pictureUrl.empty());
}

TEST(OfferedAccounts, LeavesOutWhatIsMissingMistypedOrTooLong) {
  // One character over each limit, the shortest text that must be refused.
  const std::string longName(OfferedAccounts::kLongestName + 1, 'a');
  const std::string longToken(OfferedAccounts::kLongestText + 1, 'f');
  struct Case {
    const char* what;
    json entry;
    std::size_t kept;
  };
  const Case cases[] = {
      {"an unknown kind", with(ada(), "kind", "mail"), 0},
      {"no kind", without(ada(), "kind"), 0},
      {"no token", without(ada(), "token"), 0},
      {"an empty token", with(ada(), "token", ""), 0},
      {"a token that is a number", with(ada(), "token", 5), 0},
      {"a token too long", with(ada(), "token", longToken), 0},
      {"no id", without(ada(), "id"), 0},
      {"a name too long", with(ada(), "name", longName), 0},
      {"a name with a line break", with(ada(), "name", "Ada\nSign in here"), 0},
      {"an entry that is no object", json("Ada"), 0},
      {"a whole entry", ada(), 1},
  };
  for (const Case& c : cases) {
    // The bare 7 rides along as a second entry that is no object. It must be dropped without
    // spoiling its neighbour, so the whole entry still counts 1 and the others 0.
    const auto accounts = OfferedAccounts::read(json{{"accounts", {c.entry, 7}}}.dump());
    ASSERT_TRUE(accounts) << c.what;
    EXPECT_EQ(accounts->size(), c.kept) << c.what;
  }

  // A picture the game could not fetch is no picture; the account stays.
  for (const json& picture : {json("file:///etc/passwd"), json("http://"), json(7)}) {
    const auto accounts = OfferedAccounts::read(json{{"accounts", {with(ada(), "picture", picture)}}}.dump());
    ASSERT_TRUE(accounts && accounts->size() == 1U) << picture;
    EXPECT_TRUE(accounts->front().pictureUrl.empty()) << picture;
  }

  // As many of each kind as the picker's card holds, the first ones.
  json many = json::array();
  // The entries are identical, so this also shows that repeats are not merged.
  for (std::size_t i = 0; i < OfferedAccounts::kMostOfEachKind + 5; ++i) many.push_back(ada());
  many.push_back(with(ada(), "kind", "games"));
  const auto first = OfferedAccounts::read(json{{"accounts", many}}.dump());
  ASSERT_TRUE(first);
  // The games entry comes after the surplus social ones and still gets in: the limit counts each
  // kind by itself, and reaching it for one does not stop the reading.
  ASSERT_EQ(first->size(), OfferedAccounts::kMostOfEachKind + 1);
  EXPECT_EQ(first->back().provider, LocalAccount::Provider::GameServices);

  // Not JSON, an array at the top, accounts that are no array, and no accounts key. In the last
  // reply the padding alone is kLongestReply characters, so the keys and braces around it take the
  // whole over the limit.
  for (const std::string& reply :
       {std::string("not json"), std::string("[]"), json{{"accounts", "Ada"}}.dump(), std::string("{}"),
        json{{"accounts", json::array()}, {"pad", std::string(OfferedAccounts::kLongestReply, ' ')}}
            .dump()}) {
    // Cut to 40 characters so that a failure does not print the padded reply in full.
    EXPECT_FALSE(OfferedAccounts::read(reply)) << reply.substr(0, 40);
  }
}

}  // namespace
}  // namespace varnolo::app
