/*
 * Implements the client over one Connection. A request takes an id from the shared pool and files
 * its callback under it; the response with that id frees the id and runs the callback. Pushes and
 * connection events go to listeners by name. When the connection is lost or the client cleaned,
 * waiting callbacks are dropped without running and their ids returned. Replies and listeners may
 * destroy the client, so code that runs one either touches no member afterwards or checks `alive_`
 * first.
 */
#include "protocol/client.hpp"

#include <fmt/format.h>

#include <map>

#include "protocol/connection.hpp"
#include "protocol/data_messages.hpp"
#include "protocol/request_ids.hpp"

namespace varnolo::protocol {
namespace {

constexpr auto kPush = static_cast<std::uint8_t>(MessageType::kPush);
constexpr auto kResponse = static_cast<std::uint8_t>(MessageType::kResponse);

nlohmann::json eventRecord(const nlohmann::json& msg) {
  return {{"msg", msg}};
}

class ProtocolClient final : public Client {
 public:
  ProtocolClient(ClientDevices devices, ClientOptions options)
      : devices_(std::move(devices)),
        options_(std::move(options)),
        connection_(
            devices_, options_.path, options_.tls,
            {.onConnect =
                 [this](const nlohmann::json& msg) { connectionEvent("onConnect!", kOnConnect, msg); },
             .onClose =
                 [this](const nlohmann::json& msg) {
                   // Done before the event, because a listener may destroy the client and nothing
                   // of it may be used after that.
                   forgetReplies();
                   connectionEvent("onClose!", kOnDisconnect, msg);
                 },
             .onDisconnect =
                 [this](const nlohmann::json& msg) {
                   forgetReplies();
                   connectionEvent("onDisconnect!", kOnDisconnect, msg);
                 },
             .onError = [this](const nlohmann::json& msg) { connectionEvent("onError!", kOnError, msg); },
             .onData = [this](std::string_view body) { onData(body); }}) {}

  ProtocolClient(const ProtocolClient&) = delete;
  ProtocolClient& operator=(const ProtocolClient&) = delete;
  // The id pool is shared and outlives this client, so ids still held here would otherwise stay
  // taken for other clients.
  ~ProtocolClient() override { forgetReplies(); }

  void connect() override {
    if (!addressKept_ || options_.host.empty() || options_.port == 0) {
      echo("Client : host/port not found!!!");
      return;
    }
    connection_.connect({.host = options_.host,
                         .port = options_.port,
                         .secure = options_.secure,
                         .useGate = options_.useGate,
                         .autoConnect = options_.autoConnect});
  }

  void disconnect() override { connection_.disconnect(); }

  [[nodiscard]] bool isConnected() const override { return connection_.state() == Connection::State::kOpen; }

  void request(const std::string& route, const nlohmann::json& body, Reply reply) override {
    if (!sendable(route, body)) {
      echo(fmt::format("Client : request route/message not found!!! {}", route));
      return;
    }
    const int id = devices_.ids.acquire();
    // Every id waited, and this client held the one issued again: its callback is replaced.
    if (replies_.contains(id)) devices_.ids.release(id);
    // An empty callback becomes one that does nothing, since calling an empty std::function when
    // the response comes would throw.
    replies_[id] = reply ? std::move(reply) : Reply([](const nlohmann::json&) {});
    // The id and callback are already registered here, so each early return below must go through
    // forgetReply, or the id would stay taken.
    const auto package = buildDataPackage(connection_.dictionary(), MessageType::kRequest, id, route, body);
    if (!package.ok()) {
      echo(package.error);
      forgetReply(id);
      return;
    }
    if (!isConnected()) {
      echo("Client : send failed! data cannot be nil!");
      forgetReply(id);
      return;
    }
    connection_.send(package.bytes);
  }

  void notify(const std::string& route, const nlohmann::json& body) override {
    if (!sendable(route, body)) {
      echo(fmt::format("Client : notify route/message not found!!! {}", route));
      return;
    }
    // A notification expects no response, so it passes 0 and takes no id from the pool.
    const auto package = buildDataPackage(connection_.dictionary(), MessageType::kNotify, 0, route, body);
    if (!package.ok()) {
      echo(package.error);
      return;
    }
    if (!isConnected()) {
      echo("Client : send failed! data cannot be nil!");
      return;
    }
    connection_.send(package.bytes);
  }

  void on(const std::string& name, Listener listener) override { listeners_[name] = std::move(listener); }
  void off(const std::string& name) override { listeners_.erase(name); }

  void clean() override {
    disconnect();
    connection_.clean();
    // From here on `connect` only prints its line, even though the host and port are still in the
    // options.
    addressKept_ = false;
    forgetReplies();
    // The listener may destroy the client. The weak pointer is a local copy and expires with
    // `alive_`, so it can be asked afterwards without touching the object.
    const std::weak_ptr<int> alive = alive_;
    // The data is plain null here, not the record with `msg` that connection events carry.
    emit(std::string(kOnDisconnect), nullptr);
    if (alive.expired()) return;
    listeners_.clear();
  }

 private:
  // The body must be an object or an array, which may be empty; null, a number or a string is
  // refused.
  static bool sendable(const std::string& route, const nlohmann::json& body) {
    return !route.empty() && (body.is_object() || body.is_array());
  }

  void echo(std::string_view line) const {
    if (devices_.echo) devices_.echo(line);
  }

  void connectionEvent(std::string_view line, std::string_view name, const nlohmann::json& msg) {
    echo(fmt::format("Client : {}", line));
    emit(std::string(name), eventRecord(msg));
  }

  void emit(const std::string& name, nlohmann::json data) {
    const auto it = listeners_.find(name);
    if (it == listeners_.end() || !it->second) return;
    // A copy runs, so that the listener may replace or remove itself.
    const Listener listener = it->second;
    listener(ClientEvent{name, std::move(data)});
  }

  void onData(std::string_view body) {
    auto message = readDataMessage(connection_.dictionary(), body);
    if (!message) return;
    if (message->type == kPush) {
      // Pushes share the listener map with the connection events, but their data is the bare
      // decoded body.
      emit(message->route, std::move(message->body));
      return;
    }
    // The range is checked before the id is narrowed to int: 4294967297 would otherwise become 1
    // and run another request's callback.
    if (message->type != kResponse || message->id > static_cast<std::uint64_t>(RequestIds::kLast)) return;
    const auto it = replies_.find(static_cast<int>(message->id));
    if (it == replies_.end()) return;
    // Moved out and forgotten before it runs, so the callback may send a new request, even under
    // the same id, or destroy the client. A second response with this id finds nothing.
    const Reply reply = std::move(it->second);
    forgetReply(it->first);
    reply(message->body);
  }

  void forgetReply(int id) {
    // Releases only an id that was still filed here, so calling it twice for one request does not
    // free the id twice.
    if (replies_.erase(id) > 0) devices_.ids.release(id);
  }

  // The replies of a connection that is gone will never come; their ids are free again.
  void forgetReplies() {
    for (const auto& [id, reply] : replies_) devices_.ids.release(id);
    replies_.clear();
  }

  ClientDevices devices_;
  ClientOptions options_;
  bool addressKept_ = true;
  // Must stay below `devices_` and `options_`: members are built in declaration order, and this
  // one is built from both.
  Connection connection_;
  std::map<std::string, Listener, std::less<>> listeners_;
  std::map<int, Reply> replies_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace

std::unique_ptr<Client> makeClient(ClientDevices devices, ClientOptions options) {
  return std::make_unique<ProtocolClient>(std::move(devices), std::move(options));
}

}  // namespace varnolo::protocol
