/*
 * Sends raw client bytes into the rules and checks the frames and closes that come back, over
 * files held in memory, a manual clock and predictable secrets. The base fixture owns the player
 * store and the rules built over it, and can rebuild both to imitate a restart. A session has to
 * be opened, shake hands and acknowledge before its data is read, and the helpers take it through
 * those steps. Results then come out through one reader that empties the rules' output, so a test
 * must read after it acts and before it looks at the closes. Two derived fixtures run the same
 * path with a route dictionary and with protobuf bodies.
 */
#include "server/rules/rules.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "protocol/bytes.hpp"
#include "server/client_bytes.hpp"
#include "server/rules/routes.hpp"

namespace varnolo::server {
namespace {

using nlohmann::json;
using testing::bytes;
using testing::clientHandshake;
using testing::clientPackage;
using testing::clientRequest;

// Also the key into the files in memory, so a test can plant the text the store will load or look
// at what it saved.
constexpr std::string_view kPlayersFile = "data/players.json";
constexpr std::string_view kLink = "http://127.0.0.1:9/weekly/challenge.zip";

// The rules over players in memory, on a clock that moves only when told.
struct RulesFixture : ::testing::Test {
  // The body runs when the members below are already built, so the first start goes through the
  // same code as a later one.
  explicit RulesFixture(HandshakeOptions handshake = {}) : handshakeOptions(handshake) { restart(); }

  // A fresh store and rules over the same files, as after the server was stopped and started again.
  void restart() {
    // The old rules were built over the store that the next line replaces, so they have to go
    // first.
    rules.reset();
    players.emplace(files, std::filesystem::path(kPlayersFile));
    // Sessions do not carry over, so a test connects again after this. The clock, random, secrets,
    // log and closes belong to the fixture and go on from where they were.
    rules.emplace(Rules::Options{handshakeOptions,
                                 {"127.0.0.1", 4321},
                                 std::string(kLink),
                                 [this](std::string_view line) { log.emplace_back(line); }},
                  clock, random, secrets, *players, drawings);
  }

  // The frames sent since the last call, to one session.
  std::vector<std::string> sentTo(SessionId session) {
    // Takes the output of all sessions at once: frames for a session other than the one asked for
    // are dropped here and cannot be read later.
    auto output = rules->take();
    std::vector<std::string> frames;
    for (auto& frame : output.frames) {
      if (frame.session == session) frames.push_back(std::move(frame.bytes));
    }
    // Closes are gathered whichever session was asked for, and stay until a test clears them. That
    // is why tests call sentTo() and ignore its result just before they check `closed`.
    closed.insert(closed.end(), output.closes.begin(), output.closes.end());
    return frames;
  }

  // Ends by throwing away the handshake reply and the first heartbeat, so that the next read holds
  // only what the test itself caused.
  void connect(SessionId session) {
    rules->open(session);
    rules->receive(session, clientHandshake());
    rules->receive(session, clientPackage(PackageType::HandshakeAck));
    sentTo(session);
  }

  // Gives null JSON unless exactly one frame came back, so a missing reply and an unexpected extra
  // frame both show up as a failed check in the caller.
  json request(SessionId session, int id, std::string_view route, const json& body) {
    rules->receive(session, testing::clientJsonRequest(id, route, body));
    const auto frames = sentTo(session);
    return frames.size() == 1 ? testing::responseBody(frames[0], id) : json();
  }

  // Opens the session itself, so each call takes a number not yet in use, or one from before a
  // restart(). Request id 1 is spent here; later requests in the tests go on from 2.
  json enter(SessionId session, const json& body) {
    connect(session);
    return request(session, 1, routes::kEntry, body);
  }

