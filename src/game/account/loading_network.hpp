#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/account/entry_records.hpp"
#include "game/network/network_facade.hpp"
#include "platform/network.hpp"

namespace varnolo::engine {
class Scope;
}  // namespace varnolo::engine

namespace varnolo::game {

class ConnectProcedure;

// What the loading scene asks of the network layer. Every answer comes later from the loop, and only while
// the given scope lives. `FacadeLoadingNetwork` is the game's; tests play it.
class LoadingNetwork {
 public:
  virtual ~LoadingNetwork() = default;
  [[nodiscard]] virtual bool isConnected() const = 0;
  virtual void probe(const engine::Scope& scope, std::function<void(bool reachable)> done) = 0;
  // A GET of a file store's address.
  virtual void fetch(const engine::Scope& scope, const std::string& url,
                     std::function<void(const platform::HttpResponse&)> done) = 0;
  // Installs the reconnecting listener set and connects at once.
  virtual void connectWith(ReconnectListeners listeners) = 0;
  virtual void disconnect() = 0;
  // Dropped while not connected; `reply` may be empty.
  virtual void request(std::string_view route, nlohmann::json body, Reply reply) = 0;
  virtual void download(const engine::Scope& scope, const std::string& url, const std::string& fileName,
                        std::function<void()> done, std::function<void()> failed) = 0;
  // Extracts a temporary archive into the temporary directory; false when it could not.
  virtual bool unzip(const std::string& archiveName) = 0;
  [[nodiscard]] virtual std::optional<nlohmann::json> readJsonForTextFile(
      const std::string& fileName) const = 0;
  virtual void showMaintenance() = 0;
  virtual void showAppUpdateAvailable(const UpdateMessage& message) = 0;
  // The details every screen reads after an accepted entry.
  virtual void setDetails(const EntryDetails& details) = 0;
};

// The loading scene's network over the game's facade and connect procedure, which outlive it.
class FacadeLoadingNetwork final : public LoadingNetwork {
 public:
  FacadeLoadingNetwork(NetworkFacade& facade, ConnectProcedure& procedure)
      : facade_(&facade), procedure_(&procedure) {}

  [[nodiscard]] bool isConnected() const override { return facade_->isConnected(); }
  void probe(const engine::Scope& scope, std::function<void(bool reachable)> done) override;
  void fetch(const engine::Scope& scope, const std::string& url,
             std::function<void(const platform::HttpResponse&)> done) override;
  void connectWith(ReconnectListeners listeners) override;
  void disconnect() override { facade_->disconnect(); }
  void request(std::string_view route, nlohmann::json body, Reply reply) override;
  void download(const engine::Scope& scope, const std::string& url, const std::string& fileName,
                std::function<void()> done, std::function<void()> failed) override;
  bool unzip(const std::string& archiveName) override;
  [[nodiscard]] std::optional<nlohmann::json> readJsonForTextFile(
      const std::string& fileName) const override {
    return facade_->readJsonForTextFile(fileName);
  }
  void showMaintenance() override { facade_->showMaintenance(); }
  void showAppUpdateAvailable(const UpdateMessage& message) override {
    facade_->showAppUpdateAvailable(message);
  }
  void setDetails(const EntryDetails& details) override;

 private:
  NetworkFacade* facade_;
  ConnectProcedure* procedure_;
};

}  // namespace varnolo::game
