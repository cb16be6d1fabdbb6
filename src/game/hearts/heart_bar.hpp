#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scope.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

// The gift-heart bar: the hearts the player may still give away, and the countdown to their refill. The
// menu, the round and the leaderboards show it while hearts are given. The count and the time left live in
// the player's store; the bar only shows them and runs the countdown.
class HeartBar {
 public:
  static constexpr std::int64_t kFullHearts = 10;
  // An unset stored time counts as this, and so does one above kLongestRefillSeconds.
  static constexpr std::int64_t kRefillSeconds = 300;
  static constexpr std::int64_t kLongestRefillSeconds = 1000;
  static constexpr double kTickMs = 1000;
  static constexpr double kShakePeriodMs = 2000;
  static constexpr double kBlinkMs = 700;
  static constexpr float kDimmedAlpha = 0.1f;

  // What one build of the bar shows. Gifting takes hearts off and blinks the gift box; a refill builds a new
  // record and the old one's parts are gone.
  struct Record {
    engine::Handle<engine::Image> heartBar;  // the base
    engine::Handle<engine::Image> heartBarBlinking;
    engine::Handle<engine::Text> noHeartsText;
    engine::Handle<engine::Image> heartBox;
    // One per gift heart left when built, from the left; empty when built with none.
    std::vector<engine::Handle<engine::Image>> hearts;
  };

  explicit HeartBar(const ScreenContext& context);
  HeartBar(const HeartBar&) = delete;
  HeartBar& operator=(const HeartBar&) = delete;
  ~HeartBar();

  // Builds the bar with its base's left edge at (x, y) in this object's bar group, which goes into `parent`;
  // false (and nothing built) while this object already has a bar.
  bool createHeartBar(engine::Group& parent, float x, float y);
  // The bar group: it stays through `clear` and refills, so a hidden bar refills hidden.
  [[nodiscard]] engine::Handle<engine::Group> group() const { return grp_; }
  // The current record; null before the first build and after `clear`.
  [[nodiscard]] const Record* heartBarTableUI() const { return record_.get(); }
  // Stops the countdown and the wiggle and removes the bar's parts; the group stays.
  void clear();
  // Stops the refill countdown and forgets the seconds it last showed.
  void clearTimer();
  // (Re)starts the refill countdown from the stored time; at its end the hearts are back to ten, the bar is
  // rebuilt and `onRefilled` runs.
  void startTimerForNoHearts(std::function<void()> onRefilled = {});
  // Ten gift hearts again, the bar rebuilt where it was.
  void resetHeartBar(const std::function<void()>& onRebuilt = {});
  // Seconds left at the countdown's last tick; nothing before its first tick and after `clearTimer`.
  [[nodiscard]] std::optional<std::int64_t> getTheRemainTime() const { return sec_; }
  // Whether a refill countdown runs.
  [[nodiscard]] bool counting() const;

  // The gift box stops wiggling.
  void stopGiftBoxShake();
  // Fades `object` to 0.1 and back while `counter` stays at 3 or less, adding 1 each time it comes back; it
  // ends dimmed. Two blinks share the counter.
  void fadeInOut(const std::shared_ptr<engine::DisplayObject>& object, double ms = kBlinkMs);
  int counter = 0;

  // Expires with this object: for work that may outlive it.
  [[nodiscard]] std::weak_ptr<void> lifetime() const { return scope_->token(); }

  // "Refreshes in 4m 59s".
  [[nodiscard]] static std::string countdownText(std::int64_t seconds);

 private:
  struct Countdown {
    std::int64_t left;
    std::int64_t countAtStart;
    std::function<void()> onRefilled;
  };
  void startGiftBoxShake();
  void tick(Countdown& countdown);

  const ScreenContext* context_;
  // The bar's own work: countdown and blinks.
  std::unique_ptr<engine::Scope> scope_;
  // One build's work (the wiggle); reset with its record.
  std::unique_ptr<engine::Scope> recordScope_;
  engine::Handle<engine::Group> grp_;
  engine::Handle<engine::Group> parent_;
  float x_ = 0, y_ = 0;
  std::unique_ptr<Record> record_;
  engine::TaskId shakeTimer_;
  engine::TaskId timerVariable_;
  std::optional<std::int64_t> sec_;
};

}  // namespace varnolo::game
