#include "game/hearts/heart_gifting.hpp"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "engine/time/transitions.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/json_fields.hpp"
#include "game/hearts/heart_animation.hpp"
#include "game/hearts/heart_bar.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"

namespace varnolo::game {

namespace {

constexpr float kBarHiddenAlpha = 0.1f;
constexpr std::int64_t kLastGiftRefillSeconds = HeartBar::kRefillSeconds;
constexpr std::int64_t kNoGiftHeartLeft = -1;
constexpr std::string_view kRid = "m";

// What a sendHeart reply carries; a refusal (a `code`, or no object at all) is none.
struct SendHeartReply {
  std::optional<std::int64_t> reward;
  std::optional<std::int64_t> sec;  // whole seconds, never negative
  std::optional<std::int64_t> hearts;
};

// A number rounded to the nearest whole one, or nothing when the result does not fit.
std::optional<std::int64_t> roundedWhole(std::optional<double> number) {
  if (!number) return std::nullopt;
  return json_fields::exactWhole(std::round(*number));
}

std::optional<SendHeartReply> readSendHeartReply(const nlohmann::json& reply) {
  if (!reply.is_object() || reply.contains("code")) return std::nullopt;
  SendHeartReply record;
  record.reward = roundedWhole(json_fields::number(reply, "reward"));
  if (const auto sec = json_fields::number(reply, "sec")) record.sec = roundedWhole(std::fabs(*sec));
  if (const nlohmann::json* hearts = json_fields::member(reply, "hearts")) {
    record.hearts = roundedWhole(json_fields::number(*hearts, "hearts"));
  }
  return record;
}

}  // namespace

// The pending batch and its timer, apart from the screen: the screen holds it, and so does its timer and
// every reply on its way, so a batch whose screen went is still sent and its reply still stored. It keeps
// only the services of the context, which outlive every screen.
struct HeartGifting::Outbox {
  explicit Outbox(const ScreenContext& screen) : context(screen), scope(screen.engine.makeScope()) {}

  ScreenContext context;
  std::unique_ptr<engine::Scope> scope;
  std::map<std::string, std::int64_t> heartSendArr;
  engine::TaskId timer;
  // The bar of the latest gift; its countdown restarts with the reply while it exists and shows a bar.
  HeartBar* bar = nullptr;
  std::weak_ptr<void> barAlive;
  // The screen's part of a reply, guarded by the screen's scope.
  std::function<void(const SendHeartReply&)> onScreen;

  static void restart(const std::shared_ptr<Outbox>& self) {
    self->scope->cancel(self->timer);
    self->timer = self->scope->after(kBatchMs, [self] { send(self); });
  }

  static void send(const std::shared_ptr<Outbox>& self) {
    // The request keeps this batch; the next gifts start a new one.
    const auto batch = std::exchange(self->heartSendArr, {});
    const auto& from = self->context.player.localId();
    if (!from) return;
    nlohmann::json body{{"from", *from}, {"to", batch}, {"rid", kRid}};
    self->context.network.request(routes::kSendHeart, std::move(body),
                                  [self, bar = self->bar, barAlive = self->barAlive](
                                      const nlohmann::json& reply) { self->received(reply, bar, barAlive); });
  }

