/*
 * Drives the server's rules in memory, with hand-made client packages in place of sockets, through
 * account checks, sign-up, login, name validation and the picture and avatar routes. A request
 * goes in through receive() on a session, and its reply is picked out of the frames that take()
 * hands back. A session must be opened, shake hands and enter before the account routes serve it.
 * The players are saved into in-memory files that outlive the rules, so a restart can show what
 * was really stored. The later tests use the local accounts without the rules: their portraits,
 * the lifetime of their tokens, and the limits on added accounts.
 */
#include "server/rules/account_routes.hpp"

#include <gtest/gtest.h>

#include <set>

#include "server/client_bytes.hpp"
#include "server/rules/file_store.hpp"
#include "server/rules/portraits.hpp"
#include "server/rules/routes.hpp"
#include "server/rules/rules.hpp"

namespace varnolo::server {
namespace {

using nlohmann::json;
using platform::LocalAccount;

constexpr std::string_view kPlayersFile = "data/players.json";
// The social accounts' picture addresses start with this text. The portrait test cuts off exactly
// its length to get the path it asks the file store for, so the closing slash belongs to it.
constexpr std::string_view kFileStore = "http://127.0.0.1:9/";

// The rules with the local accounts over players in memory; the accounts' tokens come from a source of
// their own, so that the players' secrets count on undisturbed.
struct AccountsFixture : ::testing::Test {
  AccountsFixture() { restart(); }

  // Stands for a server restart: the rules with all their sessions and the player store are built
  // anew, while the files, the clock and the counting secrets carry on. The old rules go first
  // because they were built over the store that the next line replaces.
  void restart() {
    rules.reset();
    players.emplace(files, std::filesystem::path(kPlayersFile));
    rules.emplace(Rules::Options{.handshake = {.heartbeatSeconds = 0},
                                 .connector = {"127.0.0.1", 4321},
                                 .challengeLink = "",
                                 .log = {},
                                 .round = {.bots = 0},
                                 .fileStoreUrl = std::string(kFileStore),
                                 .accounts = LocalAccounts(kFileStore)},
                  clock, random, secrets, *players, drawings);
    // The readable tokens exist only in the list that issue() returns. The new rules start with
    // new accounts, which know no earlier token, so the list is replaced at every restart.
    issued = rules->accounts().issue(tokens);
  }

  // Sends one request and gives the body of the first frame addressed to the same session. Frames
  // for other sessions in the same batch are dropped, and a push queued ahead of the reply would
  // be taken for it.
  json request(SessionId session, std::string_view route, const json& body) {
    // Ids run from 1 to 120 and start over: the counter 0 gives 1, 119 gives 120, and 120 gives 1
    // again. An id is therefore never 0.
    const int id = nextId++ % 120 + 1;
    rules->receive(session, testing::clientJsonRequest(id, route, body));
    for (const auto& frame : rules->take().frames) {
      if (frame.session == session) return testing::responseBody(frame.bytes, id);
    }
    // No frame for this session gives a null value. Calling value() on it throws, so an unanswered
    // request fails the test at the first field read that way.
    return json();
  }

  // A new guest on its own connection; gives its id and secret.
  std::pair<std::string, std::string> enter(SessionId session, const json& body = json::object()) {
    // The order matters: open, handshake, acknowledgement, then the entry request. The frames up
    // to there are taken and thrown away, so that request() does not read the handshake's answer
    // as its own. A body with a uid and secid asks to come back as that player instead of as a new
    // guest.
    rules->open(session);
    rules->receive(session, testing::clientHandshake());
    rules->receive(session, testing::clientPackage(PackageType::HandshakeAck));
    (void)rules->take();
    const json reply = request(session, routes::kEntry, body);
    return {reply.value("uid", ""), reply.value("secid", "")};
  }

  // The positions follow the order of the accounts' own list: two social accounts, then one of the
  // game services. A restart assigns the list anew, so a reference taken before it should not be
  // used afterwards.
  [[nodiscard]] const LocalAccount& ada() const { return issued[0]; }
  [[nodiscard]] const LocalAccount& bruno() const { return issued[1]; }
  [[nodiscard]] const LocalAccount& chiara() const { return issued[2]; }