  // Kept so that restart() builds the new rules with the options the fixture was made with.
  HandshakeOptions handshakeOptions;
  platform::ManualClock clock;
  platform::Random random{7};
  // The first new player gets "secret-1" and the second "secret-2", which lets tests write secrets
  // as literals. A test that lets in players in another order has to change them.
  testing::CountingSecrets secrets;
  testing::MemoryFiles files;
  DrawingLibrary drawings;
  // Optional, so that restart() can destroy and rebuild the store and the rules in place. Both are
  // declared after the objects they are built over, and so are destroyed before them.
  std::optional<PlayerStore> players;
  std::optional<Rules> rules;
  std::vector<std::string> log;
  std::vector<SessionId> closed;
};

TEST_F(RulesFixture, HandshakeRepliesWithTheHeartbeatThenStartsHeartbeatsAfterTheAck) {
  rules->open(1);
  rules->receive(1, clientHandshake());
  auto frames = sentTo(1);
  ASSERT_EQ(frames.size(), 1U);
  const auto reply = testing::readServerPackage(frames[0]);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->type, 1);
  // The default options: these 10 and 30 seconds are also the numbers behind the silence limit
  // tested further down.
  EXPECT_EQ(json::parse(reply->body), (json{{"code", 200}, {"sys", {{"heartbeat", 10}, {"timeout", 30}}}}));

