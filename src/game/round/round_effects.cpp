/*
 * Plays the passing effects laid over a round: the celebration of a guessed word, the hint reveal,
 * a friends spinner and the bonus round banner. The skeletal ones share the Effect type, which
 * joins a group, an animation and a scope for timers; starting one first removes its predecessor,
 * and a timer or a call to its remove method ends it. The reveal sprite keeps a scope of its own.
 * The timers point back to RoundEffects, so its destructor clears them all. BonusBanner uses no
 * timers and stays until clear is called or its parent lets it go.
 */
#include "game/round/round_effects.hpp"

#include <algorithm>
#include <utility>

#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "engine/text/text.hpp"

namespace varnolo::game {

namespace {

constexpr const char* kAnimationFolder = "images/animation/";
constexpr const char* kSpinnerFolder = "images/progresscircle/";

// The dark backdrop reaches past both sides of the view, so that it still covers a shrunk drawing.
constexpr float kBackdropOverhang = 400;
constexpr float kCelebrationBackdropAlpha = 0.8f;
constexpr float kBannerBackdropAlpha = 0.9f;

constexpr float kCelebrationScale = 0.8f;
constexpr float kCelebrationAbove = 30;
constexpr float kWordAbove = 80;
constexpr float kWordSize = 75;
constexpr float kTimeRight = 150;
constexpr float kTimeBelow = 110;
constexpr float kScoreSize = 50;
constexpr float kHeartRight = 90;
constexpr float kHeartsRight = 200;
constexpr float kBelowTime = 100;
constexpr std::string_view kDefaultTimeText = "12.33";
constexpr std::int64_t kDefaultHearts = 10;

constexpr float kFriendsSpinnerScale = 0.5f;

constexpr const char* kRevealSheet = "images/animation/buttonreveal.png";
constexpr const char* kRevealSequence = "normalRun";
constexpr float kRevealFrameWidth = 171;
constexpr float kRevealFrameHeight = 122;
// The sheet holds 8 frames; its sequence was always declared as 9 of them, so the 8 play over the whole 400
// ms.
constexpr int kRevealFrames = 8;

constexpr float kBannerTitleAbove = 370;
constexpr float kBannerTextSize = 65;
constexpr std::string_view kFastType = "fast";
constexpr std::string_view kSlowType = "slow";
constexpr std::string_view kFastText = "This is fast round ";
constexpr std::string_view kSlowText = "This is slow round ";

const Color kWhite{1, 1, 1, 1};

// Centred and wider than the view: a view of 1000 gets a backdrop 1400 wide that reaches 200 past
// each side.
std::shared_ptr<engine::RectShape> backdrop(Size view, float alpha) {
  auto rect = std::make_shared<engine::RectShape>(Size{view.width + kBackdropOverhang, view.height},
                                                  engine::ShapeStyle{{0, 0, 0, 1}});
  rect->setPosition(view.width / 2, view.height / 2);
  rect->setAlpha(alpha);
  return rect;
}

// Turns a plain pointer into a handle that notices when the group dies, for use in a later
// callback. A null pointer, or a group that no shared pointer owns, gives an empty handle.
engine::Handle<engine::Group> handleOf(engine::Group* group) {
  if (group == nullptr) return {};
  return engine::Handle<engine::Group>(
      std::static_pointer_cast<engine::Group>(group->weak_from_this().lock()));
}

// One effect on screen: its group (held here until it has a parent), its animation and its own timers, all
// ended together.
struct Effect {
  // The only owner of a group without a parent. Once a parent holds the group this must be empty,
  // or the effect would keep it alive after the parent has gone.
  std::shared_ptr<engine::Group> unparented;
  engine::Handle<engine::Group> group;
  SkeletalAnimation animation;
  std::unique_ptr<engine::Scope> scope;

  [[nodiscard]] bool showing() const { return unparented != nullptr || group.alive(); }
  // The scope goes first, so that no timer fires on a half-removed effect. It also runs on effects
  // that were never started and on ones already removed, so each step has to accept an empty
  // member.
  void remove() {
    scope.reset();
    animation.stop();
    if (auto g = group.lock()) g->removeFromParent();
    if (unparented) unparented->removeFromParent();
    unparented.reset();
    group.reset();
  }
};

}  // namespace

struct RoundEffects::Parts {
  // Kept by address, so the context must outlive the effects.
  const ScreenContext* context;
  Effect celebration;
  Effect reveal;
  Effect friendsSpinner;
  Effect spinner;
  // The reveal sprite isn't an Effect: it goes straight into the parent, without a group or a
  // skeletal animation, and its scope only watches for its end.
  engine::Handle<engine::Sprite> sprite;
  std::unique_ptr<engine::Scope> spriteScope;