  // What the game sends for a social sign-in, and for the game services on Android and on iOS.
  static json socialRecord(const LocalAccount& account, const std::string& token) {
    // The sid names the account and fbToken proves it, so tests can pair one account's id with
    // another's token.
    return {{"sid", account.sid},        {"email", account.email}, {"username", account.firstName},
            {"pic", account.pictureUrl}, {"fbToken", token},       {"loginType", "f"},
            {"notification_token", "t"}};
  }
  // On Android the code field holds the token itself; in the iOS form below, code is just true and
  // the token travels in gToken.
  static json androidRecord(const std::string& code) { return {{"code", code}, {"notification_token", "t"}}; }
  static json iosRecord(const std::string& token) {
    return {{"code", true}, {"gToken", token}, {"notification_token", "t"}};
  }
  // Makes a sign-up out of any of the records above. The chosen name replaces the first name a
  // social record carries, and the "p" field marks the request as a sign-up: without it, and
  // without "replace", the server answers kBadRequest.
  static json signUp(json record, std::string_view name) {
    record["username"] = name;
    record["p"] = "1";
    record["inGame"] = true;
    record["platform"] = "android";
    return record;
  }
  // Makes a login, marked by the "replace" field: false keeps the account's stored progress, true
  // overwrites it with the guest's.
  static json login(json record, bool replace) {
    record["replace"] = replace;
    record["inGame"] = true;
    record["platform"] = "android";
    return record;
  }

  // Writes straight into the store, so no games need to be played. The player is copied, changed
  // and put back whole; the uid must exist, because the result of find() is dereferenced
  // unchecked.
  void setProgress(const std::string& uid, std::int64_t games, std::int64_t hearts) {
    Player player = *players->find(uid);
    player.gamesPlayed = games;
    player.hearts = hearts;
    players->put(player);
  }

