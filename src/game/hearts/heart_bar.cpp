/*
 * Builds the gift-heart bar in one group and, when no heart is left, counts the stored refill time
 * down to a full bar. createHeartBar reads the stored count and shows either hearts or a text with
 * a countdown. Each tick writes the time back to the store, and the last one calls resetHeartBar,
 * which sets the count, clears the old parts and builds again at the remembered place. The wiggle
 * lives in recordScope_ and ends with each build, the countdown and the blinks in scope_.
 */
#include "game/hearts/heart_bar.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/time/transitions.hpp"
#include "game/account/player_state.hpp"
#include "game/hearts/heart_frames.hpp"

namespace varnolo::game {

namespace {

constexpr float kTextSize = 35;
constexpr float kTextRight = 60;
constexpr float kGiftBoxAbove = 10;
constexpr float kFirstHeartRight = 40;
constexpr float kHeartsAbove = 2;
constexpr float kHeartOverlap = 3;
const Color kMagenta{1, 0, 1, 1};

// Each wiggle is five tilts 150 ms apart, each set straight 100 ms and 200 ms later.
constexpr double kTiltMs = 150;
constexpr int kTilts = 5;
constexpr double kStraightenMs = 100;
constexpr int kStraightens = 2;
constexpr float kTiltDegrees = 10;

// Blinks come back while the counter is at this or below.
constexpr int kLastBlink = 3;
constexpr std::int64_t kSecondsPerMinute = 60;

// `group` must be owned by a shared_ptr; otherwise the handle comes out empty and the bar is put
// into no parent.
engine::Handle<engine::Group> handleOf(engine::Group& group) {
  return engine::Handle<engine::Group>(
      std::static_pointer_cast<engine::Group>(group.weak_from_this().lock()));
}

}  // namespace

HeartBar::HeartBar(const ScreenContext& context)
    : context_(&context), scope_(context.engine.makeScope()), recordScope_(context.engine.makeScope()) {}

// `clear` leaves the group in its parent, so it is taken out here.
HeartBar::~HeartBar() {
  clear();
  if (auto grp = grp_.lock()) grp->removeFromParent();
}

bool HeartBar::createHeartBar(engine::Group& parent, float x, float y) {
  if (record_ && record_->heartBar.alive()) return false;
  parent_ = handleOf(parent);
  x_ = x;
  y_ = y;
  auto grp = grp_.lock();
  // The handle does not own the group: the local `grp` keeps a new one alive until the parent
  // takes it at the end.
  if (!grp) {
    grp = std::make_shared<engine::Group>();
    grp_ = grp;
  }
  TextureManager& textures = context_->textures;
  auto record = std::make_unique<Record>();

  auto base = grp->insert(textures.frameImage(heart_frames::kBarBase));
  base->setAnchor(0, 0.5f);
  base->setPosition(x, y);
  record->heartBar = base;

  auto blinking = grp->insert(textures.frameImage(heart_frames::kGiftBoxBlink));
  blinking->setAnchor(0, 0.5f);
  blinking->setPosition(x, y);
  blinking->setVisible(false);
  record->heartBarBlinking = blinking;

  auto text = grp->add<engine::Text>(context_->fonts(), std::string(),
                                     context_->style(FontKey::Bold, kTextSize, kMagenta));
  text->setAnchor(0, 0.5f);
  text->setPosition(x + kTextRight, y);
  text->setVisible(false);
  record->noHeartsText = text;

  auto box = grp->insert(textures.frameImage(heart_frames::kGiftBox));
  box->setPosition(x, y - kGiftBoxAbove);
  box->setVisible(false);
  record->heartBox = box;

  // An unset count and the -1 stored after the last gift both lead to the text and the countdown.
  const std::int64_t count = context_->player.giftHeartsLeft().value_or(0);
  record_ = std::move(record);
  if (count > 0) {
    box->setVisible(true);
    // With x = 0 and hearts 30 wide, the left edges fall at 40, 67 and 94.
    float left = x + kFirstHeartRight;
    // The server's count may be anything; the bar has room for a full allowance.
    for (std::int64_t i = 0; i < std::min(count, kFullHearts); ++i) {
      auto heart = grp->insert(textures.frameImage(heart_frames::kGiftHeart));
      heart->setAnchor(0, 0.5f);
      heart->setPosition(left, y - kHeartsAbove);
      left += heart->width() - kHeartOverlap;
      record_->hearts.push_back(heart);
    }
  } else {
    text->setVisible(true);
    startTimerForNoHearts();
  }
  startGiftBoxShake();
  if (auto into = parent_.lock()) into->insert(grp);
  return true;
}

void HeartBar::startGiftBoxShake() {
  recordScope_->cancel(shakeTimer_);
  shakeTimer_ = recordScope_->repeat(kShakePeriodMs, 0, [this] {
    recordScope_->repeat(kTiltMs, kTilts, [this] {
      if (!record_) return;
      const auto box = record_->heartBox;
      if (auto b = box.lock()) b->setRotation(kTiltDegrees);
      // The second straightening of one tilt falls 50 ms into the next, so the first tilt lasts
      // 100 ms and the later ones 50 ms. The box's handle is copied, so this never reaches for a
      // newer record's box.
      recordScope_->repeat(kStraightenMs, kStraightens, [box] {
        if (auto b = box.lock()) b->setRotation(0);
      });
    });
  });
}

void HeartBar::stopGiftBoxShake() {
  // Only the two-second repeat stops; tilts already queued are separate tasks and run out, leaving
  // the box straight.
  recordScope_->cancel(shakeTimer_);
}

bool HeartBar::counting() const {
  return scope_->pending(timerVariable_);
}

void HeartBar::clearTimer() {
  scope_->cancel(timerVariable_);
  sec_.reset();
}

void HeartBar::clear() {
  clearTimer();
  // The wiggle and its tilts under way end with the parts they move.
  recordScope_->reset();
  shakeTimer_ = {};
  if (!record_) return;
  const auto remove = [](const auto& handle) {
    if (auto object = handle.lock()) object->removeFromParent();
  };
  remove(record_->heartBar);
  remove(record_->heartBox);
  remove(record_->noHeartsText);
  remove(record_->heartBarBlinking);
  // Hearts already given away may have dead handles, which `remove` skips.
  for (const auto& heart : record_->hearts) remove(heart);
  record_.reset();
}

void HeartBar::startTimerForNoHearts(std::function<void()> onRefilled) {
  PlayerState& player = context_->player;
  // Read once, for the whole countdown: a caller that changes the count must store it before
  // starting.
  const std::int64_t countAtStart = player.giftHeartsLeft().value_or(0);
  if (countAtStart <= 0 && record_) {
    if (auto text = record_->noHeartsText.lock()) text->setVisible(true);
  }
  // A stored 1000 is kept, 1200 becomes 300, and 0 or less is kept and refills at the first tick.
  std::int64_t left = kRefillSeconds;
  if (const auto& stored = player.heartRefillSeconds()) {
    if (*stored <= kLongestRefillSeconds) left = *stored;
  } else {
    player.setHeartRefillSeconds(kRefillSeconds);
  }
  scope_->cancel(timerVariable_);
  // A repeating timer runs a copy of its callback, so the running count lives beside it.
  auto countdown = std::make_shared<Countdown>(Countdown{left, countAtStart, std::move(onRefilled)});
  // A due time (0 or below) runs until the first tick refills.
  const int ticks = left > 0 ? static_cast<int>(left) : 0;
  // From 300 the first tick shows 4m 59s and the 300th reaches 0 and refills.
  timerVariable_ = scope_->repeat(kTickMs, ticks, [this, countdown] {
    tick(*countdown);
    if (countdown->left > 0) return;
    // The 0 in the store marks that no refill is under way, so the next last gift begins a full
    // wait.
    context_->player.setHeartRefillSeconds(0);
    scope_->cancel(timerVariable_);
    // The reset cancels this very timer, but the running copy still shares `countdown`, so the
    // reference to `onRefilled` stays valid.
    resetHeartBar(countdown->onRefilled);
  });
}

void HeartBar::tick(Countdown& countdown) {
  const std::int64_t left = --countdown.left;
  context_->player.setHeartRefillSeconds(left);
  if (record_) {
    if (auto text = record_->noHeartsText.lock()) {
      text->setText(countdownText(left));
      // Only a countdown that began with no gift heart left shows itself.
      text->setVisible(countdown.countAtStart <= 0);
    }
  }
  sec_ = left;
}

// The order matters: createHeartBar reads the count, so a late 10 would build an empty bar with a
// new countdown, and it refuses to build while the old record stands. `onRebuilt` runs even when
// the parent has gone.
void HeartBar::resetHeartBar(const std::function<void()>& onRebuilt) {
  context_->player.setGiftHeartsLeft(kFullHearts);
  clear();
  // The bar goes back where it was; a parent that went takes no new bar.
  if (auto parent = parent_.lock()) createHeartBar(*parent, x_, y_);
  if (onRebuilt) onRebuilt();
}

// The caller sets `counter` to 0 first. From 0 the object dims five times and comes back four
// times, nine fades in all, or 900 ms at 100 ms each; from 4 it dims once and stays so.
void HeartBar::fadeInOut(const std::shared_ptr<engine::DisplayObject>& object, double ms) {
  if (!object) return;
  engine::TransitionSpec out;
  out.alpha = kDimmedAlpha;
  out.timeMs = ms;
  out.easing = engine::Easing::InOutQuad;
  out.onComplete = [this, weak = std::weak_ptr<engine::DisplayObject>(object), ms] {
    auto target = weak.lock();
    if (!target || counter > kLastBlink) return;
    ++counter;
    engine::TransitionSpec back;
    back.alpha = 1;
    back.timeMs = ms;
    back.easing = engine::Easing::InOutQuad;
    back.onComplete = [this, weak, ms] {
      if (auto again = weak.lock()) fadeInOut(again, ms);
    };
    scope_->transition(target, std::move(back));
  };
  scope_->transition(object, std::move(out));
}

std::string HeartBar::countdownText(std::int64_t seconds) {
  // A refill time already past due reaches the tick as a negative number and shows as 0m 00s; 65
  // gives 1m 05s.
  seconds = std::max<std::int64_t>(seconds, 0);
  return fmt::format("Refreshes in {}m {:02}s", seconds / kSecondsPerMinute, seconds % kSecondsPerMinute);
}

}  // namespace varnolo::game
