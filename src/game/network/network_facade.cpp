/*
 * Runs the game's connection through one current client, which attachClient replaces while the
 * listener set stays in a shared object. Requests and notices go out only while that client is
 * connected. With the default set, an error or lost connection starts a timer, the timer starts a
 * probe of the file store, and a probe that succeeds leads to connect and then recon. This work
 * belongs to reconnectScope_, which justDisconnect resets before it swaps the client; the system
 * messages begin with that teardown. The file helpers work inside the temporary directory.
 */
#include "game/network/network_facade.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/time/scope.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/popup.hpp"
#include "game/foundation/settings.hpp"
#include "game/game.hpp"
#include "game/network/file_store.hpp"
#include "game/network/routes.hpp"
#include "platform/archive.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;

// A file of the temporary directory is named by one plain component.
bool plainFileName(const std::string& name) {
  // "round.zip" passes, while "a/b.zip", ".." and an empty name do not. The null character is
  // checked apart because a std::string can hold one, but a C path ends there.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

NetworkFacade::NetworkFacade(Devices devices)
    : game_(&devices.game),
      network_(&devices.network),
      credentials_(&devices.credentials),
      makeClient_(std::move(devices.makeClient)),
      server_(std::move(devices.server)),
      playerState_(devices.playerState),
      listeners_(std::make_shared<NetworkListeners>()),
      reconnectScope_(devices.game.engine().makeScope()),
      scope_(devices.game.engine().makeScope()) {
  // From here on client_ is set, and the other methods use it without a null check. It comes last
  // because attachClient reads the fields initialised above.
  attachClient();
}

// Defined here because the header only declares engine::Scope, and the unique pointers need the
// full type to delete it. Members go in reverse order, so both scopes are gone before the client
// and the listeners.
NetworkFacade::~NetworkFacade() = default;

void NetworkFacade::attachClient() {
  protocol::ClientOptions options = server_;
  options.useGate = false;
  options.autoConnect = true;
  // A client replaced inside one of its own events is freed after that event.
  if (client_) {
    retired_.push_back(std::move(client_));
    // Scheduled on scope_, since a teardown resets reconnectScope_ and would cancel the release
    // with it.
    scope_->after(0, [this] { retired_.clear(); });
  }
  PlayerState* state = playerState_;
  // The client gets a getter for the shared listener set and a plain pointer to the player state,
  // so neither callback reaches back into the facade.
  client_ = std::make_unique<GameServerClient>(
      GameServerClient::Devices{game_->preferences(), *credentials_, game_->settings().platform,
                                [listeners = listeners_]() -> const NetworkListeners& { return *listeners; },
                                [state](const std::string& uid) {
                                  if (state != nullptr) state->setLocalId(uid);
                                }},
      makeClient_(options));
}

bool NetworkFacade::isConnected() const {
  return client_->isConnected();
}

std::string NetworkFacade::localPlayerId() const {
  // An id known to the player state wins over the uid the client has stored; with neither, the
  // result is an empty string.
  if (playerState_ != nullptr && playerState_->localId()) return *playerState_->localId();
  return client_->storedUid().value_or(std::string());
}

void NetworkFacade::send(std::string_view route, json body) {
  request(route, body);
}

void NetworkFacade::request(std::string_view route, json& body, Reply reply) {
  if (isConnected()) client_->request(route, body, std::move(reply));
}

void NetworkFacade::request(std::string_view route, json&& body, Reply reply) {
  // The named local is an lvalue, so the call below picks the json& overload instead of this one
  // again, and the client has a body it can write into.
  json own = std::move(body);
  request(route, own, std::move(reply));
}

void NetworkFacade::notify(std::string_view route, json& body) {
  if (isConnected()) client_->notify(route, body);
}

void NetworkFacade::notify(std::string_view route, json&& body) {
  json own = std::move(body);
  notify(route, own);
}

// Assigns into the shared object and keeps the pointer. Clients hold that same pointer, so a new
// pointer would leave them reading the old set.
void NetworkFacade::setCallbacks(NetworkListeners listeners) {
  *listeners_ = std::move(listeners);
}

void NetworkFacade::setEmptyCallbacks() {
  setCallbacks({});
}

void NetworkFacade::defaultCallbacks(bool connectNow, ReconnectListeners listeners) {
  // Each set has its own reconnect slot; recon always uses the newest one.
  auto slot = std::make_shared<engine::TaskId>();
  // recon finds the slot through this member, while the join handler below keeps its own pointer
  // and cancels the timer of its own set.
  latestSlot_ = slot;
  auto hooks = std::make_shared<ReconnectListeners>(std::move(listeners));
  NetworkListeners set;
  set.onJoinLobby = reconnectScope_->guard([this, hooks, slot](const EntryReply& reply) {
    auto onJoin = hooks->onJoin;
    if (onJoin) onJoin(reply);
    reconnectScope_->cancel(*slot);
  });
  set.onError = reconnectScope_->guard([this, hooks] {
    // The retry is scheduled before onTrouble runs, so a callback that calls justDisconnect
    // cancels it as well.
    reconnectScope_->after(kErrorRetryMs, [this, hooks] {
      if (hooks->onStatus) hooks->onStatus(std::string(kConnectingStatus));
      if (!isConnected()) probeUntilReachable(hooks);
    });
    // Calls a local copy, so the function stays alive while it runs even if it replaces the
    // listener set.
    auto onTrouble = hooks->onTrouble;
    if (onTrouble) onTrouble();
  });
  set.onDisconnect = reconnectScope_->guard([this, hooks] {
    reconnectScope_->after(kDisconnectRetryMs, [this] {
      // Passes no hooks, so the probes after a lost connection report no status text, unlike those
      // after an error.
      if (!isConnected()) probeUntilReachable(nullptr);
    });
    auto onTrouble = hooks->onTrouble;
    if (onTrouble) onTrouble();
  });
  setCallbacks(std::move(set));
  if (connectNow) {
    connect();
    recon();
  }
}

void NetworkFacade::recon() {
  // The timer keeps its own pointer to the slot, so it clears the right one even if a newer set
  // has become the latest by then. There is no slot before the first default set or after a
  // teardown, and nothing is scheduled then.
  const auto slot = latestSlot_;
  if (!slot) return;
  reconnectScope_->cancel(*slot);
  *slot = reconnectScope_->after(kReconnectTimeoutMs, [this, slot] {
    *slot = {};
    if (!isConnected()) connect();
  });
}

void NetworkFacade::probeUntilReachable(const std::shared_ptr<ReconnectListeners>& statusHooks) {
  // One retry loop at a time: a newer trouble takes over the pending one, its retry or its probe in flight.
  reconnectScope_->cancel(probeRetry_);
  // Cancelling the timer does not stop a probe already under way, so each loop takes a number. If
  // loop 4 is waiting and new trouble starts loop 5, the answer to 4 finds 4 != 5 and is ignored.
  const std::uint64_t mine = ++probeLoop_;
  probe(*reconnectScope_, [this, statusHooks, mine](bool reachable) {
    if (mine != probeLoop_ || isConnected()) return;
    if (reachable) {
      connect();
      recon();
      return;
    }
    if (statusHooks && statusHooks->onStatus) statusHooks->onStatus(std::string(kNoInternetStatus));
    // A failed probe always leads to another, so that reconnecting never stops for good.
    probeRetry_ = reconnectScope_->after(kProbeRetryMs, [this, statusHooks] {
      probeRetry_ = {};
      if (!isConnected()) probeUntilReachable(statusHooks);
    });
  });
}

void NetworkFacade::connect() {
  client_->connect();
}

void NetworkFacade::disconnect() {
  client_->destroy();
}

// The order matters: the set is emptied first so that closing the client cannot start a new retry,
// and the reconnect timers go before the client does. Dropping latestSlot_ makes recon do nothing
// until defaultCallbacks runs again.
void NetworkFacade::justDisconnect() {
  setEmptyCallbacks();
  reconnectScope_->reset();
  probeRetry_ = {};
  latestSlot_.reset();
  client_->destroy();
  client_->clean();
  reset();
}

void NetworkFacade::reset() {
  attachClient();
}

void NetworkFacade::isConnectedUser(json record, Reply reply) {
  request(routes::kIsConnectedUser, record, std::move(reply));
}

void NetworkFacade::auth(json record, Reply reply) {
  if (!isConnected()) return;
  // Writing a key into a JSON array, string or number throws, so such a record is replaced: "abc"
  // is sent as an object holding just the platform.
  if (!record.is_object()) record = json::object();
  record["platform"] = game_->settings().isIos() ? "ios" : "android";
  request(routes::kAuth, record, std::move(reply));
}

void NetworkFacade::setUid(const std::string& uid) {
  client_->setUid(uid);
}

void NetworkFacade::setSecId(const std::string& secret) {
  client_->setSecId(secret);
}

// Joins without checking. Callers test the name with plainFileName first, because an absolute name
// would replace the directory instead of extending it.
std::filesystem::path NetworkFacade::temporaryFile(const std::string& name) const {
  return game_->engine().directories().temporary / name;
}

void NetworkFacade::download(const engine::Scope& scope, const std::string& url, const std::string& fileName,
                             std::function<void(std::size_t bytes)> done, std::function<void()> failed) {
  // The refusal involves two scopes: the facade's scope_ runs the timer, and the caller's scope
  // decides whether failed may still be called.
  if (!isFetchableLink(url) || !plainFileName(fileName)) {
    // Refused at once, but answered from the loop like any other failure.
    if (failed) scope_->after(0, scope.guard(std::move(failed)));
    return;
  }
  auto file = temporaryFile(fileName);
  network_->http().download(url, file,
                            scope.guard([file, done = std::move(done),
                                         failed = std::move(failed)](const platform::HttpResponse& r) {
                              constexpr int kOk = 200;
                              // Only 200 counts, so a 204 or a 404 ends in failed even though the
                              // transfer itself had no error.
                              if (!r.error && r.status == kOk) {
                                std::error_code ec;
                                // The error_code form does not throw inside the callback. On
                                // failure it returns the largest value of its type, hence the test
                                // of ec: a file that cannot be measured is reported to done as 0
                                // bytes.
                                const auto bytes = std::filesystem::file_size(file, ec);
                                if (done) done(ec ? 0 : static_cast<std::size_t>(bytes));
                              } else if (failed) {
                                failed();
                              }
                            }));
}

// Extraction happens inside the call, and done runs before it returns.
void NetworkFacade::unzip(const std::string& archiveName,
                          const std::function<void(const std::string& firstEntry)>& done) {
  if (!plainFileName(archiveName)) return;
  const auto result = platform::unzip(temporaryFile(archiveName), game_->engine().directories().temporary);
  const auto* files = std::get_if<std::vector<std::filesystem::path>>(&result);
  if (files == nullptr || !done) return;
  // An archive without entries still counts as a success and gives an empty name.
  done(files->empty() ? std::string() : files->front().generic_string());
}

std::optional<json> NetworkFacade::readJsonForTextFile(const std::string& fileName) const {
  if (!plainFileName(fileName)) return std::nullopt;
  std::ifstream in(temporaryFile(fileName), std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  // Binary mode keeps the carriage return of a Windows line ending, so it is removed here; a line
  // holding nothing else then counts as empty.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) return std::nullopt;
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // line turns into no result.
  auto value = json::parse(line, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

// Tests the file store's host, not the game server, so a positive answer shows that the network
// works and not that the server is up.
void NetworkFacade::probe(const engine::Scope& scope, std::function<void(bool reachable)> done) {
  const auto& store = game_->settings().fileStore;
  network_->probe(hostOf(store.url), store.probePort, kProbeTimeoutMs, scope.guard(std::move(done)));
}

void NetworkFacade::probeFileStore(const engine::Scope& scope, std::function<void()> success,
                                   std::function<void()> failure) {
  network_->http().get(fileStoreUrl(game_->settings().fileStore, kProbeFilePath),
                       scope.guard([success = std::move(success),
                                    failure = std::move(failure)](const platform::HttpResponse& r) {
                         if (r.error) {
                           if (failure) failure();
                         } else if (success) {
                           success();
                         }
                       }));
}

void NetworkFacade::showDisconnection() {
  // Comes before the popup check, so the connection is torn down even when there is no popup to
  // show the message.
  justDisconnect();
  if (game_->popup() == nullptr) return;
  PopupOptions options;
  options.title = std::string(kDisconnectedTitle);
  options.text = std::string(kDisconnectedText);
  // The reconnect button only goes away when pressed: the message stays until it is closed.
  options.onRelease = [] {};
  options.destroy = true;
  game_->popup()->show(options);
}

void NetworkFacade::showMaintenance() {
  justDisconnect();
  if (game_->popup() == nullptr) return;
  // The button handlers run after this method has returned, so they capture the system UI pointer
  // by value and not the facade.
  platform::SystemUi* ui = &game_->systemUi();
  PopupOptions options;
  options.title = std::string(kMaintenanceTitle);
  options.text = std::string(kMaintenanceText);
  options.maintenance = true;
  options.onRelease = [ui] { ui->exitApplication(); };
  options.onClose = [ui] { ui->exitApplication(); };
  game_->popup()->show(options);
}

void NetworkFacade::showAppUpdateAvailable(const UpdateMessage& message) {
  justDisconnect();
  if (game_->popup() == nullptr) return;
  platform::SystemUi* ui = &game_->systemUi();
  const auto& settings = game_->settings();
  PopupOptions options;
  // Only an absent title or text is replaced; one that is present but empty is shown as it is.
  options.title = message.title.value_or(std::string(kUpdateTitle));
  options.text = message.text.value_or(std::string(kUpdateText));
  options.appUpdate = true;
  options.noClose = message.noClose;
  // The address and the flag are copied into the handler, because message may be gone by the time
  // the button is pressed.
  options.onRelease = [ui, url = settings.isIos() ? settings.storeUrlIos : settings.storeUrlAndroid,
                       noClose = message.noClose] {
    ui->openUrl(url);
    if (noClose) ui->exitApplication();
  };
  game_->popup()->show(options);
}

}  // namespace varnolo::game