  // The rules and the player store are built over the members before them. Members are destroyed
  // in reverse order, so the rules go first, then the store, then the files and sources they use;
  // keep this order.
  platform::ManualClock clock;
  platform::Random random{11};
  testing::CountingSecrets secrets;
  testing::CountingSecrets tokens;
  testing::MemoryFiles files;
  DrawingLibrary drawings;
  std::optional<PlayerStore> players;
  std::optional<Rules> rules;
  std::vector<LocalAccount> issued;  // as one game got them
  int nextId = 0;
};

// Nobody signs up in this test, so even an accepted check must answer that no player exists yet.
TEST_F(AccountsFixture, TheCheckAcceptsOnlyTheTokenIssuedToTheNamedAccount) {
  enter(1);
  struct Case {
    const char* what;
    json record;
    bool accepted;
  };
  // A social check needs a matching pair of sid and token. The code and gToken forms carry no id,
  // so the token alone must find an account, and it must be one of the game services.
  const std::vector<Case> cases = {
      {"the social account's own token", socialRecord(ada(), ada().token), true},
      {"another account's token", socialRecord(ada(), bruno().token), false},
      {"a made-up token", socialRecord(ada(), "guess"), false},
      {"an id alone", {{"sid", ada().sid}, {"loginType", "f"}}, false},
      {"a token without an id", {{"fbToken", ada().token}}, false},
      {"a server authentication code", androidRecord(chiara().token), true},
      {"a social token as a code", androidRecord(ada().token), false},
      {"the account sign-in's token", iosRecord(chiara().token), true},
      {"the iOS form without its token", {{"code", true}}, false},
      {"an empty code", androidRecord(""), false},
  };
  for (const Case& c : cases) {
    const json reply = request(1, routes::kIsConnectedUser, c.record);
    // The fallback is true, so a reply without the field counts as a refusal and cannot pass for
    // an accepted case.
    EXPECT_EQ(reply.value("isError", true), !c.accepted) << c.what << ": " << reply.dump();
    EXPECT_EQ(reply.contains("code"), !c.accepted) << c.what;
    if (c.accepted) {
      EXPECT_EQ(reply.value("isExists", true), false) << c.what;
    }
  }
  const json social = request(1, routes::kIsConnectedUser, socialRecord(ada(), ada().token));
  EXPECT_EQ(social["email"], ada().email);
  EXPECT_EQ(social["id"], ada().sid);
  EXPECT_EQ(social["pic"], ada().pictureUrl);
  // Progress is reported under "data" once a player exists for the account, which is not so here.
  EXPECT_FALSE(social.contains("data"));

  // This session completes the handshake but never sends the entry request, so it has no player.
  // The record it sends is a valid one, which leaves the missing entry as the reason for the
  // refusal.
  rules->open(2);  // not entered
  rules->receive(2, testing::clientHandshake());
  rules->receive(2, testing::clientPackage(PackageType::HandshakeAck));
  (void)rules->take();
  const json early = request(2, routes::kIsConnectedUser, socialRecord(ada(), ada().token));
  EXPECT_EQ(early.value("code", 0), AccountRoutes::kNotEntered);
  EXPECT_TRUE(early.value("isError", false));
}

TEST_F(AccountsFixture, NamesFollowTheGamesRulesAndAreUniqueWithoutRegardToCase) {
  const auto [guest, secret] = enter(1);
  struct Case {
    std::string name;
    std::optional<std::string> message;  // nothing: valid
  };
  // Each bad name breaks one rule alone, so the expected message does not depend on which check
  // runs first: "ada!" has the shortest allowed length of 4, and "abc" has only allowed
  // characters. The names of 17 and 16 letters sit on either side of the upper limit.
  const std::vector<Case> cases = {
      {"abc", "Username should be of length 4 to 16 characters"},
      {"abcdefghijklmnopq", "Username should be of length 4 to 16 characters"},
      {"abcdefghijklmnop", std::nullopt},
      {"ab cd", "Only a-z, 0-9 and special characters  - _ are allowed"},
      {"ada!", "Only a-z, 0-9 and special characters  - _ are allowed"},
      {"h\xC3\xA9llo", "Only a-z, 0-9 and special characters  - _ are allowed"},
      {"Good_Name-1", std::nullopt},
  };
  for (const Case& c : cases) {
    const json reply = request(1, routes::kUsernameValidation, {{"username", c.name}});
    EXPECT_EQ(reply.value("valid", !c.message), !c.message) << c.name;
    if (c.message) {
      EXPECT_EQ(reply.value("errorMsg", ""), *c.message) << c.name;
    }
  }

  ASSERT_TRUE(request(1, routes::kAuth, signUp(socialRecord(ada(), ada().token), "Ada_One")).contains("uid"));
  enter(2);
  // The same name as "Ada_One" with the case of every letter turned round.
  const json taken = request(2, routes::kUsernameValidation, {{"username", "aDA_oNE"}});
  EXPECT_FALSE(taken.value("valid", true));
  EXPECT_EQ(taken.value("errorMsg", ""), "Username already taken");
  // The sign-up checks again, whatever the game did.
  const json refused = request(2, routes::kAuth, signUp(socialRecord(bruno(), bruno().token), "ADA_ONE"));
  // The name is well formed, so the answer is the conflict code and not the one for a bad request.
  EXPECT_EQ(refused.value("code", 0), AccountRoutes::kConflict);
  EXPECT_FALSE(refused.contains("uid"));
}

// Follows one guest through sign-up, a restart and a return. The values 7 and 64 are set on the
// guest and must turn up in the sign-up's reply and, after the restart, in the account check.
TEST_F(AccountsFixture, SignUpTurnsTheConnectionsGuestIntoANamedAccountThatSurvivesARestart) {
  const auto [guest, guestSecret] = enter(1);
  setProgress(guest, 7, 64);

  const json reply = request(1, routes::kAuth, signUp(socialRecord(ada(), ada().token), "AdaPlays"));
  const std::string uid = reply.value("uid", "");
  const std::string secid = reply.value("secid", "");
  ASSERT_FALSE(uid.empty()) << reply.dump();
  // Sign-up does not rename the guest in place: the player gets a new id without the guest prefix,
  // and the guest's record is gone afterwards.
  EXPECT_FALSE(uid.starts_with(Entry::kGuestPrefix));
  EXPECT_FALSE(secid.empty());
  const json& details = reply["details"];
  EXPECT_EQ(details["username"], "AdaPlays");
  EXPECT_EQ(details["loginType"], "f");
  EXPECT_EQ(details["profile"]["pic"], ada().pictureUrl);
  EXPECT_EQ(details["profile"]["games_played"], 7);
  EXPECT_EQ(details["profile"]["hearts"], 64);
  // The frames are sent as JSON text inside a string, so they need a second parse before they can
  // be compared.
  EXPECT_EQ(json::parse(details["profile"]["frames"].get<std::string>()), json::array({1}));
  EXPECT_TRUE(details["friends"]["friends"].is_array());
  EXPECT_TRUE(details["gift_heart"].contains("heart_count"));
  EXPECT_TRUE(details["progress"].contains("currentChallenge"));
  EXPECT_EQ(players->find(guest), nullptr);

  // The connection acts as the account from now on.
  EXPECT_EQ(rules->playerOf(1), uid);
  // The guest's id belonged to this very connection a moment ago. Now it is refused like any other
  // player's, which shows that the session was moved to the new id without reconnecting.
  EXPECT_EQ(request(1, routes::kUpdateCurrentAvatar, {{"uid", guest}, {"id", 2}}).value("code", 0),
            AccountRoutes::kRefused);
  EXPECT_FALSE(request(1, routes::kUpdateCurrentAvatar, {{"uid", uid}, {"id", 2}}).contains("code"));

  // Avatar 2 was set just before this, so finding it afterwards shows that changes made after the
  // sign-up are saved as well.
  restart();
  EXPECT_EQ(enter(3, {{"uid", uid}, {"secid", secid}}).first, uid);
  const Player* stored = players->find(uid);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->socialId, ada().sid);
  EXPECT_EQ(stored->currentAvatar, 2);
  EXPECT_NE(stored->secretDigest, secid);  // only the digest is kept
  EXPECT_EQ(request(3, routes::kEntry, {{"uid", uid}, {"secid", secid}})["details"]["type"], "f");

