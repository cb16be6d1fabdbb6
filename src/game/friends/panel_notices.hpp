#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scope.hpp"
#include "game/round/round_ui_state.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

// The panel unread badge at the top right corner of the view: a red circle with the count of unread events
// (messages, requests, stored counts of new rows) since it was last reset. Counts raised while the panel is
// open are dropped.
class UnreadBadge {
 public:
  static constexpr float kRadius = 35;

  UnreadBadge(const ScreenContext& context, const RoundUiState& state);
  UnreadBadge(const UnreadBadge&) = delete;
  UnreadBadge& operator=(const UnreadBadge&) = delete;
  ~UnreadBadge();

  void createMainNotification();
  void showMainNotification();
  void hideMainNotification();
  // One more unread event, then showMainNotification.
  void add();
  // The close button: hidden, its text "0", the count kept.
  void hideShowingZero();
  void toFront();
  void remove();

  [[nodiscard]] std::int64_t count() const { return wholeTxtCnt_; }
  [[nodiscard]] bool shown() const;
  [[nodiscard]] std::string text() const;

 private:
  const ScreenContext* context_;
  const RoundUiState* state_;
  std::shared_ptr<engine::Group> group_;  // `_mainNotGroup`, above the scene
  engine::Handle<engine::Text> text_;
  std::int64_t wholeTxtCnt_ = 0;
};

// The short bubbles beside the friends tab that show who wrote, at most three, each for 5 s.
class OutsideBubbles {
 public:
  static constexpr double kLifeMs = 5000;
  static constexpr std::size_t kMost = 3;

  OutsideBubbles(const ScreenContext& context, engine::Handle<engine::Group> panelGroup, Vec2 anchor);
  OutsideBubbles(const OutsideBubbles&) = delete;
  OutsideBubbles& operator=(const OutsideBubbles&) = delete;
  ~OutsideBubbles();

  // `avatar` 2 shows the sender's cached picture when there is one.
  void show(const std::string& text, const std::string& name, const std::string& senderId,
            std::int64_t avatar);
  [[nodiscard]] std::size_t count() const { return bubbles_.size(); }
  // The text a bubble shows for a message, and its width.
  [[nodiscard]] static std::string bubbleText(const std::string& message);
  [[nodiscard]] static float bubbleWidth(const std::string& message);

 private:
  struct Bubble {
    engine::Handle<engine::Image> image;
    engine::Handle<engine::DisplayObject> picture;
    engine::Handle<engine::Text> text;
  };
  void removeOldest();

  const ScreenContext* context_;
  engine::Handle<engine::Group> panelGroup_;
  Vec2 anchor_;
  std::deque<Bubble> bubbles_;  // oldest first
  std::unique_ptr<engine::Scope> scope_;
};

}  // namespace varnolo::game
