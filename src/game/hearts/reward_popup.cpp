/*
 * Shows a reward sentence over a dimmed view with a skeletal animation, until a touch or a time
 * limit ends it. createRewardPOPUP lays out the texts hidden, then createAnimation puts the dimmer
 * and skeleton behind them and sets the timers that reveal, animate and close the pop-up. Several
 * can be up at once, each a Shown in shown_ with its own scope. They share the game's backToExit
 * flag, which goes false with each new pop-up and true again when `remove` takes the last one.
 */
#include "game/hearts/reward_popup.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "engine/text/text.hpp"
#include "game/foundation/skeleton_loader.hpp"
#include "game/game.hpp"
#include "game/hearts/heart_frames.hpp"

namespace varnolo::game {

namespace {

constexpr const char* kFolder = "images/rewardAnimation/";
constexpr const char* kAtlasFile = "Rewardpopup.atlas";
constexpr const char* kSkeletonFile = "Rewardpopup.json";

constexpr std::string_view kHeartEnding = " for sending out hearts";
constexpr std::string_view kVideoEnding = " for watching a video";

constexpr float kAmountSize = 75;
constexpr float kAmountBelow = 110;
constexpr float kSentenceSize = 65;
constexpr float kSentenceLeft = 100;
// The gap before the amount's text grows with its digits: one, two, three or more.
constexpr std::array<float, 3> kAmountGaps{10, 50, 60};
constexpr float kDimmerAlpha = 0.8f;
constexpr double kMsPerSecond = 1000;

const Color kWhite{1, 1, 1, 1};
const Color kPink{1, 0.298f, 0.776f, 1};

}  // namespace

// One pop-up on screen: its group on the stage, its skeleton and its own timers, which end with it.
struct RewardPopup::Shown {
  engine::Handle<engine::Group> group;
  std::vector<engine::Handle<engine::Text>> texts;
  LoadedSkeleton loaded;
  // Declared after `loaded` and so destroyed before it: the callbacks end before the skeleton they
  // use.
  std::unique_ptr<engine::Scope> scope;
  // The task that steps the skeleton, kept so that a touch can stop it alone.
  engine::TaskId frames;
};

RewardPopup::RewardPopup(const ScreenContext& context) : context_(&context) {}

RewardPopup::~RewardPopup() {
  for (const auto& shown : shown_) {
    if (auto group = shown->group.lock()) group->removeFromParent();
  }
}

// An unknown kind gets the video ending here, but the heart animation from animationName.
std::string_view RewardPopup::sentenceEnding(std::string_view kind) {
  return kind == kHeartReward ? kHeartEnding : kVideoEnding;
}

std::string_view RewardPopup::animationName(std::string_view kind) {
  return kind == kAdReward ? kAdReward : kHeartReward;
}

void RewardPopup::createRewardPOPUP(std::optional<std::int64_t> amount, std::string_view kind) {
  const ScreenContext& context = *context_;
  auto shown = std::make_unique<Shown>();
  auto group = context.engine.stage().add<engine::Group>();
  shown->group = group;
  shown->scope = context.engine.makeScope();
  context.play(Sound::RewardPopup);

  // A missing amount is shown as 0.
  const std::string number = std::to_string(amount.value_or(0));
  const Size view = context.view();
  const Vec2 centre{view.width / 2, view.height / 2};
  const Size heart = context.textures.getTexture(heart_frames::kRewardHeart.atlas)
                         ->widthHeight(heart_frames::kRewardHeart.name)
                         .value_or(Size{});
  // Each text starts hidden and is listed in `texts`, which is how the timer in createAnimation
  // finds it to show it.
  const auto text = [&](std::string content, float size, Color color) {
    auto t = group->add<engine::Text>(context.fonts(), std::move(content),
                                      context.style(FontKey::Bold, size, color));
    t->setVisible(false);
    shown->texts.push_back(t);
    return t;
  };
  auto total = text("x" + number, kAmountSize, kWhite);
  total->setPosition(centre.x + heart.width / 2, centre.y + kAmountBelow);

  const float line = centre.y + heart.height;
  auto youGot = text("You got ", kSentenceSize, kWhite);
  youGot->setPosition(centre.x - (heart.width + kSentenceLeft), line);
  auto hearts = text(number + " hearts", kSentenceSize, kPink);
  // The text has at least one character, so the index never drops below 0: "7" gives a gap of 10,
  // "10" gives 50, and both "250" and "1000" give 60.
  const float gap = kAmountGaps[std::min(number.size(), kAmountGaps.size()) - 1];
  hearts->setPosition(youGot->x() + youGot->width() + gap, line);
  auto ending = text(std::string(sentenceEnding(kind)), kSentenceSize, kWhite);
  // The ending begins where the amount ends, its leading blank the space between them: a fixed distance
  // between the two middles leaves a gap as wide as the endings differ in length.
  ending->setAnchor(0, 0.5f);
  ending->setPosition(hearts->x() + hearts->width() / 2, line);

  // The Shown stays at the same heap address when its pointer moves into the vector or the vector
  // grows, so this reference and the callbacks' pointer hold. It must be in shown_ before any
  // callback runs, since `remove` looks for it there.
  Shown& placed = *shown;
  shown_.push_back(std::move(shown));
  createAnimation(placed, animationName(kind));
}

void RewardPopup::createAnimation(Shown& shown, std::string_view animation) {
  const ScreenContext& context = *context_;
  context.game.backToExit = false;
  auto group = shown.group.lock();
  const Size view = context.view();
  auto dimmer = std::make_shared<engine::RectShape>(view, engine::ShapeStyle{{0, 0, 0, 1}});
  dimmer->setPosition(view.width / 2, view.height / 2);
  dimmer->setAlpha(kDimmerAlpha);
  // Behind the texts, which were made first.
  group->insertAt(0, dimmer);

  shown.loaded =
      loadSkeleton(context.engine, kFolder, kAtlasFile, kSkeletonFile, view.width / 2, view.height / 2, 1);
  // Index 1 lies between the dimmer at 0 and the texts.
  group->insertAt(1, shown.loaded.skeleton->group());
  // A newer pop-up covers those still up.
  context.engine.stage().toFront(group.get());

  Shown* s = &shown;  // every callback below runs in `s->scope`, which ends with `s`
  // The state counts in seconds, so a 16 ms frame advances it by 0.016. The pose has to be applied
  // before the world transforms are worked out from it.
  shown.frames = s->scope->onFrame([s](const engine::FrameEvent& event) {
    s->loaded.state->update(static_cast<float>(event.elapsedMs / kMsPerSecond));
    s->loaded.state->apply(*s->loaded.skeleton);
    s->loaded.skeleton->updateWorldTransform();
  });
  s->scope->after(kTextsAfterMs, [s] {
    auto g = s->group.lock();
    if (!g) return;
    // Raising them in the order they were made keeps their order among themselves.
    for (const auto& t : s->texts) {
      if (auto text = t.lock()) {
        text->setVisible(true);
        g->toFront(text.get());
      }
    }
  });
  // The video's animation may be missing from older art; the pop-up then shows without one.
  s->scope->after(kAnimationAfterMs, [s, name = std::string(animation)] {
    if (s->loaded.skeleton->data().findAnimation(name) != nullptr)
      s->loaded.state->setAnimation(0, name, false);
  });
  // Until this runs the dimmer has no listener, so an early tap does not close the pop-up.
  s->scope->after(kTouchableAfterMs, [this, s, weak = std::weak_ptr<engine::RectShape>(dimmer)] {
    auto rect = weak.lock();
    if (!rect) return;
    rect->setTouchListener([this, s](const engine::TouchEvent& event) {
      // Any touch phase freezes the skeleton, but only lifting the finger closes the pop-up. The
      // cancel has to come first, because `remove` destroys `s`.
      s->scope->cancel(s->frames);
      if (event.phase == engine::TouchEvent::Phase::Ended) remove(s);
      return true;
    });
  });
  // A pop-up closed by touch takes this timer with it, as the timer belongs to its scope.
  s->scope->after(kShownMs, [this, s] { remove(s); });
}

// Looks the pop-up up by address, and one no longer in the list is ignored, so `shown` is not read
// through before it is found.
void RewardPopup::remove(const Shown* shown) {
  const auto it =
      std::find_if(shown_.begin(), shown_.end(), [shown](const auto& s) { return s.get() == shown; });
  if (it == shown_.end()) return;
  // Its callbacks run as copies and touch nothing of it after this, so it may go from inside one of them.
  const std::unique_ptr<Shown> gone = std::move(*it);
  shown_.erase(it);
  if (auto group = gone->group.lock()) group->removeFromParent();
  if (shown_.empty()) context_->game.backToExit = true;
}

// Each pass takes one entry out of the list, newest first, so the loop ends; with none shown,
// nothing changes, the exit flag included.
void RewardPopup::removeAnimation() {
  while (!shown_.empty()) remove(shown_.back().get());
}

// The newest pop-up's group, or an empty handle when none is shown.
engine::Handle<engine::Group> RewardPopup::group() const {
  return shown_.empty() ? engine::Handle<engine::Group>() : shown_.back()->group;
}

std::optional<std::string> RewardPopup::animation() const {
  if (shown_.empty()) return std::nullopt;
  // Track 0 is filled by the timer in createAnimation, so before that there may be no entry to
  // name.
  const auto* entry = shown_.back()->loaded.state->current(0);
  if (entry == nullptr || entry->animation == nullptr) return std::nullopt;
  return entry->animation->name;
}

}  // namespace varnolo::game