  // The account now exists for a check from anywhere; the old guest secret opens nothing.
  const auto [other, otherSecret] = enter(4, {{"uid", guest}, {"secid", guestSecret}});
  // Entering with an id that no longer exists is not an error; the connection simply becomes a new
  // guest.
  EXPECT_NE(other, guest);
  const json check = request(4, routes::kIsConnectedUser, socialRecord(ada(), ada().token));
  EXPECT_TRUE(check.value("isExists", false));
  // This connection has proved the social account but is not signed in as its player, and still
  // learns the stored progress.
  EXPECT_EQ(check["data"], json({{"games_played", 7}, {"hearts", 64}}));
}

TEST_F(AccountsFixture, ARefusedSignUpCarriesACodeAndLeavesTheGuestAsItWas) {
  // Session 1 becomes a named player first. That gives the table both an account that is already
  // signed up and a connection whose player already has a name.
  const auto [named, namedSecret] = enter(1);
  ASSERT_TRUE(request(1, routes::kAuth, signUp(androidRecord(chiara().token), "Chiara")).contains("uid"));
  const auto [guest, guestSecret] = enter(2);
  // A copy, not the store's pointer, so that it still holds the old values when compared at the
  // end.
  const Player before = *players->find(guest);
  // Taking "p" out of a complete sign-up leaves a record that is neither a sign-up nor a login.
  json noPlatform = signUp(socialRecord(bruno(), bruno().token), "Bruno");
  noPlatform.erase("p");
  struct Case {
    const char* what;
    SessionId session;
    json record;
    int code;
  };
  // In the second case the name "Chiara2" is free, so the conflict can come only from the account.
  // In the first, Bruno's id is paired with Ada's token.
  const std::vector<Case> cases = {
      {"a forged token", 2, signUp(socialRecord(bruno(), ada().token), "Bruno"), AccountRoutes::kRefused},
      {"an account already signed up", 2, signUp(iosRecord(chiara().token), "Chiara2"),
       AccountRoutes::kConflict},
      {"a name against the rules", 2, signUp(socialRecord(bruno(), bruno().token), "B r"),
       AccountRoutes::kBadRequest},
      {"neither login nor sign-up", 2, noPlatform, AccountRoutes::kBadRequest},
      {"a player who has a name", 1, signUp(socialRecord(bruno(), bruno().token), "Bruno"),
       AccountRoutes::kRefused},
  };
  for (const Case& c : cases) {
    const json reply = request(c.session, routes::kAuth, c.record);
    EXPECT_EQ(reply.value("code", 0), c.code) << c.what << ": " << reply.dump();
    EXPECT_FALSE(reply.contains("uid")) << c.what;
  }
  ASSERT_NE(players->find(guest), nullptr);
  // Compares the whole player, so a refusal that had changed some fields before giving up would
  // show here.
  EXPECT_EQ(*players->find(guest), before);
  EXPECT_EQ(rules->playerOf(2), guest);
}

TEST_F(AccountsFixture, LoginKeepsTheAccountsProgressOrReplacesItWithTheGuests) {
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replace" : "keep");
    players.reset();
    // With the files emptied, the restart finds no players, so Bruno can sign up afresh in the
    // second round.
    files.files.clear();
    restart();
    enter(1);
    const json first = request(1, routes::kAuth, signUp(socialRecord(bruno(), bruno().token), "Bruno"));
    const std::string account = first.value("uid", "");
    // The account gets 3 games and 20 hearts, the guest 9 and 80. Both numbers differ, so each
    // expectation below tells whose progress was kept.
    setProgress(account, 3, 20);
    const auto [guest, guestSecret] = enter(2);
    setProgress(guest, 9, 80);

    // The check runs before the login and shows the account's own numbers in both rounds, whatever
    // the login then does.
    const json check = request(2, routes::kIsConnectedUser, socialRecord(bruno(), bruno().token));
    EXPECT_EQ(check["data"], json({{"games_played", 3}, {"hearts", 20}}));
    const json reply = request(2, routes::kAuth, login(socialRecord(bruno(), bruno().token), replace));
    ASSERT_EQ(reply.value("uid", ""), account) << reply.dump();
    // Each login hands out a new secret for the account.
    EXPECT_NE(reply.value("secid", ""), first.value("secid", ""));
    EXPECT_EQ(reply["details"]["username"], "Bruno");
    EXPECT_EQ(reply["details"]["profile"]["games_played"], replace ? 9 : 3);
    EXPECT_EQ(reply["details"]["profile"]["hearts"], replace ? 80 : 20);
    EXPECT_EQ(players->find(account)->gamesPlayed, replace ? 9 : 3);
    // The guest is removed in both rounds, even when its progress was not taken over.
    EXPECT_EQ(players->find(guest), nullptr);
    EXPECT_EQ(rules->playerOf(2), account);
    // The new secret signs in; the one handed out before no longer does.
    enter(3, {{"uid", account}, {"secid", reply["secid"]}});
    EXPECT_EQ(rules->playerOf(3), account);
    enter(4, {{"uid", account}, {"secid", first["secid"]}});
    EXPECT_NE(rules->playerOf(4), account);
  }
  enter(5);
  // Ada's token is genuine but nobody has signed up with it in this store, so the code says there
  // is no account, not that the proof was refused.
  const json unknown = request(5, routes::kAuth, login(socialRecord(ada(), ada().token), false));
  EXPECT_EQ(unknown.value("code", 0), AccountRoutes::kNoAccount);
  EXPECT_FALSE(unknown.contains("uid"));
}

