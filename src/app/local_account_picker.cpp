/*
 * Builds a modal card of buttons on the stage and hands the choice to a callback. Showing a card
 * cancels the one before it, lays out the new one from top to bottom, and keeps its overlay and
 * callback together in one shared record. Buttons and cancellation end in the same closing step,
 * which takes that record away before it calls back, so a card answers at most once.
 */
#include "app/local_account_picker.hpp"

#include <algorithm>

#include "app/standin_look.hpp"
#include "engine/display/shapes.hpp"
#include "engine/text/text.hpp"
#include "engine/widgets/button.hpp"

namespace varnolo::app {
namespace {

using standin_look::kBlue;
using standin_look::kBlueDark;
using standin_look::kInk;
using standin_look::kLabelFont;
using standin_look::kPaper;
using standin_look::kPaperDark;
using standin_look::kPaperLight;
using standin_look::kPaperShadow;
using standin_look::kTeal;
using standin_look::kTealDark;
using standin_look::kTitleFont;

constexpr float kDimmerAlpha = 0.7F;

constexpr float kTitleSize = 54;
constexpr float kLabelSize = 38;
constexpr float kCardWidth = 920;
constexpr float kCardPadding = 60;
constexpr float kTitleHeight = 110;
constexpr float kSourceSize = 30;
constexpr float kSourceHeight = 64;
constexpr float kButtonWidth = 780;
constexpr float kButtonHeight = 96;
constexpr float kButtonGap = 26;
constexpr float kCancelWidth = 320;
constexpr float kCorner = 26;
constexpr float kInkWidth = 5;
constexpr float kPressedDrop = 4;
constexpr float kShadowDrop = 12;

// A pressable ink-outlined button: the pressed look is darker and sits lower, as if pushed into the page.
std::shared_ptr<engine::Button> button(engine::Fonts* fonts, std::string text, float width, Color face,
                                       Color pressed, Color label) {
  const Size size{width, kButtonHeight};
  auto up = std::make_shared<engine::RectShape>(size, engine::ShapeStyle{face, kInk, kInkWidth}, kCorner);
  auto down =
      std::make_shared<engine::RectShape>(size, engine::ShapeStyle{pressed, kInk, kInkWidth}, kCorner);
  auto b = engine::Button::make(up, down);
  b->setText(fonts, std::move(text),
             engine::TextStyle{std::string(kLabelFont), kLabelSize, label, engine::TextAlign::Center, 0, 1},
             kPressedDrop);
  return b;
}

}  // namespace

struct LocalAccountPicker::Shown {
  std::shared_ptr<engine::Group> overlay;
  platform::AccountChoice answer;
};

LocalAccountPicker::LocalAccountPicker(engine::Engine& engine, std::string offeredBy)
    : engine_(engine), offeredBy_(std::move(offeredBy)) {}

LocalAccountPicker::~LocalAccountPicker() {
  // The overlay sits on the engine's stage, which outlives this object, so the card has to be
  // taken off here. The waiting answer is dropped without a call.
  if (shown_ && shown_->overlay) shown_->overlay->removeFromParent();
}

bool LocalAccountPicker::showing() const {
  return shown_ != nullptr;
}

platform::AccountPicker LocalAccountPicker::picker() {
  return [this](const std::vector<platform::LocalAccount>& accounts, platform::AccountChoice answer) {
    show(accounts, std::move(answer));
  };
}

void LocalAccountPicker::close(std::optional<std::size_t> chosen) {
  // The record is taken out of `shown_` before anything else, so a callback that shows a new card
  // finds nothing left to cancel. The local pointer keeps the old record alive until its answer
  // has returned.
  const auto shown = std::exchange(shown_, nullptr);
  if (!shown) return;
  shown->overlay->removeFromParent();
  if (shown->answer) shown->answer(chosen);
}

void LocalAccountPicker::show(const std::vector<platform::LocalAccount>& accounts,
                              platform::AccountChoice answer) {
  close(std::nullopt);
  const Size content = engine_.content();
  engine::Fonts* fonts = engine_.fonts();
  auto overlay = std::make_shared<engine::Group>();
  // With the overlay at the middle of the content, its children are placed relative to the card's
  // centre: y is negative above it and grows downwards.
  overlay->setPosition(content.width / 2, content.height / 2);
  auto dimmer = overlay->add<engine::RectShape>(content, engine::ShapeStyle{{0, 0, 0, kDimmerAlpha}});
  dimmer->setTouchListener([](const engine::TouchEvent&) { return true; });
  dimmer->setTapListener([](const engine::TapEvent&) { return true; });

  // The extra row is "Cancel", so an empty list still gives a card with one button. Two accounts
  // make 3 rows and a height of 120 + 110 + 64 + 288 + 52 = 634.
  const auto rows = static_cast<float>(accounts.size() + 1);
  const float cardHeight =
      kCardPadding * 2 + kTitleHeight + kSourceHeight + rows * kButtonHeight + (rows - 1) * kButtonGap;
  auto shadow = overlay->add<engine::RectShape>(Size{kCardWidth, cardHeight},
                                                engine::ShapeStyle{kPaperShadow}, kCorner * 1.5F);
  shadow->setPosition(kShadowDrop, kShadowDrop);
  overlay->add<engine::RectShape>(Size{kCardWidth, cardHeight}, engine::ShapeStyle{kPaper, kInk, kInkWidth},
                                  kCorner * 1.5F);

  const float top = -cardHeight / 2 + kCardPadding;
  auto title = overlay->add<engine::Text>(
      fonts, std::string(kTitle),
      engine::TextStyle{std::string(kTitleFont), kTitleSize, kInk, engine::TextAlign::Center, 0, 1});
  title->setPosition(0, top + kTitleHeight / 2);
  auto source = overlay->add<engine::Text>(
      fonts, offeredBy_,
      engine::TextStyle{std::string(kLabelFont), kSourceSize, kInk, engine::TextAlign::Center, 0, 1});
  // Half a button gap higher than the middle of its band, which leaves more room above the first
  // button.
  source->setPosition(0, top + kTitleHeight + kSourceHeight / 2 - kButtonGap / 2);

  // The buttons answer through a weak reference: a card that was closed, or a picker that is gone, answers
  // nothing.
  auto shown = std::make_shared<Shown>(Shown{overlay, std::move(answer)});
  // A strong reference here would form a ring: the record holds the overlay, the overlay its
  // buttons, and a button its callback. The record would then keep itself alive.
  std::weak_ptr<Shown> weak = shown;
  // Called once per button with the value it stands for, this returns the callback to run on
  // release. The lock is tested before `shown_` is read, so an expired record ends the callback
  // before it touches the picker.
  const auto choose = [this, weak](std::optional<std::size_t> chosen) {
    return [this, weak, chosen] {
      if (const auto alive = weak.lock(); alive && alive == shown_) close(chosen);
    };
  };
  // The first button's centre. On the 634 high card `top` is -257, so the buttons sit at -35 and
  // 87 and "Cancel" at 209, whose lower edge at 257 leaves exactly the padding of 60.
  float y = top + kTitleHeight + kSourceHeight + kButtonHeight / 2;
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    // The colour tells the two kinds of account apart: blue for the social network, teal for the
    // rest.
    const bool social = accounts[i].provider == platform::LocalAccount::Provider::SocialNetwork;
    auto b = button(fonts, accounts[i].label, kButtonWidth, social ? kBlue : kTeal,
                    social ? kBlueDark : kTealDark, kPaperLight);
    b->setPosition(0, y);
    b->setOnRelease(choose(i));
    overlay->insert(b);
    y += kButtonHeight + kButtonGap;
  }
  auto cancel = button(fonts, std::string(kCancel), kCancelWidth, kPaperLight, kPaperDark, kInk);
  cancel->setPosition(0, y);
  cancel->setOnRelease(choose(std::nullopt));
  overlay->insert(cancel);

  engine_.stage().insert(overlay);
  shown_ = std::move(shown);
}

}  // namespace varnolo::app
