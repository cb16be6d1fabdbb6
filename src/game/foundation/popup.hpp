#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/group.hpp"
#include "engine/time/scope.hpp"

namespace varnolo::game {

class Game;

// What an overlay shows and does; every field is optional.
struct PopupOptions {
  std::optional<std::string> title;  // message: the heading
  std::optional<std::string> text;   // message: the body; its line breaks break the lines
  std::function<void()> onRelease;   // message: the action button was released; the button then hides
  std::function<void()> onClose;     // message: the close button was released, after the overlay went
  bool destroy = false;              // message: the action button leaves the overlay on screen
  bool noClose = false;              // message: no close button
  bool maintenance = false;          // message: the action button is "okay" instead of "reconnect"
  bool appUpdate = false;            // message: the same as maintenance
  bool rateUs = false;               // with `special`: the rate-us prompt
};

// The one full-screen overlay through which the game tells the player about the state of the system (lost
// connection, maintenance, an update) and asks for a rating. Showing one removes the one that is there,
// without running its callbacks.
class Popup {
 public:
  static constexpr float kDimmerAlpha = 0.9f;
  static constexpr float kMessageBaseScale = 1.4f;
  static constexpr float kSmallButtonScale = 0.6f;
  static constexpr float kTitleSize = 90;
  static constexpr float kTextSize = 58;

  explicit Popup(Game& game);
  Popup(const Popup&) = delete;
  Popup& operator=(const Popup&) = delete;
  ~Popup();

  // `special` false: the message variant. `special` true with `rateUs`: the rate-us prompt, which calls
  // `onShown` with true as it opens and with false when one of its buttons closes it.
  void show(const PopupOptions& options, bool special = false, const std::function<void(bool)>& onShown = {});
  // Removes the overlay on screen, if any; none of its callbacks run.
  void destroy();
  [[nodiscard]] bool isShowing() const { return current_.alive(); }

 private:
  std::shared_ptr<engine::Group> open();
  void showMessage(const PopupOptions& options);
  void showRateUs(const std::function<void(bool)>& onShown);
  void close(const engine::Group* overlay);

  Game* game_;
  std::unique_ptr<engine::Scope> scope_;
  engine::Handle<engine::Group> current_;
};

}  // namespace varnolo::game