TEST_F(AccountsFixture, ThePictureLinkAndTheAvatarChangeOnlyTheConnectionsOwnPlayer) {
  const auto [mine, mySecret] = enter(1);
  const auto [theirs, theirSecret] = enter(2);
  struct Case {
    const char* what;
    std::string_view route;
    json body;
    int code;  // 0: accepted
  };
  // In each group the accepted change comes first and the refused ones follow. The stored values
  // checked after the loop therefore also show that no refusal overwrote them.
  const std::vector<Case> cases = {
      {"own link", routes::kUpdateProfileLink, {{"uid", mine}, {"link", "https://pics.example/me.png"}}, 0},
      {"another's link",
       routes::kUpdateProfileLink,
       {{"uid", theirs}, {"link", "https://x/y.png"}},
       AccountRoutes::kRefused},
      {"no web link",
       routes::kUpdateProfileLink,
       {{"uid", mine}, {"link", "file:///etc/passwd"}},
       AccountRoutes::kBadRequest},
      {"no link", routes::kUpdateProfileLink, {{"uid", mine}}, AccountRoutes::kBadRequest},
      {"own avatar", routes::kUpdateCurrentAvatar, {{"uid", mine}, {"id", 2}}, 0},
      {"another's avatar",
       routes::kUpdateCurrentAvatar,
       {{"uid", theirs}, {"id", 2}},
       AccountRoutes::kRefused},
      {"avatar 3", routes::kUpdateCurrentAvatar, {{"uid", mine}, {"id", 3}}, AccountRoutes::kBadRequest},
      {"avatar as text",
       routes::kUpdateCurrentAvatar,
       {{"uid", mine}, {"id", "1"}},
       AccountRoutes::kBadRequest},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(request(1, c.route, c.body).value("code", 0), c.code) << c.what;
  }
  EXPECT_EQ(players->find(mine)->pic, "https://pics.example/me.png");
  EXPECT_EQ(players->find(mine)->currentAvatar, 2);
  // The other player still has the values of a new player, untouched by the requests that named
  // it.
  EXPECT_EQ(players->find(theirs)->pic, Player::kNoPicture);
  EXPECT_EQ(players->find(theirs)->currentAvatar, Player::kLetterAvatar);
  // Other players see the picture.
  const json pics = request(2, routes::kProfilePic, {{"userArray", {mine}}});
  // Searches the reply as text, so the test does not depend on where in it the picture stands.
  EXPECT_EQ(pics.dump().find("https://pics.example/me.png") != std::string::npos, true) << pics.dump();
}

