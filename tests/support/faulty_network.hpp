#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/clock.hpp"
#include "platform/network.hpp"
#include "protocol/data_messages.hpp"
#include "protocol/handshake.hpp"
#include "protocol/message_codec.hpp"
#include "protocol/package_codec.hpp"
#include "protocol/route_dictionary.hpp"
#include "server/rules/wire.hpp"

namespace varnolo::testing {

// A network that passes everything to another one and numbers each operation it sees, in the order they
// happen: a socket's connection, each frame sent, each frame received, each HTTP get or download, each
// reachability probe. One chosen operation can be cut (the socket closes, the transfer fails midway), refused
// (the connection refused, a frame never answered, an error status, no host reached) or delayed (held back
// for a while of the clock's time, the later traffic of its socket held behind it). Received data messages
// can also be read, and rewritten, as JSON. Every callback runs from `poll`, never inside a call, as the
// platform has it.
class FaultyNetwork final : public platform::Network {
 public:
  enum class Kind : std::uint8_t { kConnect, kSend, kReceive, kGet, kDownload, kProbe };
  enum class Fault : std::uint8_t { kCut, kRefuse, kDelay };
  struct Operation {
    Kind kind;
    std::string what;  // the address, link or routes
  };
  // One push or reply as the game will read it; `body` may be changed.
  struct Message {
    std::string route;  // a reply's is that of the request it answers
    bool push = false;
    nlohmann::json body;
  };

  static constexpr double kDelayMs = 6000;

  FaultyNetwork(platform::Network& inner, const platform::Clock& clock)
      : inner_(&inner), clock_(&clock), http_(*this) {}

  // Puts `fault` on operation `n` (from 1) of the run.
  void faultAt(std::size_t n, Fault fault) { planned_ = Planned{n, fault}; }
  // Sees every received data message before the game, and may rewrite it.
  std::function<void(Message&)> onMessage;
  // Wall time spent so far reading and rewriting received messages for `onMessage`: the test's work, which a
  // frame that measures the game's own leaves out.
  [[nodiscard]] double rewritingMs() const { return rewritingMs_; }

  [[nodiscard]] const std::vector<Operation>& operations() const { return operations_; }
  // When the planned fault was put on its operation, on the clock; nothing while it has not been.
  [[nodiscard]] std::optional<double> faultedAtMs() const { return faultedAtMs_; }

  std::unique_ptr<platform::WebSocket> makeWebSocket() override {
    auto core = std::make_shared<SocketCore>();
    core->net = this;
    core->inner = inner_->makeWebSocket();
    return std::make_unique<Socket>(std::move(core));
  }
  platform::HttpClient& http() override { return http_; }

  platform::TransferId probe(const std::string& host, std::uint16_t port, long timeoutMs,
                             std::function<void(bool)> done) override {
    auto t = newTransfer();
    const auto fault = count(Kind::kProbe, host + ":" + std::to_string(port));
    auto finished = [this, t, done = std::move(done)](bool reachable) {
      if (t->cancelled) return;
      transfers_.erase(t->id.value);
      done(reachable);
    };
    auto start = [this, t, host, port, timeoutMs, finished] {
      if (t->cancelled) return;
      t->innerId = inner_->probe(host, port, timeoutMs, finished);
      t->started = true;
    };
    if (!fault) {
      start();
    } else if (*fault == Fault::kDelay) {
      later(kDelayMs, start);
    } else {
      later(0, [finished] { finished(false); });
    }
    return t->id;
  }
  void cancelProbe(platform::TransferId id) override {
    if (auto t = take(id)) {
      t->cancelled = true;
      if (t->started) inner_->cancelProbe(t->innerId);
    }
  }

