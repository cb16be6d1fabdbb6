#include "game/hearts/reward_video_button.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/engine.hpp"
#include "game/account/admob.hpp"
#include "game/account/player_state.hpp"
#include "game/dialogs/pop_up.hpp"
#include "game/foundation/json_fields.hpp"
#include "game/foundation/preferences.hpp"
#include "game/foundation/system_events.hpp"
#include "game/game.hpp"
#include "game/hearts/reward_popup.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;

constexpr Color kWhite{1, 1, 1, 1};
constexpr float kAmountSize = 30;
constexpr float kLabelSize = 35;
constexpr double kSecondsPerMinute = 60;

// Offsets of the parts from the point the button is built around.
constexpr Vec2 kButtonAt{-20, 0};
constexpr Vec2 kHeartAt{-20, 10};
constexpr Vec2 kAmountAt{60, 13};
constexpr Vec2 kFreeHeartsAt{40, -25};
constexpr Vec2 kNextRewardAt{30, -25};
constexpr Vec2 kTimerAt{30, 15};

// MM:SS of the seconds left. Minutes are not wrapped at the hour, so that a cooldown of more than an hour
// never reads as over.
std::string minutesSeconds(double seconds) {
  // The server's cooldown comes as any number; past this many seconds the clock stands still.
  constexpr double kLongestSeconds = 1e15;
  const double shown = seconds > 0 ? std::min(seconds, kLongestSeconds) : 0.0;
  const auto whole = static_cast<std::int64_t>(std::floor(shown));
  const auto perMinute = static_cast<std::int64_t>(kSecondsPerMinute);
  return fmt::format("{:02}:{:02}", whole / perMinute, whole % perMinute);
}

template <class T>
void remove(const engine::Handle<T>& part) {
  if (auto p = part.lock()) p->removeFromParent();
}

// What a claim's reply changes in the store; it outlives the screen that asked, so that a reward the server
// paid is never claimed again.
struct ClaimStore {
  PlayerState* player;
  Preferences* preferences;

  // False for a refusal: a reply that carries `code`, or one that is no record.
  bool take(const json& reply) const {
    if (!reply.is_object() || json_fields::member(reply, "code") != nullptr) return false;
    player->setRewardVideoSeconds(json_fields::number(reply, "sec"));
    preferences->save(preference_keys::kAdWatched, 0);
    return true;
  }
};

}  // namespace

RewardVideoButton::RewardVideoButton(const ScreenContext& context)
    : context_(&context),
      scope_(context.engine.makeScope()),
      mainMenu_(context.textures.getTexture(Atlas::MainMenu)),
      popup_(std::make_unique<RewardPopup>(context)) {}

RewardVideoButton::~RewardVideoButton() {
  clearTimer();
}

const PopUp* RewardVideoButton::noVideoNotice() const {
  return noVideo_ && noVideo_->open() ? noVideo_.get() : nullptr;
}

void RewardVideoButton::rewardButtonUI(engine::Group& group, float x, float y) {
  clearTimer();
  remove(parts_.rewardBtn);
  remove(parts_.rewardHeart);
  remove(parts_.rewardAmount);
  remove(parts_.freeHearts);
  remove(parts_.nextRewardTxt);
  remove(parts_.nextRewardTimer);
  parts_ = {};

  auto button =
      engine::Button::make(TextureManager::newFrameImage(*mainMenu_, reward_video_frames::kUp.name),
                           TextureManager::newFrameImage(*mainMenu_, reward_video_frames::kDown.name));
  button->setPosition(x + kButtonAt.x, y + kButtonAt.y);
  button->setOnRelease(scope_->guard([this] { watchRewardedAd(); }));
  parts_.rewardBtn = group.insert(button);

  parts_.rewardHeart = TextureManager::newFrameImage(*mainMenu_, reward_video_frames::kHeart.name, group);
  if (auto heart = parts_.rewardHeart.lock()) heart->setPosition(x + kHeartAt.x, y + kHeartAt.y);

  const auto text = [&](std::string_view content, float size, Vec2 at) {
    auto t = group.add<engine::Text>(context_->fonts(), std::string(content),
                                     context_->style(FontKey::Bold, size, kWhite));
    t->setPosition(x + at.x, y + at.y);
    t->setVisible(false);
    return t;
  };
  parts_.rewardAmount = text(kAmount, kAmountSize, kAmountAt);
  parts_.freeHearts = text(kFreeHearts, kLabelSize, kFreeHeartsAt);
  parts_.nextRewardTxt = text(kNextReward, kLabelSize, kNextRewardAt);
  parts_.nextRewardTimer = text("", kLabelSize, kTimerAt);
  engine::setShown(parts_.rewardHeart, false);

  const double stored = context_->player.rewardVideoSeconds().value_or(kDefaultCooldownSeconds);
  if (std::floor(stored) > 0) {
    showCoolingDown();
  } else {
    restartReward();
  }
}