TEST(LocalAccounts, OffersLabelledAccountsAndServesTheirPortraits) {
  const LocalAccounts accounts(kFileStore);
  ASSERT_EQ(accounts.all().size(), 3U);
  for (const LocalAccount& account : accounts.all()) {
    EXPECT_TRUE(account.label.starts_with("Local account: ")) << account.label;
    EXPECT_TRUE(account.token.empty()) << "only digests of tokens are kept";
  }
  testing::MemoryFiles files;
  const PlayerStore players(files, "players.json");
  const FileStore store({}, "", players, {}, LocalAccounts::pictures());
  std::set<std::string> pictures;
  for (const LocalAccount& account : accounts.all()) {
    // Portraits are checked for the social accounts alone; an account of the game services may
    // have no picture address, as the added one in the last test shows.
    if (account.provider != LocalAccount::Provider::SocialNetwork) continue;
    ASSERT_TRUE(account.pictureUrl.starts_with(kFileStore));
    const auto file = store.get(account.pictureUrl.substr(kFileStore.size()));
    ASSERT_TRUE(file) << account.pictureUrl;
    EXPECT_EQ(file->contentType, "image/png");
    // The PNG signature, then the header's width and height.
    ASSERT_GT(file->body.size(), 24U);
    EXPECT_EQ(file->body.substr(1, 3), "PNG");
    // A plain char may be signed, so a byte of 0x80 or more could turn negative and spoil the
    // shifts below.
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(file->body[i]); };
    // A PNG header holds the width in bytes 16 to 19 and the height in bytes 20 to 23, highest
    // byte first. The low two bytes of each are enough below 65536: 0x01 and 0x00 would give 256.
    EXPECT_EQ((at(18) << 8) | at(19), kPortraitSize);
    EXPECT_EQ((at(22) << 8) | at(23), kPortraitSize);
    pictures.insert(file->body);
  }
  // The set drops equal bodies, so two entries mean that the two social accounts have different
  // images.
  EXPECT_EQ(pictures.size(), 2U);
}

// Every game that asks gets tokens of its own; each signs in only the account it was issued to, and the
// newest ones of each account keep working while more games ask.
TEST(LocalAccounts, TokensOfEveryGameSignInOnlyTheirOwnAccount) {
  testing::CountingSecrets tokens;
  LocalAccounts accounts(kFileStore);
  const std::vector<LocalAccount> first = accounts.issue(tokens);
  const std::vector<LocalAccount> second = accounts.issue(tokens);
  ASSERT_EQ(first.size(), 3U);
  const LocalAccount &ada = first[0], &bruno = first[1], &chiara = first[2];
  EXPECT_NE(ada.token, second[0].token);
  for (const auto* game : {&first, &second}) {
    // The result is compared by address: a match points into the list the accounts object holds,
    // and no match gives a null pointer.
    EXPECT_EQ(accounts.social(ada.sid, (*game)[0].token), &accounts.all()[0]);
    EXPECT_EQ(accounts.social(bruno.sid, (*game)[1].token), &accounts.all()[1]);
    EXPECT_EQ(accounts.gameServices((*game)[2].token), &accounts.all()[2]);
  }
  EXPECT_EQ(accounts.social(ada.sid, bruno.token), nullptr);
  // Chiara's id and token belong together, but her account is one of the game services, so the
  // social sign-in must not find it. The next line tries the reverse.
  EXPECT_EQ(accounts.social(chiara.sid, chiara.token), nullptr);
  EXPECT_EQ(accounts.gameServices(ada.token), nullptr);
  // The listed accounts carry an empty token field, which must not make an empty token match.
  EXPECT_EQ(accounts.social(ada.sid, ""), nullptr);
  EXPECT_EQ(accounts.gameServices(""), nullptr);

  // Two batches are out already, so counting from 2 brings the total to exactly kTokensKept and
  // the first batch still works. One more pushes it out, while the second batch stays.
  for (std::size_t i = 2; i < LocalAccounts::kTokensKept; ++i) (void)accounts.issue(tokens);
  EXPECT_NE(accounts.social(ada.sid, ada.token), nullptr) << "the oldest of the newest kept";
  (void)accounts.issue(tokens);
  EXPECT_EQ(accounts.social(ada.sid, ada.token), nullptr);
  EXPECT_NE(accounts.social(ada.sid, second[0].token), nullptr);
}