  void poll() override {
    inner_->poll();
    // What falls due now runs; what it schedules waits for the next poll.
    const double now = clock_->monotonicMs();
    std::vector<std::function<void()>> due;
    for (auto it = events_.begin(); it != events_.end();) {
      if (it->first.first <= now) {
        due.push_back(std::move(it->second));
        it = events_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& run : due) run();
  }

 private:
  struct Planned {
    std::size_t n;
    Fault fault;
  };
  struct Transfer {
    platform::TransferId id;
    platform::TransferId innerId;
    bool started = false;
    bool cancelled = false;
  };

  // Numbers an operation; the fault planned for it, if any.
  std::optional<Fault> count(Kind kind, std::string what) {
    operations_.push_back({kind, std::move(what)});
    if (!planned_ || planned_->n != operations_.size()) return std::nullopt;
    faultedAtMs_ = clock_->monotonicMs();
    return planned_->fault;
  }
  void later(double ms, std::function<void()> run) {
    events_.emplace(std::pair{clock_->monotonicMs() + ms, nextEvent_++}, std::move(run));
  }
  std::shared_ptr<Transfer> newTransfer() {
    auto t = std::make_shared<Transfer>();
    t->id = platform::TransferId{++nextTransfer_};
    transfers_[t->id.value] = t;
    return t;
  }
  std::shared_ptr<Transfer> take(platform::TransferId id) {
    const auto it = transfers_.find(id.value);
    if (it == transfers_.end()) return nullptr;
    auto t = it->second;
    transfers_.erase(it);
    return t;
  }

  // One socket's state, shared with the callbacks that may outlive its socket.
  struct SocketCore {
    FaultyNetwork* net = nullptr;
    std::unique_ptr<platform::WebSocket> inner;
    platform::WebSocketListener listener;
    std::uint64_t generation = 0;
    bool open = false;
    // What the server's handshake set up, to read its data messages as the game will.
    protocol::RouteDictionary dictionary;
    std::map<std::uint64_t, std::string> requestRoutes;
    // Traffic held behind a delayed frame, in order, until the time given.
    double holdInUntil = 0;
    std::deque<std::function<void()>> heldIn;
    double holdOutUntil = 0;
    std::deque<std::string> heldOut;
  };

  class Socket final : public platform::WebSocket {
   public:
    explicit Socket(std::shared_ptr<SocketCore> core) : core_(std::move(core)) {}
    ~Socket() override { silence(); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    void connect(const std::string& host, std::uint16_t port, bool secure, const std::string& path,
                 platform::WebSocketListener listener) override {
      silence();
      core_->listener = std::move(listener);
      FaultyNetwork& net = *core_->net;
      const auto fault = net.count(Kind::kConnect, host + ":" + std::to_string(port) + path);
      const std::uint64_t gen = core_->generation;
      std::weak_ptr<SocketCore> weak = core_;
      auto start = [weak, gen, host, port, secure, path, cut = fault == Fault::kCut] {
        auto core = weak.lock();
        if (!core || core->generation != gen) return;
        core->inner->connect(host, port, secure, path, innerListener(core, cut));
      };
      if (!fault || *fault == Fault::kCut) {
        start();
      } else if (*fault == Fault::kDelay) {
        net.later(kDelayMs, std::move(start));
      } else {
        net.later(0, [weak, gen, host, port] {
          if (auto core = weak.lock(); core && core->generation == gen) {
            finish(*core, "cannot connect to " + host + ":" + std::to_string(port) + ": Connection refused");
          }
        });
      }
    }
    bool sendText(std::string_view bytes) override {
      if (!core_->open) return false;
      FaultyNetwork& net = *core_->net;
      const auto fault = net.count(Kind::kSend, net.noteSent(*core_, bytes));
      if (fault == Fault::kCut) {
        cutNow(core_, "cannot send: Broken pipe");
        return true;
      }
      if (fault == Fault::kRefuse) return true;  // never reaches the server
      const double now = net.clock_->monotonicMs();
      if (fault == Fault::kDelay) {
        core_->holdOutUntil = now + kDelayMs;
        std::weak_ptr<SocketCore> weak = core_;
        net.later(kDelayMs, [weak, gen = core_->generation] { flushOut(weak, gen); });
      }
      if (fault == Fault::kDelay || !core_->heldOut.empty()) {
        core_->heldOut.emplace_back(bytes);
        return true;
      }
      return core_->inner->sendText(bytes);
    }
    void close() override { silence(); }
    [[nodiscard]] bool open() const override { return core_->open; }

   private:
    // Ends the connection under way: none of its callbacks runs afterwards.
    void silence() {
      ++core_->generation;
      core_->inner->close();
      core_->open = false;
      core_->heldIn.clear();
      core_->heldOut.clear();
      core_->holdInUntil = 0;
      core_->holdOutUntil = 0;
      core_->dictionary.clear();
      core_->requestRoutes.clear();
    }

    static platform::WebSocketListener innerListener(const std::shared_ptr<SocketCore>& core,
                                                     bool cutOnOpen) {
      std::weak_ptr<SocketCore> weak = core;
      const std::uint64_t gen = core->generation;
      auto live = [weak, gen]() -> std::shared_ptr<SocketCore> {
        auto c = weak.lock();
        return c && c->generation == gen ? c : nullptr;
      };
      return {
          .onOpen =
              [live, cutOnOpen] {
                auto c = live();
                if (!c) return;
                inOrder(c, [c, cutOnOpen, gen = c->generation] {
                  c->open = true;
                  if (const auto opened = c->listener.onOpen) opened();
                  // The server takes the connection and closes it straight away.
                  if (cutOnOpen && c->generation == gen) cutNow(c, {});
                });
              },
          .onMessage =
              [live](std::string_view bytes, bool binary) {
                auto c = live();
                if (!c) return;
                FaultyNetwork& net = *c->net;
                std::string frame = net.readReceived(*c, bytes);
                const auto fault = net.count(Kind::kReceive, std::move(frame));
                if (fault == Fault::kCut) {
                  cutNow(c, "connection lost: Connection reset by peer");
                  return;
                }
                if (fault == Fault::kRefuse) return;  // the answer never comes
                std::string delivered = net.rewritten(*c, bytes);
                if (fault == Fault::kDelay) {
                  c->holdInUntil = net.clock_->monotonicMs() + kDelayMs;
                  std::weak_ptr<SocketCore> w = c;
                  net.later(kDelayMs, [w, gen = c->generation] { flushIn(w, gen); });
                }
                inOrder(c, [c, delivered = std::move(delivered), binary, gen = c->generation] {
                  if (c->generation != gen) return;
                  if (const auto received = c->listener.onMessage) received(delivered, binary);
                });
              },
          .onClose =
              [live] {
                if (auto c = live()) inOrder(c, [c] { finish(*c, std::nullopt); });
              },
          .onError =
              [live](const std::string& reason) {
                if (auto c = live()) inOrder(c, [c, reason] { finish(*c, reason); });
              },
      };
    }

    // Runs what the socket reports now, or behind the traffic held back.
    static void inOrder(const std::shared_ptr<SocketCore>& c, std::function<void()> report) {
      if (c->heldIn.empty() && c->holdInUntil <= c->net->clock_->monotonicMs()) {
        report();
      } else {
        c->heldIn.push_back(std::move(report));
      }
    }
    static void flushIn(const std::weak_ptr<SocketCore>& weak, std::uint64_t gen) {
      auto c = weak.lock();
      if (!c || c->generation != gen) return;
      c->holdInUntil = 0;
      while (!c->heldIn.empty() && c->generation == gen && c->holdInUntil == 0) {
        auto report = std::move(c->heldIn.front());
        c->heldIn.pop_front();
        report();
      }
    }
    static void flushOut(const std::weak_ptr<SocketCore>& weak, std::uint64_t gen) {
      auto c = weak.lock();
      if (!c || c->generation != gen) return;
      c->holdOutUntil = 0;
      while (!c->heldOut.empty()) {
        c->inner->sendText(c->heldOut.front());
        c->heldOut.pop_front();
      }
    }
    // The connection fails here: the socket reports `reason` (or the server's close) from the next poll.
    static void cutNow(const std::shared_ptr<SocketCore>& c, std::optional<std::string> reason) {
      const std::uint64_t gen = ++c->generation;
      c->inner->close();
      c->open = false;
      c->heldIn.clear();
      c->heldOut.clear();
      std::weak_ptr<SocketCore> weak = c;
      c->net->later(0, [weak, gen, reason = std::move(reason)] {
        if (auto core = weak.lock(); core && core->generation == gen) finish(*core, reason);
      });
    }
    // The last callback of a connection: its error, or the server's close when there is no reason.
    static void finish(SocketCore& c, const std::optional<std::string>& reason) {
      ++c.generation;
      c.open = false;
      auto listener = std::exchange(c.listener, {});
      if (reason) {
        if (listener.onError) listener.onError(*reason);
      } else if (listener.onClose) {
        listener.onClose();
      }
    }

    std::shared_ptr<SocketCore> core_;
  };

  class Http final : public platform::HttpClient {
   public:
    explicit Http(FaultyNetwork& net) : net_(&net) {}
    platform::TransferId get(const std::string& url,
                             std::function<void(const platform::HttpResponse&)> done) override {
      return net_->transfer(Kind::kGet, url, std::move(done), [this, url](auto finished) {
        return net_->inner_->http().get(url, std::move(finished));
      });
    }
    platform::TransferId download(const std::string& url, const std::filesystem::path& file,
                                  std::function<void(const platform::HttpResponse&)> done) override {
      return net_->transfer(Kind::kDownload, url, std::move(done), [this, url, file](auto finished) {
        return net_->inner_->http().download(url, file, std::move(finished));
      });
    }
    void cancel(platform::TransferId id) override {
      if (auto t = net_->take(id)) {
        t->cancelled = true;
        if (t->started) net_->inner_->http().cancel(t->innerId);
      }
    }

   private:
    FaultyNetwork* net_;
  };

  using Done = std::function<void(const platform::HttpResponse&)>;
  template <typename Start>
  platform::TransferId transfer(Kind kind, const std::string& url, Done done, Start startInner) {
    auto t = newTransfer();
    const auto fault = count(kind, url);
    auto finished = [this, t, done](const platform::HttpResponse& r) {
      if (t->cancelled) return;
      transfers_.erase(t->id.value);
      done(r);
    };
    if (!fault) {
      t->innerId = startInner(finished);
      t->started = true;
    } else if (*fault == Fault::kDelay) {
      later(kDelayMs, [t, finished, startInner]() mutable {
        if (t->cancelled) return;
        t->innerId = startInner(finished);
        t->started = true;
      });
    } else {
      platform::HttpResponse r;
      if (*fault == Fault::kCut) {
        r.error = "the transfer was cut midway";
      } else {
        r.status = kUnavailable;
      }
      later(0, [finished, r] { finished(r); });
    }
    return t->id;
  }
  static constexpr int kUnavailable = 503;

  // The routes of a sent frame, noting which route each request asked, so that its reply is named.
  std::string noteSent(SocketCore& c, std::string_view bytes) {
    std::string what;
    const auto packages = server::readClientPackages(bytes);
    if (!packages) return "?";
    for (const auto& p : *packages) {
      if (p.type != server::PackageType::Data) {
        what += what.empty() ? "" : " ";
        what += packageName(static_cast<std::uint8_t>(p.type));
        continue;
      }
      const auto m = server::readClientMessage(p.body);
      if (!m) continue;
      std::string route = m->route.value_or("");
      if (m->routeCode) {
        const std::string* known = c.dictionary.route(*m->routeCode);
        route = known != nullptr ? *known : std::to_string(*m->routeCode);
      }
      if (m->type == server::MessageType::Request) c.requestRoutes[m->id] = route;
      what += what.empty() ? "" : " ";
      what += route;
    }
    return what;
  }
  // What a received frame holds, learning the route dictionary from the handshake.
  std::string readReceived(SocketCore& c, std::string_view bytes) {
    std::string what;
    for (const auto& p : protocol::splitFrame(bytes)) {
      what += what.empty() ? "" : " ";
      if (p.type == static_cast<std::uint8_t>(protocol::PackageType::kHandshake)) {
        const auto reply = protocol::readHandshakeReply(p.body);
        if (reply.verdict == protocol::HandshakeReply::Verdict::kAccepted) c.dictionary.update(reply.reply);
      }
      if (p.type != static_cast<std::uint8_t>(protocol::PackageType::kData)) {
        what += packageName(p.type);
        continue;
      }
      const auto m = protocol::readDataMessage(c.dictionary, p.body);
      if (!m) continue;
      what += m->type == static_cast<std::uint8_t>(protocol::MessageType::kResponse) ? replyRoute(c, m->id)
                                                                                     : m->route;
    }
    return what;
  }
  [[nodiscard]] static std::string replyRoute(const SocketCore& c, std::uint64_t id) {
    const auto it = c.requestRoutes.find(id);
    return it == c.requestRoutes.end() ? "?" : it->second;
  }
  static std::string packageName(std::uint8_t type) {
    switch (type) {
      case 1:
        return "handshake";
      case 2:
        return "handshake-ack";
      case 3:
        return "heartbeat";
      case 5:
        return "kick";
      default:
        return "package " + std::to_string(type);
    }
  }
  // The frame the game receives: as it came, or with its data messages as `onMessage` left them.
  std::string rewritten(SocketCore& c, std::string_view bytes) {
    if (!onMessage) return std::string(bytes);
    const auto started = std::chrono::steady_clock::now();
    std::string out;
    for (const auto& p : protocol::splitFrame(bytes)) {
      const auto whole = std::string(
          bytes.substr(static_cast<std::size_t>(p.body.data() - bytes.data()) - protocol::kPackageHeadBytes,
                       p.body.size() + protocol::kPackageHeadBytes));
      const auto decoded = p.type == static_cast<std::uint8_t>(protocol::PackageType::kData)
                               ? protocol::decodeMessage(p.body)
                               : std::nullopt;
      const auto data = decoded ? protocol::readDataMessage(c.dictionary, p.body) : std::nullopt;
      if (!data) {
        out += whole;
        continue;
      }
      const bool reply = data->type == static_cast<std::uint8_t>(protocol::MessageType::kResponse);
      Message message{reply ? replyRoute(c, data->id) : data->route, !reply, data->body};
      onMessage(message);
      if (message.body == data->body) {
        out += whole;
        continue;
      }
      const std::string body = message.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      std::string m;
      if (reply) {
        m = server::writeResponse(data->id, body);
      } else if (const auto* code = std::get_if<protocol::RouteCode>(&decoded->route)) {
        m = server::writePush(static_cast<std::uint16_t>(code->value), body);
      } else {
        m = server::writePush(data->route, body);
      }
      out += server::writeServerPackage(server::PackageType::Data, m);
    }
    rewritingMs_ +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return out;
  }

  platform::Network* inner_;
  const platform::Clock* clock_;
  Http http_;
  std::optional<Planned> planned_;
  double rewritingMs_ = 0;
  std::optional<double> faultedAtMs_;
  std::vector<Operation> operations_;
  // Due time and order of arrival, so that what falls due together runs in the order it was put.
  std::map<std::pair<double, std::uint64_t>, std::function<void()>> events_;
  std::uint64_t nextEvent_ = 0;
  std::uint64_t nextTransfer_ = 0;
  std::map<std::uint64_t, std::shared_ptr<Transfer>> transfers_;
};

}  // namespace varnolo::testing
