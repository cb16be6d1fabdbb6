/*
 * Wraps the protocol client so that an open socket counts as connected only once the server has
 * accepted an entry request. The connect event runs enter(), which sends the stored ids and
 * secret; onEntryReply() then sets `inLobby_`, stores what came back and hands the reply on.
 * Listeners are looked up at each event, so the caller can swap its set without registering again.
 * The secret is held by the credential store, or by `unsavedSecret_` while that store refuses it.
 */
#include "game/network/game_server_client.hpp"

#include <utility>

#include "game/foundation/json_fields.hpp"
#include "game/foundation/preferences.hpp"
#include "game/foundation/settings.hpp"
#include "game/game.hpp"
#include "game/network/routes.hpp"
#include "platform/credentials.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;

// The credential under which the server's secret is kept.
constexpr std::string_view kSecIdCredential = "SEC_ID";
// A stored RID of this length or shorter is not sent.
constexpr std::size_t kShortestSentRid = 2;

const json* member(const json& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  const auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

std::string_view platformName(Platform platform) {
  return platform == Platform::Ios ? "ios" : "android";
}

}  // namespace

EntryReply EntryReply::read(const json& reply) {
  EntryReply r;
  r.uid = json_fields::playerId(reply, "uid");
  if (const json* d = member(reply, "details"); d != nullptr && d->is_object()) {
    r.hasDetails = true;
    r.details = EntryDetails::read(*d);
  }
  // Any `error` other than null refuses the entry, even an empty text or `false`; the number 5 is
  // kept as "5".
  if (const json* e = member(reply, "error"); e != nullptr && !e->is_null()) {
    r.error = e->is_string() ? e->get<std::string>() : e->dump();
  }
  return r;
}

GameServerClient::GameServerClient(Devices devices, std::unique_ptr<protocol::Client> client)
    : devices_(std::move(devices)), client_(std::move(client)) {
  // Runs before a connection can open, so the first enter() finds an older secret either in the
  // protected store or in `unsavedSecret_`.
  moveLegacySecret();
  // Handlers hold the object weakly: the protocol client may report after a teardown began.
  auto handler = [weak = std::weak_ptr<int>(alive_), this](auto body) {
    return [weak, this, body](const protocol::ClientEvent& event) {
      if (!weak.expired()) body(this, event);
    };
  };
  client_->on(std::string(protocol::kOnConnect),
              handler([](GameServerClient* self, const protocol::ClientEvent&) { self->enter(); }));
  client_->on(std::string(protocol::kOnDisconnect),
              handler([](GameServerClient* self, const protocol::ClientEvent&) {
                // Copied out first: the listener may replace the set that holds it.
                auto listener = self->devices_.listeners().onDisconnect;
                // Cleared before the listener runs, so isConnected() is already false when the
                // listener asks.
                self->inLobby_ = false;
                if (listener) listener();
              }));
  client_->on(std::string(protocol::kOnError),
              handler([](GameServerClient* self, const protocol::ClientEvent&) {
                auto listener = self->devices_.listeners().onError;
                self->inLobby_ = false;
                if (listener) listener();
              }));
  client_->on(std::string(routes::kChatPush),
              handler([](GameServerClient* self, const protocol::ClientEvent& event) {
                auto listener = self->devices_.listeners().onMessage;
                if (listener) listener(event.data);
              }));
}

GameServerClient::~GameServerClient() = default;

void GameServerClient::connect() {
  // Asks the socket, not this class's isConnected(), which is still false during the entry
  // exchange and would cause a second connect on an open socket.
  if (!client_->isConnected()) client_->connect();
}

bool GameServerClient::isConnected() const {
  return inLobby_ && client_->isConnected();
}

void GameServerClient::writeVersion(json& body) const {
  // A body that is not a record is replaced, not wrapped: a null becomes a record with just the
  // two fields below, and the contents of an array are lost.
  if (!body.is_object()) body = json::object();
  body["v"] = kAppVersionCode;
  body["plat"] = platformName(devices_.platform);
}

void GameServerClient::request(std::string_view route, json& body, Reply reply) {
  writeVersion(body);
  client_->request(std::string(route), body, std::move(reply));
}

void GameServerClient::notify(std::string_view route, json& body) {
  writeVersion(body);
  client_->notify(std::string(route), body);
}