TEST(LocalAccounts, AddedAccountsJoinTheStandardOnesUnderIdsFromTheirNames) {
  struct Case {
    const char* text;
    bool good;
  };
  // The form is a kind, a colon and a name. The bad texts lack a name, lack a kind, use an unknown
  // kind, contain a space, run to 17 letters, or contain a letter outside a-z.
  for (const Case& c : {Case{"social:Dario", true}, Case{"games:Elena_2", true}, Case{"social:", false},
                        Case{"Dario", false}, Case{"mail:Dario", false}, Case{"social:Da rio", false},
                        Case{"games:ABCDEFGHIJKLMNOPQ", false}, Case{"social:Dário", false}}) {
    bool parsed = true;
    try {
      (void)LocalAccounts::parseAdded(c.text);
    } catch (const std::invalid_argument&) {
      parsed = false;
    }
    EXPECT_EQ(parsed, c.good) << c.text;
  }

  using Provider = LocalAccount::Provider;
  // Added accounts follow the three standard ones in the order given, so they are found at 3 and
  // 4.
  const LocalAccounts accounts(
      kFileStore, {LocalAccounts::parseAdded("social:Dario"), LocalAccounts::parseAdded("games:Elena")});
  ASSERT_EQ(accounts.all().size(), 5U);
  EXPECT_EQ(accounts.all()[3].label, "Local account: Dario (social network)");
  // The id is made from the name in lower case. Two names that differ only in case would share
  // one, which is why "Dario" and "DARIO" together are refused below.
  EXPECT_EQ(accounts.all()[3].sid, "local-dario");
  EXPECT_EQ(accounts.all()[4].label, "Local account: Elena (game services)");
  EXPECT_EQ(accounts.all()[4].provider, Provider::GameServices);
  EXPECT_TRUE(accounts.all()[4].pictureUrl.empty());

  // This name is refused although the added account is of another kind than the standard Ada, so a
  // clash counts across kinds.
  EXPECT_THROW(LocalAccounts(kFileStore, {{Provider::GameServices, "ada"}}), std::invalid_argument);
  EXPECT_THROW(
      LocalAccounts(kFileStore, {{Provider::SocialNetwork, "Dario"}, {Provider::SocialNetwork, "DARIO"}}),
      std::invalid_argument);
  // Two social accounts and one of the game services are there already.
  std::vector<AddedAccount> full{
      {Provider::SocialNetwork, "s1"}, {Provider::SocialNetwork, "s2"}, {Provider::SocialNetwork, "s3"}};
  // Starts at 1 because one account of the game services is there already. The three social names
  // above are written out by hand and make five with the standard two, so the total below fits a
  // limit of 5: 3 standard, 3 social and 4 more make 10.
  for (int i = 1; i < static_cast<int>(LocalAccounts::kMostOfEachKind); ++i) {
    full.push_back({Provider::GameServices, "g" + std::to_string(i)});
  }
  EXPECT_EQ(LocalAccounts(kFileStore, full).all().size(), 2 * LocalAccounts::kMostOfEachKind);
  for (const Provider kind : {Provider::SocialNetwork, Provider::GameServices}) {
    // Each kind starts from its own copy of the full list, so exactly one account is over the
    // limit each time.
    auto more = full;
    more.push_back({kind, "extra"});
    EXPECT_THROW(LocalAccounts(kFileStore, more), std::invalid_argument);
  }
}

}  // namespace
}  // namespace varnolo::server
