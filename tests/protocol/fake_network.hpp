#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/network.hpp"

namespace varnolo::testing {

// What one WebSocket of the fake network was asked to do, and the way to play its server's side. It outlives
// the socket object, so that a test can still look at it after the client let the socket go.
struct FakeSocketLine {
  struct Attempt {
    std::string host;
    std::uint16_t port = 0;
    bool secure = false;
    std::string path;
  };

  std::vector<Attempt> attempts;
  std::vector<std::string> sent;
  int closes = 0;
  std::uint64_t lastConnect = 0;  // the network's count of connects when this one was last connected
  bool destroyed = false;
  bool isOpen = false;
  platform::WebSocketListener listener;

  [[nodiscard]] bool connecting() const { return listener.onOpen != nullptr; }

  // Each runs the client's callback as the platform would, from the loop.
  void open() {
    isOpen = true;
    run(listener.onOpen);
  }
  void receive(std::string_view bytes, bool binary = true) {
    auto callback = listener.onMessage;
    if (callback) callback(bytes, binary);
  }
  void closeFromServer() {
    isOpen = false;
    auto callback = std::move(listener);
    listener = {};
    if (callback.onClose) callback.onClose();
  }
  void fail(const std::string& reason) {
    isOpen = false;
    auto callback = std::move(listener);
    listener = {};
    if (callback.onError) callback.onError(reason);
  }

 private:
  static void run(const std::function<void()>& callback) {
    auto copy = callback;
    if (copy) copy();
  }
};

class FakeWebSocket final : public platform::WebSocket {
 public:
  FakeWebSocket(std::shared_ptr<FakeSocketLine> line, std::shared_ptr<std::uint64_t> connects)
      : line_(std::move(line)), connects_(std::move(connects)) {}
  FakeWebSocket(const FakeWebSocket&) = delete;
  FakeWebSocket& operator=(const FakeWebSocket&) = delete;
  ~FakeWebSocket() override {
    line_->destroyed = true;
    line_->listener = {};
  }

  void connect(const std::string& host, std::uint16_t port, bool secure, const std::string& path,
               platform::WebSocketListener listener) override {
    line_->attempts.push_back({host, port, secure, path});
    line_->lastConnect = ++*connects_;
    line_->isOpen = false;
    line_->listener = std::move(listener);
  }
  bool sendText(std::string_view bytes) override {
    if (!line_->isOpen) return false;
    line_->sent.emplace_back(bytes);
    return true;
  }
  void close() override {
    ++line_->closes;
    line_->isOpen = false;
    line_->listener = {};
  }
  [[nodiscard]] bool open() const override { return line_->isOpen; }

 private:
  std::shared_ptr<FakeSocketLine> line_;
  std::shared_ptr<std::uint64_t> connects_;
};

class NoHttp final : public platform::HttpClient {
 public:
  platform::TransferId get(const std::string&, std::function<void(const platform::HttpResponse&)>) override {
    throw std::logic_error("the protocol makes no HTTP requests");
  }
  platform::TransferId download(const std::string&, const std::filesystem::path&,
                                std::function<void(const platform::HttpResponse&)>) override {
    throw std::logic_error("the protocol makes no downloads");
  }
  void cancel(platform::TransferId) override {}
};

// Hands out sockets that record what they were asked and let the test speak for the server.
class FakeNetwork final : public platform::Network {
 public:
  std::unique_ptr<platform::WebSocket> makeWebSocket() override {
    lines.push_back(std::make_shared<FakeSocketLine>());
    return std::make_unique<FakeWebSocket>(lines.back(), connects_);
  }
  platform::HttpClient& http() override { return http_; }
  platform::TransferId probe(const std::string&, std::uint16_t, long, std::function<void(bool)>) override {
    throw std::logic_error("the protocol does not probe");
  }
  void cancelProbe(platform::TransferId) override {}
  void poll() override {}

  // The socket that is connecting or open and was connected last; null when none.
  [[nodiscard]] FakeSocketLine* current() const {
    FakeSocketLine* found = nullptr;
    for (const auto& line : lines) {
      if (line->destroyed || !line->connecting()) continue;
      if (found == nullptr || line->lastConnect > found->lastConnect) found = line.get();
    }
    return found;
  }

  std::vector<std::shared_ptr<FakeSocketLine>> lines;

 private:
  std::shared_ptr<std::uint64_t> connects_ = std::make_shared<std::uint64_t>(0);
  NoHttp http_;
};

}  // namespace varnolo::testing
