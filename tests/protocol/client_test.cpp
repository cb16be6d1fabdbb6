// Requests, replies and pushes through a connected client: ids, the route dictionary, protobuf bodies and
// what is dropped.

#include <gtest/gtest.h>

#include "protocol/client_fixture.hpp"

namespace varnolo::protocol {
namespace {

using nlohmann::json;
using testing::bytes;
using testing::cat;
using testing::incoming;

// Adds a client that is already past its handshake. `sys` is the server's part of the handshake
// reply, through which a test switches on the dictionary or protobuf.
class ClientMessages : public testing::ClientFixture {
 protected:
  std::unique_ptr<Client> connected(const json& sys = json::object()) {
    auto client = makeClient(direct());
    client->connect();
    link = &openAccepted(sys);
    // Drops what was sent while connecting, so sent[0] is the first message of the test itself.
    link->sent.clear();
    return client;
  }
  // The socket of the latest connected() call; a reconnect does not update it.
  testing::FakeSocketLine* link = nullptr;
};

TEST_F(ClientMessages, RequestGoesOutWithItsIdAndTheReplyRunsOnce) {
  auto client = connected();
  std::vector<json> replies;
  client->request("connector.entryHandler.hint", json::object(),
                  [&](const json& b) { replies.push_back(b); });
  ASSERT_EQ(link->sent.size(), 1u);
  // The package length 0x20 is 32: flag, id and route length take 3 bytes, the route 27 (0x1B) and
  // the body "{}" 2.
  EXPECT_EQ(link->sent[0],
            cat(cat(bytes({0x04, 0x00, 0x00, 0x20, 0x00, 0x01, 0x1B}), "connector.entryHandler.hint"), "{}"));
  link->receive(testing::responseFrame(1, R"({"code":200})"));
  // The first reply used up the callback of id 1, so this one finds no one waiting.
  link->receive(testing::responseFrame(1, R"({"code":201})"));
  EXPECT_EQ(replies, std::vector<json>{json({{"code", 200}})});
}

TEST_F(ClientMessages, OutgoingTextIsWidenedIncomingTextIsNot) {
  auto client = connected();
  client->notify("chat", {{"w", "\xC3\xA9"}});
  // Each byte of the text is treated as a character of its own and encoded again: C3 becomes C3 83
  // and A9 becomes C2 A9. The length, 0x12 or 18, counts the widened bytes.
  EXPECT_EQ(link->sent.at(0),
            cat(bytes({0x04, 0x00, 0x00, 0x12, 0x02, 0x04}), "chat{\"w\":\"\xC3\x83\xC2\xA9\"}"));
  std::vector<json> pushes;
  client->on("onChat", [&](const ClientEvent& e) { pushes.push_back(e.data); });
  link->receive(testing::pushFrame("onChat", {{"w", "\xC3\xA9"}}));
  EXPECT_EQ(pushes, std::vector<json>{json({{"w", "\xC3\xA9"}})});
}

TEST_F(ClientMessages, ABodyThatIsNotJsonArrivesAsTextRuns) {
  auto client = connected();
  json reply;
  client->request("r", json::object(), [&](const json& b) { reply = b; });
  // The text before the first brace is left out, and the control bytes 01 and 02 split the rest
  // into two strings.
  link->receive(testing::responseFrame(1, bytes({'x', '{', 'a', 0x01, 0x02, 'b'})));
  EXPECT_EQ(reply, (json{"{a", "b"}));
}

TEST_F(ClientMessages, RouteDictionaryCompressesBothWays) {
  auto client = connected({{"useDict", true}, {"dict", {{"chat.send", 5}, {"onChat", 0x0102}}}});
  client->notify("chat.send", json::object());
  // The flag changes from 0x02 to 0x03 and the route shrinks to its two-byte code, 00 05, with no
  // length byte. The package is then 5 bytes long: flag, code and "{}".
  EXPECT_EQ(link->sent.at(0), bytes({0x04, 0x00, 0x00, 0x05, 0x03, 0x00, 0x05, '{', '}'}));
  client->notify("other.route", json::object());
  // A route that the dictionary lacks still goes as text, here with its length of 11 (0x0B).
  EXPECT_EQ(link->sent.at(1).substr(4, 2), bytes({0x02, 0x0B}));

  std::vector<ClientEvent> pushes;
  for (const auto* name : {"onChat", "7"}) {
    client->on(name, [&](const ClientEvent& e) { pushes.push_back(e); });
  }
  // The code is big-endian: 01 02 is 0x0102, the number given to "onChat".
  link->receive(incoming(4, cat(bytes({0x07, 0x01, 0x02}), R"({"msg":"hi"})")));
  // A code that the dictionary lacks reaches the listener of its number, with nothing read.
  link->receive(incoming(4, cat(bytes({0x07, 0x00, 0x07}), R"({"msg":"lost"})")));
  ASSERT_EQ(pushes.size(), 2u);
  EXPECT_EQ(pushes[0].name, "onChat");
  EXPECT_EQ(pushes[0].data, (json{{"msg", "hi"}}));
  EXPECT_EQ(pushes[1].name, "7");
  EXPECT_EQ(pushes[1].data, json::object());
}

TEST_F(ClientMessages, WithoutADictionaryRoutesGoAsText) {
  // The dictionary is present but switched off; the flag decides, not the presence of entries.
  auto client = connected({{"useDict", false}, {"dict", {{"chat.send", 5}}}});
  client->notify("chat.send", json::object());
  EXPECT_EQ(link->sent.at(0), cat(bytes({0x04, 0x00, 0x00, 0x0D, 0x02, 0x09}), "chat.send{}"));
}

TEST_F(ClientMessages, ProtobufBodiesWhenTheServerSwitchesThemOn) {
  auto client = connected({{"useProto", true},
                           {"protos",
                            {{"version", "p1"},
                             {"client", {{"r.move", {"required uInt32 x"}}}},
                             {"server", {{"onMove", {"optional sInt32 dx"}}}}}}});
  client->request("r.move", {{"x", 300}}, nullptr);
  // The body is the tag 08 (field 1, varint) and 300 in groups of seven bits, lowest first: 0x2C
  // with the continuation bit gives AC, then 02.
  EXPECT_EQ(link->sent.at(0),
            cat(cat(bytes({0x04, 0x00, 0x00, 0x0C, 0x00, 0x01, 0x06}), "r.move"), bytes({0x08, 0xAC, 0x02})));
  // Missing its required field, the message is refused and nothing is sent; its id is free again.
  client->request("r.move", {{"y", 1}}, nullptr);
  EXPECT_EQ(link->sent.size(), 1u);
  // Id 1 belongs to the request that was sent, so the refused one had taken id 2.
  EXPECT_FALSE(ids->waiting(2));

  std::vector<json> moves;
  client->on("onMove", [&](const ClientEvent& e) { moves.push_back(e.data); });
  link->receive(incoming(4, cat(bytes({0x06, 0x06}), "onMove" + bytes({0x08, 0x01}))));
  // A cut protobuf body is dropped; the link goes on.
  link->receive(incoming(4, cat(bytes({0x06, 0x06}), "onMove" + bytes({0x08, 0x80, 0x80}))));
  // An sInt32 is zigzag coded: the 1 sent first means -1 and this 4 means 2. The frame between
  // them ends inside a number, as both its bytes promise another one.
  link->receive(incoming(4, cat(bytes({0x06, 0x06}), "onMove" + bytes({0x08, 0x04}))));
  EXPECT_EQ(moves, (std::vector<json>{{{"dx", -1}}, {{"dx", 2}}}));
}

TEST_F(ClientMessages, MalformedFramesAreDroppedAndTheLinkGoesOn) {
  auto client = connected();
  std::vector<json> pushes;
  client->on("onChat", [&](const ClientEvent& e) { pushes.push_back(e.data); });
  const std::string dropped[] = {
      bytes({0x04, 0x00, 0x01, 0x00, 0x06}),       // a header announcing more than the frame holds
      incoming(4, bytes({0x06, 0x09, 'o', 'n'})),  // a route past the end of its message
      incoming(4, bytes({0x04})),                  // a response without its id
      incoming(4),                                 // a data package without a message
      incoming(5, R"({"reason":"kick"})"),         // a kick is read and of no effect
      incoming(9, "x"),                            // a package of no known type
      testing::pushFrame("onChat", {{"n", 0}}).append(bytes({0x04, 0x00})),  // one push, then a cut rest
  };
  for (const auto& frame : dropped) link->receive(frame);
  // Two packages in one delivery are both read, in order.
  link->receive(testing::pushFrame("onChat", {{"n", 1}}) + testing::pushFrame("onChat", {{"n", 2}}));
  EXPECT_EQ(pushes, (std::vector<json>{{{"n", 0}}, {{"n", 1}}, {{"n", 2}}}));
  EXPECT_TRUE(client->isConnected());
  // Just one connection event is heard over the whole test, so none of the dropped frames led to a
  // disconnect or an error event.
  EXPECT_EQ(heard(), std::vector<std::string>{"onc"});
}

TEST_F(ClientMessages, NothingIsSentWhileNotConnectedAndTheIdIsFreed) {
  auto client = makeClient(direct());
  bool ran = false;
  // Takes id 1 although it cannot be sent. The id is released but not handed out again at once,
  // which is why the first request after connecting carries id 2.
  client->request("r", json::object(), [&](const json&) { ran = true; });
  client->notify("n", json::object());
  EXPECT_TRUE(printed("send failed"));
  EXPECT_FALSE(ids->waiting(1));
  client->connect();
  auto& s = openAccepted();
  s.sent.clear();
  // The dropped request used its place in the sequence.
  client->request("r", json::object(), nullptr);
  EXPECT_EQ(s.sent.at(0).substr(4, 2), bytes({0x00, 0x02}));
  // A reply to the released id must not wake the callback of the request that never left.
  s.receive(testing::responseFrame(1, "{}"));
  EXPECT_FALSE(ran);

  // An empty route and a body that is a bare string are both turned away before sending, so the
  // count of sent messages stays at 1.
  client->request("", json::object(), nullptr);
  client->notify("n", json("text"));
  EXPECT_TRUE(printed("route/message not found"));
  EXPECT_EQ(s.sent.size(), 1u);
}

TEST_F(ClientMessages, RefusedRouteIsNotSentAndFreesItsId) {
  auto client = connected();
  // The route's length must fit in one byte, so 256 is the shortest length that is refused.
  client->request(std::string(256, 'r'), json::object(), nullptr);
  EXPECT_TRUE(link->sent.empty());
  EXPECT_TRUE(printed("route maxlength is overflow"));
  EXPECT_FALSE(ids->waiting(1));
}

// The server numbers its replies by id only, so an id left waiting over a reconnect could match a
// reply meant for another request. Losing the link frees it at once.
TEST_F(ClientMessages, IdsOfALostConnectionAreFreedAndTheirRepliesNeverRun) {
  auto client = connected();
  bool ran = false;
  client->request("r", json::object(), [&](const json&) { ran = true; });
  EXPECT_TRUE(ids->waiting(1));
  link->closeFromServer();
  EXPECT_FALSE(ids->waiting(1));
  // Two seconds are enough for the client's reconnect to come due, which gives openAccepted() a
  // new socket.
  advance(2000);
  auto& next = openAccepted();
  next.receive(testing::responseFrame(1, "{}"));
  EXPECT_FALSE(ran);
}

TEST_F(ClientMessages, IdsWrapAfter126AndPassOverThoseStillWaiting) {
  auto client = connected();
  int answered = 0;
  // The callbacks count their runs, so `answered` staying at 0 later proves that the reply to id 1
  // reached only its newer owner.
  for (int i = 1; i <= 126; ++i) client->request("r", json::object(), [&](const json&) { ++answered; });
  EXPECT_EQ(link->sent.back().substr(4, 2), bytes({0x00, 0x7E}));
  // Every id waits: the 127th request is "1" again and takes over its reply.
  json latest;
  client->request("r", json::object(), [&](const json& b) { latest = b; });
  EXPECT_EQ(link->sent.back().substr(4, 2), bytes({0x00, 0x01}));
  link->receive(testing::responseFrame(1, R"({"to":"newer"})"));
  EXPECT_EQ(latest, (json{{"to", "newer"}}));
  EXPECT_EQ(answered, 0);

  // With id 2 answered and the others waiting, the next request passes over 3 to 126 and 1 to take 2.
  link->receive(testing::responseFrame(2, "{}"));
  client->request("r", json::object(), nullptr);
  EXPECT_EQ(link->sent.back().substr(4, 2), bytes({0x00, 0x02}));
}

// The sequence belongs to the fixture's shared ids, not to a client. Cleaning the first client
// frees ids 1 and 2, yet the second starts at 3, so a late reply to an old id meets no new
// request.
TEST_F(ClientMessages, ASecondClientContinuesTheSequence) {
  {
    auto first = connected();
    first->request("r", json::object(), nullptr);
    first->request("r", json::object(), nullptr);
    first->clean();
  }
  EXPECT_FALSE(ids->waiting(1));
  auto second = connected();
  second->request("r", json::object(), nullptr);
  EXPECT_EQ(link->sent.back().substr(4, 2), bytes({0x00, 0x03}));
}

TEST_F(ClientMessages, ListenersAreOneANameAndMayBeRemoved) {
  auto client = connected();
  std::vector<std::string> heardBy;
  client->on("onChat", [&](const ClientEvent&) { heardBy.emplace_back("first"); });
  // The same name again replaces the first listener instead of adding to it, so one push is heard
  // once, by the second.
  client->on("onChat", [&](const ClientEvent&) { heardBy.emplace_back("second"); });
  link->receive(testing::pushFrame("onChat", json::object()));
  // The push sent after this finds no listener and is ignored.
  client->off("onChat");
  link->receive(testing::pushFrame("onChat", json::object()));
  EXPECT_EQ(heardBy, std::vector<std::string>{"second"});
}

}  // namespace
}  // namespace varnolo::protocol