  rules->receive(1, clientPackage(PackageType::HandshakeAck));
  // A heartbeat package is type 3 with a length of zero. The ack brings the first one, and after
  // that a heartbeat from the client is answered with another.
  EXPECT_EQ(sentTo(1), std::vector{bytes({0x03, 0, 0, 0})});
  rules->receive(1, clientPackage(PackageType::Heartbeat));
  EXPECT_EQ(sentTo(1), std::vector{bytes({0x03, 0, 0, 0})});
  EXPECT_TRUE(closed.empty());
}

TEST_F(RulesFixture, NewPlayerGetsAGuestIdAndASecretKeptOnlyAsItsDigest) {
  const json reply = enter(1, {{"e", 1}, {"v", 14}, {"plat", "android"}, {"platform", "android"}});
  // value() throws on JSON that is not an object, so a missing reply has to stop the test here.
  ASSERT_TRUE(reply.is_object()) << reply;
  const std::string uid = reply.value("uid", "");
  EXPECT_TRUE(std::regex_match(uid, std::regex("guest[0-9]{9}"))) << uid;
  EXPECT_EQ(reply["secid"], "secret-1");
  const json& details = reply["details"];
  EXPECT_EQ(details["uid"], uid);
  EXPECT_EQ(details["exists"], false);
  EXPECT_FALSE(details.contains("username"));
  EXPECT_EQ(details["progress"]["link"], kLink);
  EXPECT_EQ(details["framePrice"].size(), 9U);
  EXPECT_EQ(details["profile"]["hearts"], Player::kStartingHearts);
  EXPECT_EQ(rules->playerOf(1), uid);

  // Searches the saved text as a whole, so the secret would be found under whatever field it had
  // slipped into.
  const std::string& saved = files.files.at(kPlayersFile);
  EXPECT_NE(saved.find(uid), std::string::npos);
  EXPECT_EQ(saved.find("secret-1"), std::string::npos);
  EXPECT_NE(saved.find(secretDigest("secret-1")), std::string::npos);
}

TEST_F(RulesFixture, ReturningPlayerKeepsTheIdOnlyWithItsOwnSecret) {
  const json first = enter(1, json::object());
  const std::string uid = first["uid"];
  // This player exists so that "secret-2" is a real secret that belongs to somebody else, not just
  // an unknown one.
  const json other = enter(2, json::object());
  const std::string otherUid = other["uid"];

  struct Case {
    const char* what;
    json request;
    bool keeps;
  };
  const Case cases[] = {
      {"its own secret", {{"uid", uid}, {"secid", "secret-1"}}, true},
      {"with rid and the other members",
       {{"uid", uid}, {"secid", "secret-1"}, {"rid", "r1"}, {"e", 1}},
       true},
      {"another player's secret", {{"uid", uid}, {"secid", "secret-2"}}, false},
      {"no secret", {{"uid", uid}}, false},
      {"a secret of the wrong type", {{"uid", uid}, {"secid", 1}}, false},
      {"an id nobody has", {{"uid", "guest000000000"}, {"secid", "secret-1"}}, false},
  };
  // Counts from 11, clear of sessions 1 and 2, which are still open.
  SessionId session = 10;
  for (const Case& c : cases) {
    const json reply = enter(++session, c.request);
    if (c.keeps) {
      EXPECT_EQ(reply["uid"], uid) << c.what;
      EXPECT_FALSE(reply.contains("secid")) << c.what;
      EXPECT_EQ(reply["details"]["exists"], true) << c.what;
    } else {
      // A refused claim is not an error for the client: it is let in as a new player with a secret
      // of its own. It gets neither the id it claimed nor the id whose secret it showed.
      EXPECT_NE(reply["uid"], uid) << c.what;
      EXPECT_NE(reply["uid"], otherUid) << c.what;
      EXPECT_TRUE(reply["secid"].is_string()) << c.what;
      EXPECT_EQ(reply["details"]["exists"], false) << c.what;
    }
  }
}

TEST_F(RulesFixture, PlayersOutliveARestartOverTheSameFolder) {
  const json first = enter(1, json::object());
  restart();
  const json again = enter(1, {{"uid", first["uid"]}, {"secid", first["secid"]}});
  EXPECT_EQ(again["uid"], first["uid"]);
  EXPECT_EQ(again["details"]["exists"], true);
}

TEST_F(RulesFixture, ADamagedPlayersFileIsKeptAsideAndTheStoreStartsEmpty) {
  // This text parses as JSON; what is damaged is the shape of the player, whose uid is a number.
  files.files[std::filesystem::path(kPlayersFile)] = "{\"players\": [ {\"uid\": 3} ]}";
  restart();
  EXPECT_TRUE(players->all().empty());
  EXPECT_TRUE(players->loadProblem());
  // The copy keeps the damaged text byte for byte, so the save made for the next new player cannot
  // destroy it.
  EXPECT_EQ(files.files.at(std::string(kPlayersFile) + ".damaged"), "{\"players\": [ {\"uid\": 3} ]}");
  const json reply = enter(1, json::object());
  EXPECT_TRUE(reply["uid"].is_string());
}

TEST_F(RulesFixture, AnOlderPlayersFileReadsWithDefaultsAndNewFieldsSurviveARestart) {
  files.files[std::filesystem::path(kPlayersFile)] =
      R"({"version": 1, "players": [{"uid": "guest1", "secret_sha256": "d", "hearts": 12, "words_guessed": 3}]})";
  restart();
  // A copy, so the changes below reach the store only through put().
  Player player = *players->find("guest1");
  EXPECT_EQ(player.hearts, 12);
  EXPECT_EQ(player.wordsGuessed, 3);
  EXPECT_EQ(player.username, std::nullopt);
  EXPECT_EQ(player.frames, std::vector<int>{Player::kFirstFrame});
  EXPECT_EQ(player.pic, Player::kNoPicture);
  EXPECT_EQ(player.giftHearts, Player::kGiftHearts);
  EXPECT_EQ(player.lastGiftMs, 0);
  EXPECT_EQ(player.videoRewardMs, 0);
  EXPECT_EQ(player.challengeWords, 0);

  player.username = "Ada";
  player.giftHearts = 4;
  // Too large for 32 bits, and not a whole number of seconds, so a store that narrowed or rounded
  // the time would fail the comparison after the restart.
  player.lastGiftMs = 1'800'000'000'123;
  player.videoRewardMs = 1'800'000'000'456;
  player.challengeWeek = 2976;
  player.challengeWords = 7;
  player.frames = {1, 4};
  player.bestRank = 2;
  player.pendingFriends = {"guest2"};
  ASSERT_TRUE(players->put(player));
  restart();
  // Compares the whole player, so a field that was set above but not written or not read back is
  // caught.
  EXPECT_EQ(*players->find("guest1"), player);
  EXPECT_FALSE(players->loadProblem());
}

TEST_F(RulesFixture, AFailedSaveStillLetsThePlayerIn) {
  files.failWrites = true;
  const json reply = enter(1, json::object());
  ASSERT_TRUE(reply["uid"].is_string());
  // The player is in the store's memory although the write failed.
  EXPECT_NE(players->find(reply["uid"]), nullptr);
}

TEST_F(RulesFixture, ABadFrameClosesOnlyItsOwnConnection) {
  // Session 2 stays open through all the cases, to show that the faults of others do not touch it.
  connect(2);
  const std::string bad[] = {
      "garbage",
      clientPackage(PackageType::Data, bytes({0x00, 0x05})),        // a message cut short
      clientRequest(3, routes::kEntry, "{not json"),                // a body that is not JSON
      clientPackage(PackageType::Data, bytes({0x01, 0x00, 0x09})),  // a compressed route with no dictionary
      clientPackage(PackageType::Kick),                             // only the server kicks
      clientHandshake(),                                            // a second handshake
  };
  SessionId session = 100;
  for (const auto& frame : bad) {
    connect(++session);
    rules->receive(session, frame);
    sentTo(session);
    EXPECT_EQ(closed, std::vector{session}) << ::testing::PrintToString(frame);
    closed.clear();
    // A heartbeat would be answered on an open session, so silence here shows that the closed one
    // is no longer listened to.
    rules->receive(session, clientPackage(PackageType::Heartbeat));
    EXPECT_TRUE(sentTo(session).empty());
  }
  // Only session 2 is left: the six closed ones are no longer counted.
  EXPECT_EQ(rules->sessionCount(), 1U);
  EXPECT_TRUE(request(2, 9, routes::kEntry, json::object())["uid"].is_string());
}

TEST_F(RulesFixture, DataBeforeTheHandshakeIsRefused) {
  rules->open(1);
  rules->receive(1, testing::clientJsonRequest(1, routes::kEntry, json::object()));
  // The refusal sends no frame, just the close. This read comes first because it is what fills
  // `closed`.
  EXPECT_TRUE(sentTo(1).empty());
  EXPECT_EQ(closed, std::vector<SessionId>{1});
}

TEST_F(RulesFixture, SilencePastTheTimeOutClosesAndEachFrameResetsIt) {
  connect(1);
  connect(2);
  // The heartbeat interval and the time-out add up: 40000 ms. At 39999 ms nobody is late. Session
  // 2 speaks at that moment, so 2 ms later session 1 has been silent for 40001 ms and session 2
  // for only 2.
  constexpr double kLimitMs = (10 + 30) * 1000;
  clock.advance(kLimitMs - 1);
  rules->receive(2, clientPackage(PackageType::Heartbeat));
  rules->tick();
  sentTo(1);
  EXPECT_TRUE(closed.empty());
  clock.advance(2);
  rules->tick();
  sentTo(1);
  EXPECT_EQ(closed, std::vector<SessionId>{1});
  EXPECT_EQ(rules->sessionCount(), 1U);
}

TEST_F(RulesFixture, OtherRoutesOfTheStart) {
  const json entered = enter(1, json::object());
  EXPECT_EQ(request(1, 2, routes::kGateQuery, {{"uid", "quenvora"}}),
            (json{{"code", 200}, {"host", "127.0.0.1"}, {"port", 4321}}));
  EXPECT_EQ(request(1, 3, routes::kChatBacklog, {{"uid", entered["uid"]}}), (json{{"chat", json::array()}}));
  EXPECT_EQ(request(1, 4, routes::kCurrency, json::object()), (json{{"hearts", Player::kStartingHearts}}));
  // An unknown route is answered with an error and does not close the connection, as the empty
  // `closed` at the end confirms.
  EXPECT_TRUE(request(1, 5, "connector.entryHandler.nothing", json::object()).contains("error"));
  // A notify gets no reply.
  std::string notify = {static_cast<char>(0x02), static_cast<char>(routes::kUpdateToken.size())};
  // The message is the flag 02, one byte of route length, the route and the body. It carries no
  // id, so a reply would have nothing to refer to.
  notify += routes::kUpdateToken;
  notify += "{}";
  rules->receive(1, clientPackage(PackageType::Data, notify));
  EXPECT_TRUE(sentTo(1).empty());
  EXPECT_TRUE(closed.empty());
}

// The same rules with the route dictionary switched on, so that routes can travel as two-byte
// codes.
struct DictionaryRules : RulesFixture {
  DictionaryRules() : RulesFixture(HandshakeOptions{.routeDictionary = true}) {}
};

TEST_F(DictionaryRules, HandsOutTheDictionaryAndReadsAndWritesCodes) {
  rules->open(1);
  rules->receive(1, clientHandshake());
  const json reply = json::parse(testing::readServerPackage(sentTo(1).at(0))->body);
  EXPECT_EQ(reply["sys"]["useDict"], true);
  // The codes are read from the handshake, as a client has to do, and not written into the test.
  const int entryCode = reply["sys"]["dict"][std::string(routes::kEntry)];
  const int chatCode = reply["sys"]["dict"][std::string(routes::kChatPush)];
  rules->receive(1, clientPackage(PackageType::HandshakeAck));
  sentTo(1);

  // Flag 01 is a request with a compressed route, then come id 7 and the code, high byte first.
  // The fixed zero high byte holds only while the codes stay below 256.
  const std::string body = bytes({0x01, 0x07, 0x00, entryCode}) + "{}";
  rules->receive(1, clientPackage(PackageType::Data, body));
  const auto frames = sentTo(1);
  ASSERT_EQ(frames.size(), 1U);
  EXPECT_TRUE(testing::responseBody(frames[0], 7)["uid"].is_string());

  rules->push(1, routes::kChatPush, {{"sendMessage", true}});
  EXPECT_EQ(sentTo(1), std::vector{writeServerPackage(
                           PackageType::Data, bytes({0x07, 0x00, chatCode}) + "{\"sendMessage\":true}")});

  // Code 7F names no route, so there is nothing to answer and the session is closed.
  rules->receive(1, clientPackage(PackageType::Data, bytes({0x01, 0x08, 0x00, 0x7F}) + "{}"));
  sentTo(1);
  EXPECT_EQ(closed, std::vector<SessionId>{1});
}

// The same rules with protobuf switched on for the request bodies; replies are still read as JSON.
struct ProtobufRules : RulesFixture {
  ProtobufRules() : RulesFixture(HandshakeOptions{.protobuf = true}) {}
};

TEST_F(ProtobufRules, ReadsTheEntryRequestInTheClientsProtobufForm) {
  rules->open(1);
  rules->receive(1, clientHandshake());
  const json reply = json::parse(testing::readServerPackage(sentTo(1).at(0))->body);
  EXPECT_EQ(reply["sys"]["useProto"], true);
  ASSERT_TRUE(reply["sys"]["protos"]["client"].contains(std::string(routes::kEntry)));
  rules->receive(1, clientPackage(PackageType::HandshakeAck));
  sentTo(1);
  // No fields at all: a first start.
  rules->receive(1, clientRequest(1, routes::kEntry, "", false));
  const auto firstFrames = sentTo(1);
  ASSERT_EQ(firstFrames.size(), 1U);
  const std::string uid = testing::responseBody(firstFrames[0], 1)["uid"];

  // Tag 1 uid and tag 3 secid as strings (key, length, bytes), tag 4 e = 1, tag 5 v = 300 as varints.
  std::string body = bytes({0x0A, static_cast<int>(uid.size())}) + uid;
  body += bytes({0x1A, 0x08}) + "secret-1";
  // Varints have wire type 0, so tags 4 and 5 give 20 and 28. 300 is AC 02, low group first: 44 +
  // 2 * 128.
  body += bytes({0x20, 0x01, 0x28, 0xAC, 0x02});
  rules->receive(1, clientRequest(2, routes::kEntry, body, false));
  const auto frames = sentTo(1);
  ASSERT_EQ(frames.size(), 1U);
  EXPECT_EQ(testing::responseBody(frames[0], 2)["uid"], uid);

  // The uid claims five bytes but one follows, so the body cannot be read and the session closes.
  rules->receive(1, clientRequest(3, routes::kEntry, bytes({0x0A, 0x05, 'a'}), false));
  sentTo(1);
  EXPECT_EQ(closed, std::vector<SessionId>{1});
}

}  // namespace
}  // namespace varnolo::server