void GameServerClient::setUid(const std::string& uid) {
  if (!uid.empty()) devices_.preferences.save(preference_keys::kAppUid, uid);
}

void GameServerClient::setSecId(const std::string& secret) {
  if (!secret.empty()) keepSecret(secret);
}

void GameServerClient::keepSecret(const std::string& secret) {
  // On refusal the newest secret replaces an earlier unsaved one, and the legacy entry stays in
  // the preferences.
  if (!devices_.credentials.store(std::string(kSecIdCredential), secret)) {
    unsavedSecret_ = secret;
    return;
  }
  // enter() passes the very string held in `unsavedSecret_`, so `secret` must not be read after
  // this reset.
  unsavedSecret_.reset();
  // Whatever reached the protected store supersedes a secret that an earlier installation left behind.
  if (devices_.preferences.text(preference_keys::kAppLegacySecId)) {
    devices_.preferences.erase(preference_keys::kAppLegacySecId);
  }
}

std::optional<std::string> GameServerClient::storedUid() const {
  return devices_.preferences.text(preference_keys::kAppUid);
}

void GameServerClient::destroy() {
  client_->disconnect();
}

void GameServerClient::clean() {
  inLobby_ = false;
  // Comes before the handlers are removed, so the disconnection it reports still reaches the
  // listener. The names below must match those registered in the constructor.
  client_->clean();
  for (const auto name :
       {protocol::kOnConnect, protocol::kOnDisconnect, protocol::kOnError, routes::kChatPush}) {
    client_->off(std::string(name));
  }
}

void GameServerClient::moveLegacySecret() {
  const auto legacy = devices_.preferences.text(preference_keys::kAppLegacySecId);
  if (!legacy) return;
  if (legacy->empty()) {
    devices_.preferences.erase(preference_keys::kAppLegacySecId);
    return;
  }
  // Only a secret that reached the protected store leaves the preferences; until then it is still sent.
  keepSecret(*legacy);
}

void GameServerClient::enter() {
  json body = json::object();
  if (auto uid = devices_.preferences.text(preference_keys::kAppUid)) body["uid"] = *uid;
  // The empty text that onEntryReply() saves to forget this id fails the length test, so it is not
  // sent.
  if (auto rid = devices_.preferences.text(preference_keys::kAppRid);
      rid && rid->size() >= kShortestSentRid) {
    body["rid"] = *rid;
  }
  if (unsavedSecret_) keepSecret(*unsavedSecret_);
  // Checked after the retry above. A secret still unsaved is newer than what the store holds and
  // therefore goes first.
  if (unsavedSecret_) {
    body["secid"] = *unsavedSecret_;
  } else if (auto secret = devices_.credentials.load(std::string(kSecIdCredential))) {
    body["secid"] = *secret;
  }
  body["e"] = 1;
  body["platform"] = platformName(devices_.platform);
  writeVersion(body);
  client_->request(std::string(routes::kEntry), body,
                   [weak = std::weak_ptr<int>(alive_), this](const json& reply) {
                     if (!weak.expired()) onEntryReply(reply);
                   });
}

void GameServerClient::onEntryReply(const json& body) {
  const EntryReply reply = EntryReply::read(body);
  // A refused entry is heard but does not count as connected.
  inLobby_ = !reply.error;
  if (reply.uid) {
    setUid(*reply.uid);
    // A secret is taken only from a reply that also carries an id, and a refused entry can still
    // bring both.
    if (const json* secret = member(body, "secid"); secret != nullptr && secret->is_string()) {
      setSecId(secret->get<std::string>());
    }
    if (devices_.onLocalId) devices_.onLocalId(*reply.uid);
  }
  // Details that cannot be read or that say the record does not exist clear the saved id; a reply
  // with no details record leaves it alone.
  if (reply.hasDetails && (!reply.details || !reply.details->exists)) {
    devices_.preferences.save(preference_keys::kAppRid, "");
  }
  // Called last, when ids, secret and `inLobby_` are settled. The copy matters because a listener
  // may install another set while it runs, as ConnectProcedure::onJoined() does.
  auto listener = devices_.listeners().onJoinLobby;
  if (listener) listener(reply);
}

}  // namespace varnolo::game
