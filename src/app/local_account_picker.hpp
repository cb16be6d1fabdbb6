#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "platform/standin/local_sign_in.hpp"

namespace varnolo::app {

// The card on which a player of the local server picks one of its accounts, or cancels: drawn on top of
// the stage over a dimmer that swallows every touch, the line that says which server offers them, one button
// for each account, labelled as the account is, and "Cancel". A tap answers once and takes the card away.
// Must not outlive the engine; once it is gone, a choice that waits is never answered.
class LocalAccountPicker {
 public:
  static constexpr std::string_view kTitle = "Sign in with a local account";
  static constexpr std::string_view kCancel = "Cancel";

  // `offeredBy` names the server whose accounts these are, e.g. "Offered by the server at 10.0.0.5:7001".
  LocalAccountPicker(engine::Engine& engine, std::string offeredBy);
  LocalAccountPicker(const LocalAccountPicker&) = delete;
  LocalAccountPicker& operator=(const LocalAccountPicker&) = delete;
  ~LocalAccountPicker();

  // Shows the card; a card already shown is answered as cancelled first.
  void show(const std::vector<platform::LocalAccount>& accounts, platform::AccountChoice answer);
  [[nodiscard]] bool showing() const;
  // The picker for the stand-ins; it must not outlive this object.
  [[nodiscard]] platform::AccountPicker picker();

 private:
  struct Shown;
  void close(std::optional<std::size_t> chosen);

  engine::Engine& engine_;
  std::string offeredBy_;
  std::shared_ptr<Shown> shown_;
};

}  // namespace varnolo::app