  // A new group for an effect: into `parent`, or held by the effect while there is none.
  void place(Effect& effect, const std::shared_ptr<engine::Group>& group, engine::Group* parent) const {
    effect.group = group;
    if (parent != nullptr) {
      parent->insert(group);
    } else {
      effect.unparented = group;
    }
    effect.scope = context->engine.makeScope();
  }
};

RoundEffects::RoundEffects(const ScreenContext& context) : parts_(std::make_unique<Parts>()) {
  parts_->context = &context;
}

RoundEffects::~RoundEffects() {
  clear();
}

// Runs in steps: the backdrop and the animation are made at once in a group outside the parent,
// the texts and the insertion follow after kCelebrationTextsMs, and everything goes after
// kCelebrationMs. A call while one is running starts over.
void RoundEffects::createAnimation(const std::string& word, const std::optional<std::string>& timeText,
                                   std::optional<std::int64_t> hearts, engine::Group* parent) {
  removeAnimation();
  const ScreenContext& context = *parts_->context;
  const Size view = context.view();
  Effect& effect = parts_->celebration;
  auto group = std::make_shared<engine::Group>();
  group->insert(backdrop(view, kCelebrationBackdropAlpha));
  // The group goes into the parent only with its texts; until then the effect holds it.
  effect.group = group;
  effect.unparented = group;
  effect.scope = context.engine.makeScope();
  SkeletalAnimation::Setup setup{kAnimationFolder, "Wordguessed.atlas", "Wordguessed.json", "Guessed"};
  setup.x = view.width / 2;
  setup.y = view.height / 2 - kCelebrationAbove;
  setup.scale = kCelebrationScale;
  effect.animation = SkeletalAnimation(context.engine, *group, std::move(setup));

  // The parent may be gone when the timer fires, so it is kept as a handle and locked again then.
  // In that case the group stays with the effect, unseen, until the removal.
  const auto into = handleOf(parent);
  const bool hasParent = parent != nullptr;
  effect.scope->after(kCelebrationTextsMs, [this, word, timeText, hearts, into, hasParent] {
    Effect& e = parts_->celebration;
    auto g = e.group.lock();
    if (!g) return;
    const ScreenContext& c = *parts_->context;
    const Size v = c.view();
    auto wordText = g->add<engine::Text>(c.fonts(), word, c.style(FontKey::Bold, kWordSize, kWhite));
    // The word stands on its place, so that it sits above the ribbon whatever its height.
    wordText->setAnchor(0.5f, 1);
    wordText->setPosition(v.width / 2, v.height / 2 - kWordAbove);
    // In a view 1000 high the time stands at 500 + 110 = 610 and the hearts at 710, while the
    // word's lower edge is at 500 - 80 = 420.
    const float timeY = v.height / 2 + kTimeBelow;
    // A missing time or heart count leaves no gap: the texts then read 12.33 and 10.
    auto time = g->add<engine::Text>(c.fonts(), timeText.value_or(std::string(kDefaultTimeText)),
                                     c.style(FontKey::Normal, kScoreSize, kWhite));
    time->setPosition(v.width / 2 + kTimeRight, timeY);
    auto heart = g->insert(c.textures.frameImage(effect_frames::kHourlyHeart));
    heart->setPosition(v.width / 2 + kHeartRight, timeY + kBelowTime);
    if (hasParent) {
      if (auto p = into.lock()) {
        p->insert(g);
        // The parent owns the group from here on. Giving up the effect's own hold lets celebrating
        // turn false when the parent takes the group with it.
        e.unparented.reset();
      }
    }
    auto count = g->add<engine::Text>(c.fonts(), std::to_string(hearts.value_or(kDefaultHearts)),
                                      c.style(FontKey::Normal, kScoreSize, kWhite));
    count->setPosition(v.width / 2 + kHeartsRight, timeY + kBelowTime);
  });
  // This has to be the longer of the two delays: the removal drops the scope, and with it a text
  // timer that is still waiting.
  effect.scope->after(kCelebrationMs, [this] { removeAnimation(); });
}

void RoundEffects::removeAnimation() {
  parts_->celebration.remove();
}

bool RoundEffects::celebrating() const {
  return parts_->celebration.showing();
}

// Takes the place of a reveal that is still running, so there is one at a time. Without a parent
// the effect holds the group itself and the reveal runs its course unseen.
void RoundEffects::playHintAnimation(engine::Group* parent, float x, float y) {
  removeHintAnims();
  const ScreenContext& context = *parts_->context;
  Effect& effect = parts_->reveal;
  auto group = std::make_shared<engine::Group>();
  SkeletalAnimation::Setup setup{kAnimationFolder, "wordreaveal.atlas", "wordreaveal.json", "wordreveal"};
  setup.x = x;
  setup.y = y;
  effect.animation = SkeletalAnimation(context.engine, *group, std::move(setup));
  parts_->place(effect, group, parent);
  // Puts the reveal above what the parent already holds.
  if (parent != nullptr) parent->toFront(group.get());
  // A reveal whose group went with its parent ends its own work.
  effect.scope->onFrame([this](const engine::FrameEvent&) {
    Effect& e = parts_->reveal;
    // Whichever comes first ends the reveal: its group dying, its animation stopping or the time
    // limit below.
    if (!e.group || !e.animation.playing()) removeHintAnims();
  });
  effect.scope->after(kHintRevealMs, [this] { removeHintAnims(); });
}

void RoundEffects::removeHintAnims() {
  parts_->reveal.remove();
}

// Cuts the frames from one sheet, plays them once and hides the sprite at the end. The hidden
// sprite stays in the parent until the next call or clear takes it out.
void RoundEffects::spriteAnimation(engine::Group& parent, float x, float y) {
  const ScreenContext& context = *parts_->context;
  // Only the newest reveal sprite is kept.
  parts_->spriteScope.reset();
  if (auto old = parts_->sprite.lock()) old->removeFromParent();
  parts_->sprite.reset();
  auto sheet = context.engine.loadTexture(context.engine.directories().resources / kRevealSheet);
  // Without the sheet nothing is shown, and the earlier sprite has already been removed.
  if (!sheet) return;
  // At least one column, since the loop divides by this number and a sheet narrower than a frame
  // would give 0.
  const int columns = std::max(1, static_cast<int>(static_cast<float>(sheet->width()) / kRevealFrameWidth));
  engine::SpriteSequence sequence;
  sequence.name = kRevealSequence;
  sequence.timeMs = kRevealSpriteMs;
  sequence.loopCount = 1;
  for (int i = 0; i < kRevealFrames; ++i) {
    // On a sheet 513 wide there are 3 columns, so frame 4 is in row 1, column 1, and its corner is
    // at 171, 122.
    const int row = i / columns;  // the sheet is read row by row
    const float left = static_cast<float>(i % columns) * kRevealFrameWidth;
    const float top = static_cast<float>(row) * kRevealFrameHeight;
    sequence.frames.push_back({sheet, Rect{left, top, kRevealFrameWidth, kRevealFrameHeight}});
  }
  auto sprite =
      engine::Sprite::make(context.engine, {std::move(sequence)}, {kRevealFrameWidth, kRevealFrameHeight});
  // Anchored at the middle of its top edge, so the sprite hangs down from the given point.
  sprite->setAnchor(0.5f, 0.f);
  sprite->setPosition(x, y);
  parent.insert(sprite);
  sprite->setSequence(kRevealSequence);
  sprite->play();
  parts_->sprite = sprite;
  parts_->spriteScope = context.engine.makeScope();
  parts_->spriteScope->onFrame([this](const engine::FrameEvent&) {
    auto s = parts_->sprite.lock();
    // Checked on every frame, as the scope has no other word of the end. A sprite that went with
    // its parent ends the watch as well.
    if (s && s->playing()) return;
    if (s) s->setVisible(false);
    parts_->spriteScope.reset();  // ends this listener after its run
  });
}

// Loops without a time limit, so it turns until removeSpinnerAnimationFriends, clear or the end of
// its parent.
void RoundEffects::createSpinnerAnimationFriends(engine::Group* parent, float x, float y) {
  const ScreenContext& context = *parts_->context;
  Effect& effect = parts_->friendsSpinner;
  // A second spinner replaces the first, so that none is left turning unseen.
  effect.remove();
  auto group = std::make_shared<engine::Group>();
  SkeletalAnimation::Setup setup{kSpinnerFolder, "progresscirlce.atlas", "progresscirlce.json", "progress"};
  setup.x = x;
  setup.y = y;
  setup.scale = kFriendsSpinnerScale;
  setup.loop = true;
  effect.animation = SkeletalAnimation(context.engine, *group, std::move(setup));
  parts_->place(effect, group, parent);
}

void RoundEffects::removeSpinnerAnimationFriends() {
  parts_->friendsSpinner.remove();
}

void RoundEffects::removeSpinnerAnimation() {
  parts_->spinner.remove();
}

// Every callback that captured `this` lives in one of the scopes dropped here, so the destructor
// relies on it. It can be called again, or with nothing running.
void RoundEffects::clear() {
  removeAnimation();
  removeHintAnims();
  removeSpinnerAnimationFriends();
  removeSpinnerAnimation();
  parts_->spriteScope.reset();
  if (auto sprite = parts_->sprite.lock()) sprite->removeFromParent();
  parts_->sprite.reset();
}

engine::Handle<engine::Group> RoundEffects::celebrationGroup() const {
  return parts_->celebration.group;
}

engine::Handle<engine::Group> RoundEffects::hintRevealGroup() const {
  return parts_->reveal.group;
}

engine::Handle<engine::Sprite> RoundEffects::revealSprite() const {
  return parts_->sprite;
}

engine::Handle<engine::Group> RoundEffects::friendsSpinnerGroup() const {
  return parts_->friendsSpinner.group;
}

// The context is kept by address and must outlive the banner.
BonusBanner::BonusBanner(const ScreenContext& context) : context_(&context) {}

BonusBanner::~BonusBanner() = default;

// Builds the banner back to front: backdrop, base image, then title and text. An absent type
// counts as fast, while a type other than fast or slow gets the backdrop and the base without
// words.
void BonusBanner::createBonusRoundUI(const std::optional<std::string>& roundType, engine::Group* parent) {
  const ScreenContext& context = *context_;
  const Size view = context.view();
  auto group = grp_.lock();
  if (!group) group = std::make_shared<engine::Group>();
  const std::string type = roundType.value_or(std::string(kFastType));

  auto dark = group->insert(backdrop(view, kBannerBackdropAlpha));
  // The backdrop swallows every touch until the banner goes.
  dark->setTouchListener([](const engine::TouchEvent&) { return true; });
  dark->setTapListener([](const engine::TapEvent&) { return true; });
  // A group that is still alive is reused, so the new backdrop has to go above what it already
  // holds; the pieces added afterwards then lie on top of the backdrop.
  group->toFront(dark.get());
  auto base = group->insert(context.textures.frameImage(effect_frames::kGameModeBase));
  base->setPosition(view.width / 2, view.height / 2);

  const bool fast = type == kFastType;
  if (fast || type == kSlowType) {
    auto title = group->insert(
        context.textures.frameImage(fast ? effect_frames::kFastRoundText : effect_frames::kSlowRoundText));
    title->setPosition(view.width / 2, view.height / 2 - kBannerTitleAbove);
    auto text = group->add<engine::Text>(context.fonts(), std::string(fast ? kFastText : kSlowText),
                                         context.style(FontKey::Bold, kBannerTextSize, kWhite));
    text->setPosition(view.width / 2, view.height / 2);
  }
  // Without a parent there is nowhere to show the banner, and nothing keeps it.
  if (parent != nullptr && group->parent() != parent) parent->insert(group);
  // Only a handle is kept, so the parent alone decides how long the banner lives. Without a parent
  // the group dies when this method returns, and showing stays false.
  grp_ = group;
}

// The destructor doesn't do this, so a banner still in its parent has to be cleared before this
// object goes.
void BonusBanner::clear() {
  if (auto group = grp_.lock()) group->removeFromParent();
  grp_.reset();
}

// Also turns false by itself when the parent lets the group go.
bool BonusBanner::showing() const {
  return grp_.alive();
}

}  // namespace varnolo::game
