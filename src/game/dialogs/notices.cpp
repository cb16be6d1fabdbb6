/*
 * Fills dialogs with short questions and notices: leaving the game, no videos to watch,
 * unfriending or blocking, and too few hearts. The first three build into the host's frame, which
 * must already be open, and tie their buttons to the host's scope, so the listeners end with the
 * dialog. The hearts notice differs: it lays itself over any given group and removes only itself.
 */
#include "game/dialogs/notices.hpp"

#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "engine/widgets/button.hpp"
#include "game/dialogs/dialog_frames.hpp"
#include "game/game.hpp"
#include "game/scene_names.hpp"

namespace varnolo::game {
namespace {

constexpr float kNoticeBaseHeight = 0.85f;
constexpr float kAnswerScale = 0.8f;

constexpr float kExitTextSize = 53;
constexpr float kExitTextY = -70;
constexpr Vec2 kExitYes{-200, 100};
constexpr Vec2 kExitNo{200, 100};

constexpr float kNoAdsTextSize = 35;
constexpr float kNoAdsTextY = -50;
// The text wraps at 1/1.1 of the base's width, so a base 880 wide leaves 800 for a line.
constexpr float kNoAdsWrapShare = 1 / 1.1f;
constexpr float kNoAdsLineSpacing = 0.75f;

constexpr float kQuestionSize = 45;
constexpr float kBlockNameSize = 42;
constexpr Vec2 kQuestionAt{10, -50};
constexpr float kNameLineDrop = 55;
constexpr Vec2 kConfirmNo{-200, 120};
constexpr Vec2 kConfirmYes{200, 120};

constexpr float kHeartsDimmerAlpha = 0.88f;
constexpr float kHeartsSecondSize = 42;
constexpr Size kHeartsSecondBox{380, 55};
constexpr float kHeartsOkayY = 120;

// Closes the host's dialog and gives the back key its exit question back.
void closeAndAllowExit(DialogHost& host) {
  // The game reference is taken before the close, and the flag is set after it.
  Game& game = host.context.game;
  host.close();
  game.backToExit = true;
}

}  // namespace

void createExitPopup(DialogHost& host, const platform::KeyEvent& key) {
  DialogFrame& frame = *host.frame;
  auto group = frame.centredGroup();
  auto base = frame.base(*group);
  DialogHost* h = &host;
  auto close = frame.closeButton(base->size(), login_frames::kCloseUp.name, login_frames::kCloseDown.name);
  close->setOnRelease(host.scope->guard([h] { closeAndAllowExit(*h); }));
  frame.text(*group, std::string(kExitQuestion), kExitTextSize, dialog_colors::kInk, 0, kExitTextY);

  const ScreenContext* context = &host.context;
  auto yes =
      frame.button(*group, login_frames::kYesUp.name, login_frames::kYesDown.name, kExitYes.x, kExitYes.y);
  yes->setOnPress([context] { context->play(Sound::Shop); });
  // The key's name is compared now and only the result is kept, so the event need not outlive this
  // call. Platform and scene are read at the release instead. Unless all three conditions hold,
  // the button does nothing and the dialog stays open.
  yes->setOnRelease(host.scope->guard([context, back = key.keyName == "back"] {
    Game& game = context->game;
    if (back && game.settings().platform == Platform::Android &&
        context->engine.scenes().currentName() == scene_names::kMainMenu) {
      game.systemUi().exitApplication();
    }
  }));
  auto no = frame.button(*group, login_frames::kNoUp.name, login_frames::kNoDown.name, kExitNo.x, kExitNo.y);
  no->setOnPress([context] { context->play(Sound::Shop); });
  no->setOnRelease(host.scope->guard([h] { closeAndAllowExit(*h); }));
}

void createNoAdsPopUp(DialogHost& host) {
  DialogFrame& frame = *host.frame;
  auto group = frame.centredGroup();
  auto base = frame.base(*group, kNoticeBaseHeight);
  // The image's height leaves out its vertical scale: 600 becomes 510. With an okay button 90
  // high, its centre lands at 510 / 2 - 90 = 165 below the middle, one button height above the
  // lower edge.
  const float baseHeight = base->height() * kNoticeBaseHeight;
  auto notice =
      frame.text(*group, " Sorry,there are no videos to watch right now. \n Please try again in few minutes.",
                 kNoAdsTextSize, dialog_colors::kInk, 0, kNoAdsTextY, base->width() * kNoAdsWrapShare);
  // The first line wraps on this base; tighter lines keep all three clear of OK.
  if (auto t = notice.lock()) {
    // The style is copied, changed in one field and set again, which keeps font, colour and
    // wrapping as they were made.
    engine::TextStyle tight = t->style();
    tight.lineSpacing = kNoAdsLineSpacing;
    t->setStyle(tight);
  }
  // This image is made just to be measured and is not added to the group.
  const float okayHeight = frame.image(unfriend_frames::kOkayDown.name)->height();
  auto okay = frame.button(*group, unfriend_frames::kOkayUp.name, unfriend_frames::kOkayDown.name, 0,
                           baseHeight / 2 - okayHeight);
  DialogHost* h = &host;
  okay->setOnRelease(host.scope->guard([h] { closeAndAllowExit(*h); }));
}

// `block` changes only the wording and the size of the name; what yes really does is up to
// `onYes`.
void createUnfriendPopup(DialogHost& host, const std::optional<std::string>& name,
                         std::function<void()> onYes, bool block) {
  DialogFrame& frame = *host.frame;
  auto group = frame.centredGroup();
  auto base = frame.base(*group, kNoticeBaseHeight);
  DialogHost* h = &host;
  // The height is given with its scale applied, so that the button meets the corner of the
  // flattened base.
  auto close = frame.closeButton({base->width(), base->height() * kNoticeBaseHeight},
                                 unfriend_frames::kCloseUp.name, unfriend_frames::kCloseDown.name);
  // The spinner may turn in a group of its own above the dialog, so it is removed explicitly
  // before the close.
  close->setOnRelease(host.scope->guard([h] {
    h->removeSpinner();
    h->close();
  }));
  frame.text(*group, block ? "Are you sure you want to Block" : "Are you sure you want to unfriend",
             kQuestionSize, dialog_colors::kInk, kQuestionAt.x, kQuestionAt.y);
  // Name and question mark are separate pieces because their colours differ. The row lies at -50 +
  // 55 = 5, just below the middle; a missing name is replaced by kNoFriendName.
  layRow(frame, *group,
         {{name.value_or(std::string(kNoFriendName)), dialog_colors::kOrange}, {"?", dialog_colors::kInk}},
         block ? kBlockNameSize : kQuestionSize, 0, 0, kQuestionAt.y + kNameLineDrop);

  auto no = frame.button(*group, unfriend_frames::kNoUp.name, unfriend_frames::kNoDown.name, kConfirmNo.x,
                         kConfirmNo.y, kAnswerScale);
  no->setOnRelease(host.scope->guard([h] { h->close(); }));
  auto yes = frame.button(*group, unfriend_frames::kYesUp.name, unfriend_frames::kYesDown.name, kConfirmYes.x,
                          kConfirmYes.y, kAnswerScale);
  yes->setOnRelease(host.scope->guard([h, onYes = std::move(onYes)] {
    // The request's reply comes after the dialog has gone.
    auto yesNow = onYes;
    // Runs while the dialog is still open, and an empty callback is skipped, leaving yes to act
    // like no.
    if (yesNow) yesNow();
    h->close();
  }));
}

// Takes no host, so it can stand over a dialog that stays open. Its okay listener is not bound to
// a scope; a caller whose `onOkay` depends on a dialog has to guard it, as the frame shop does.
void createNotEnoughHeartsPopup(const ScreenContext& context, engine::Group& parent,
                                const AtlasTexture& atlas, std::function<void()> onOkay) {
  auto notice = parent.add<engine::Group>();
  const Size view = context.view();
  auto dimmer = notice->add<engine::RectShape>(view, engine::ShapeStyle{{0, 0, 0, kHeartsDimmerAlpha}});
  dimmer->setPosition(view.width / 2, view.height / 2);
  // Touches and taps stop here, so nothing beneath the notice reacts until okay removes it.
  dimmer->setTouchListener([](const engine::TouchEvent&) { return true; });
  dimmer->setTapListener([](const engine::TapEvent&) { return true; });
  auto inner = notice->add<engine::Group>();
  inner->setPosition(view.width / 2, view.height / 2);
  auto base = TextureManager::newFrameImage(atlas, unfriend_frames::kRewardBase.name, *inner.get());
  base->setYScale(kNoticeBaseHeight);

  auto first = inner->add<engine::Text>(context.fonts(), "You don't have enough hearts",
                                        context.style(FontKey::Bold, kQuestionSize, dialog_colors::kInk));
  first->setPosition(kQuestionAt.x, kQuestionAt.y);
  engine::TextStyle secondStyle = context.style(FontKey::Bold, kHeartsSecondSize, dialog_colors::kInk);
  secondStyle.wrapWidth = kHeartsSecondBox.width;
  inner->add<engine::Text>(context.fonts(), "      to buy this item.", secondStyle);

  auto okay = engine::Button::make(TextureManager::newFrameImage(atlas, unfriend_frames::kOkayUp.name),
                                   TextureManager::newFrameImage(atlas, unfriend_frames::kOkayDown.name));
  okay->setPosition(0, kHeartsOkayY);
  okay->setScale(kAnswerScale);
  // The button holds this listener and sits inside the notice, so a handle is used instead of an
  // owning pointer, which would make the notice keep itself alive.
  engine::Handle<engine::Group> self(notice.lock());
  okay->setOnRelease([self, onOkay = std::move(onOkay)] {
    // Removing the notice can destroy the button together with this listener and its captures. The
    // callback is therefore copied to a local first and called from there.
    auto then = onOkay;
    if (auto n = self.lock()) n->removeFromParent();
    if (then) then();
  });
  inner->insert(okay);
}

}  // namespace varnolo::game