  void received(const nlohmann::json& reply, HeartBar* replyBar, const std::weak_ptr<void>& replyBarAlive) {
    const auto record = readSendHeartReply(reply);
    if (!record) return;
    PlayerState& player = context.player;
    if (record->sec) player.setHeartRefillSeconds(*record->sec);
    if (record->hearts) player.setHearts(*record->hearts);
    if (onScreen) onScreen(*record);
    // A bar that went, or was cleared with its scene, is left alone.
    if (replyBarAlive.expired() || replyBar->heartBarTableUI() == nullptr) return;
    replyBar->clearTimer();
    replyBar->startTimerForNoHearts();
  }
};

HeartGifting::HeartGifting(const ScreenContext& context, std::function<void(std::int64_t)> onHearts)
    : context_(&context),
      onHearts_(std::move(onHearts)),
      scope_(context.engine.makeScope()),
      outbox_(std::make_shared<Outbox>(context)),
      reward_(context) {
  outbox_->onScreen = scope_->guard([this](const SendHeartReply& reply) {
    rewardValueHeart_ = reply.reward;
    if (reply.hearts && onHearts_) onHearts_(*reply.hearts);
  });
}

HeartGifting::~HeartGifting() = default;

const std::map<std::string, std::int64_t>& HeartGifting::pending() const {
  return outbox_->heartSendArr;
}

void HeartGifting::sendLoveBtn(const Tap& tap, HeartBar& bar) {
  auto grp = bar.group().lock();
  if (!grp || bar.heartBarTableUI() == nullptr) return;
  scope_->cancel(timerForHeartBar_);
  // A tap while the bar fades out keeps it: the fade stops and the bar is whole again.
  if (fadeTrans_) {
    context_->engine.transitions().cancel(fadeTrans_);
    fadeTrans_ = {};
    grp->setAlpha(1);
  }
  grp->setVisible(true);
  // Of two taps less than the guard apart only the second gives a heart.
  if (timerHeart_) {
    scope_->cancel(timerHeart_);
    giveHeart(tap, bar);
    return;
  }
  timerHeart_ = scope_->after(kTapGuardMs, [this, tap, target = &bar, alive = bar.lifetime()] {
    if (!alive.expired()) giveHeart(tap, *target);
  });
}

void HeartGifting::giveHeart(const Tap& tap, HeartBar& bar) {
  const HeartBar::Record* record = bar.heartBarTableUI();
  if (record == nullptr) return;
  PlayerState& player = context_->player;
  std::int64_t left = player.giftHeartsLeft().value_or(0);
  if (left <= 0) {
    context_->play(Sound::NoHeart);
    bar.stopGiftBoxShake();
    if (auto box = record->heartBox.lock()) box->setVisible(false);
    if (auto text = record->noHeartsText.lock()) text->setVisible(true);
    bar.counter = 0;
    if (auto blinking = record->heartBarBlinking.lock()) {
      blinking->setVisible(true);
      bar.fadeInOut(blinking, kNoHeartBlinkMs);
    }
    restartHideTimer(bar);
    return;
  }

  context_->play(Sound::HeartSent);
  context_->log(tap.analyticsName);
  std::erase_if(animations_, [](const auto& animation) { return !animation->playing(); });
  auto animation = std::make_unique<HeartAnimation>(context_->engine);
  animation->createAnimationForSendingHearts(tap.animationParent, tap.animationAt.x, tap.animationAt.y);
  animations_.push_back(std::move(animation));

  --left;
  if (left < static_cast<std::int64_t>(record->hearts.size())) {
    if (auto icon = record->hearts[static_cast<std::size_t>(left)].lock()) icon->removeFromParent();
  }
  ++outbox_->heartSendArr[tap.receiver];
  if (left == 0) {
    reward_.createRewardPOPUP(rewardValueHeart_.value_or(kDefaultReward), RewardPopup::kHeartReward);
    // The refill starts from a full wait unless one runs already, and the count goes first so that the
    // countdown shows itself.
    const auto& stored = player.heartRefillSeconds();
    if (!stored || *stored <= 0) player.setHeartRefillSeconds(kLastGiftRefillSeconds);
    player.setGiftHeartsLeft(kNoGiftHeartLeft);
    bar.startTimerForNoHearts();
  } else {
    player.setGiftHeartsLeft(left);
  }
  outbox_->bar = &bar;
  outbox_->barAlive = bar.lifetime();
  Outbox::restart(outbox_);
  restartHideTimer(bar);
}

void HeartGifting::restartHideTimer(HeartBar& bar) {
  scope_->cancel(timerForHeartBar_);
  timerForHeartBar_ = scope_->after(kHideBarMs, [this, grp = bar.group()] {
    auto group = grp.lock();
    if (!group) return;
    engine::TransitionSpec fade;
    fade.alpha = kBarHiddenAlpha;
    fade.timeMs = kFadeBarMs;
    fade.easing = engine::Easing::InOutQuad;
    fade.onComplete = [this, grp] {
      timerForHeartBar_ = {};
      fadeTrans_ = {};
      if (auto g = grp.lock()) {
        g->setVisible(false);
        g->setAlpha(1);
      }
    };
    fadeTrans_ = scope_->transition(group, std::move(fade));
  });
}

}  // namespace varnolo::game