void RewardVideoButton::showCoolingDown() {
  if (auto button = parts_.rewardBtn.lock()) button->setEnabled(false);
  engine::setShown(parts_.rewardAmount, false);
  engine::setShown(parts_.rewardHeart, false);
  engine::setShown(parts_.freeHearts, false);
  engine::setShown(parts_.nextRewardTxt, true);
  startTimerForReward();
}

void RewardVideoButton::startTimerForReward() {
  engine::setShown(parts_.nextRewardTimer, true);
  engine::setShown(parts_.rewardAmount, false);
  engine::setShown(parts_.rewardHeart, false);
  left_ = context_->player.rewardVideoSeconds().value_or(kDefaultCooldownSeconds);
  clearTimer();
  if (auto timer = parts_.nextRewardTimer.lock()) timer->setText(minutesSeconds(left_));
  countdown_ = scope_->repeat(kTickMs, 0, [this] {
    left_ -= 1;
    if (auto timer = parts_.nextRewardTimer.lock()) timer->setText(minutesSeconds(left_));
    // A fractional rest below one second ends with the whole second before it.
    if (left_ < 1) {
      clearTimer();
      restartReward();
    }
  });
}

void RewardVideoButton::restartReward() {
  if (auto button = parts_.rewardBtn.lock()) button->setEnabled(true);
  if (auto amount = parts_.rewardAmount.lock()) amount->setText(std::string(kAmount));
  engine::setShown(parts_.rewardAmount, true);
  engine::setShown(parts_.rewardHeart, true);
  engine::setShown(parts_.freeHearts, true);
  engine::setShown(parts_.nextRewardTimer, false);
  engine::setShown(parts_.nextRewardTxt, false);
}

void RewardVideoButton::clearTimer() {
  scope_->cancel(countdown_);
}

bool RewardVideoButton::reward() {
  NetworkFacade& network = context_->network;
  const auto& id = context_->player.localId();
  if (!network.isConnected() || !id) return false;
  const ClaimStore store{&context_->player, &context_->game.preferences()};
  network.request(routes::kGiveVideoReward, json{{"uid", *id}, {"from", *id}},
                  [store, shown = scope_->guard([this](bool accepted) { showClaimed(accepted); })](
                      const json& reply) mutable { shown(store.take(reply)); });
  return true;
}

void RewardVideoButton::showClaimed(bool accepted) {
  if (!accepted) {
    // Nothing is shown, but the video's flow is over: the back key works again.
    context_->game.backToExit = true;
    return;
  }
  const auto& cooldown = context_->player.rewardVideoSeconds();
  if (cooldown && *cooldown > 0) {
    showCoolingDown();
  } else {
    // A reply without a cooldown leaves the next video open at once.
    clearTimer();
    restartReward();
  }
  popup_->createRewardPOPUP(kRewardHearts, RewardPopup::kAdReward);
  context_->game.backToExit = true;
}

void RewardVideoButton::watchRewardedAd() {
  Game& game = context_->game;
  game.backToExit = false;
  context_->log("button_rewardAd");
  // A suspend while the video plays must not disconnect the game.
  if (SystemEvents* events = game.systemEvents()) events->setPause([] {});
  if (kDevelopmentBuild && game.settings().simulator) {
    // A development build without videos: the press counts as a video watched to the end.
    onVideoOutcome(true);
    return;
  }
  Admob* admob = game.admob();
  if (admob == nullptr) {
    onNoVideo();
    return;
  }
  admob->showRewarded(scope_->guard([this](std::optional<bool> rewarded) { onVideoOutcome(rewarded); }),
                      scope_->guard([this] { onNoVideo(); }));
}

void RewardVideoButton::restoreSuspendHook() {
  SystemEvents* events = context_->game.systemEvents();
  if (events == nullptr) return;
  events->setPause(scope_->guard([network = &context_->network] {
    network->justDisconnect();
    network->setEmptyCallbacks();
  }));
}

void RewardVideoButton::onVideoOutcome(std::optional<bool> rewarded) {
  restoreSuspendHook();
  const bool due = rewarded.value_or(false);
  if (due && reward()) return;
  if (due) context_->game.preferences().save(preference_keys::kAdWatched, 1);
  // Closed early, or saved for a later claim: nothing more comes of this press.
  context_->game.backToExit = true;
}

void RewardVideoButton::onNoVideo() {
  restoreSuspendHook();
  // Its OK gives the back key back.
  noVideo_ = std::make_unique<PopUp>(*context_);
  noVideo_->openNoAds();
}

}  // namespace varnolo::game
