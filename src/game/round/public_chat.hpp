#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "game/foundation/texture_manager.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

namespace chat_frames {
inline constexpr FrameRef kShow{Atlas::InGame, "showchat"};
inline constexpr FrameRef kHide{Atlas::InGame, "hidechat"};
inline constexpr std::array kAll{kShow, kHide};
}  // namespace chat_frames

// The room's public chat over the left of the drawing: lines that the server pushes, coloured by whether they
// tell of a right guess, in a locked view that scrolls by itself. Two tabs hide and show the view, and the
// choice is kept across rounds and runs. One per round; `clear` ends it.
class PublicChat {
 public:
  static constexpr float kTallHeight = 700;
  static constexpr float kShortHeight = 450;
  static constexpr double kTabMoveMs = 200;

  explicit PublicChat(const ScreenContext& context);
  PublicChat(const PublicChat&) = delete;
  PublicChat& operator=(const PublicChat&) = delete;
  ~PublicChat();

  void createPublicChatUI(engine::Group& parent);
  // Nothing for an absent message or a chat without its view.
  void addMessagesToPublicScrollView(const std::optional<std::string>& msg, bool guessFlag);
  // The view's short form while the keyboard is raised, its tall form otherwise; both given: short first.
  void transNPosition(bool shrunk, bool expanded);
  void positionToZero(bool shortForm);
  void clear();
  [[nodiscard]] bool exists() const;
  [[nodiscard]] bool viewShown() const;
  [[nodiscard]] std::size_t lineCount() const;
  // Where the next line goes in the view's content, and how far below the view's top a scrolled line lands.
  [[nodiscard]] float yPos() const;
  [[nodiscard]] float changePosVal() const;
  [[nodiscard]] engine::Handle<engine::ScrollView> view() const;
  [[nodiscard]] engine::Handle<engine::Image> showTab() const;
  [[nodiscard]] engine::Handle<engine::Image> hideTab() const;

 private:
  // The tabs' movement to show or hide the view.
  void toggle(bool show);

  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace varnolo::game
