/*
 * Builds a modal card, puts it on the stage and reports which button was pressed. The constructor
 * measures the texts, derives the card's height from them and lays out the parts around the card's
 * centre. `show` then adds what needs a finished shared object: the callback, the button listeners
 * and the entrance. A press runs through `choose`, which takes the alert down before it calls
 * back, while `dismiss` drops the callback first, so an alert reports one choice at most.
 */
#include "engine/widgets/alert.hpp"

#include <algorithm>

#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "engine/text/text.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/widget_style.hpp"

namespace varnolo::engine {

namespace {

using namespace widget_style;

constexpr float kCardWidth = 980;
constexpr float kCardPadding = 56;
constexpr float kTitleSize = 58;
constexpr float kMessageSize = 42;
constexpr float kGapAfterTitle = 24;
constexpr float kGapBeforeButtons = 44;
constexpr float kButtonHeight = 112;
constexpr float kButtonGap = 28;
constexpr float kButtonTextSize = 44;
constexpr float kPressedDrop = 5;  // the pressed button sinks into the page
constexpr float kDimmerAlpha = 0.5f;
constexpr double kEntranceMs = 180;
constexpr float kEntranceScale = 0.92f;

// One of the alert's buttons: a rounded paper slip outlined in ink, the first one in the accent colour.
std::shared_ptr<Button> slipButton(Engine& engine, const std::string& label, float width, bool accent) {
  const Size size{width, kButtonHeight};
  const Color fill = accent ? kAccent : kPaperDark;
  // Scales the colour channels alone, so 0.5 becomes 0.41; the pressed fill is opaque whatever the
  // alpha of `fill`.
  const Color pressedFill{fill.r * 0.82f, fill.g * 0.82f, fill.b * 0.82f, 1};
  auto up = std::make_shared<RectShape>(size, ShapeStyle{fill, kInk, kOutlineWidth}, kCornerRadius);
  auto down = std::make_shared<RectShape>(size, ShapeStyle{pressedFill, kInk, kOutlineWidth}, kCornerRadius);
  down->setY(kPressedDrop);
  auto button = Button::make(up, down);
  button->setText(engine.fonts(), label,
                  TextStyle{kBoldFont, kButtonTextSize, accent ? kPaper : kInk, TextAlign::Center, 0},
                  kPressedDrop);
  return button;
}

}  // namespace

Alert::Alert(Key, Engine& engine, const AlertContent& body)
    : scope_(engine.makeScope()), card_(std::make_shared<Group>()) {
  const Size content = engine.content();
  auto dimmer = add<RectShape>(content, ShapeStyle{Color{0, 0, 0, kDimmerAlpha}});
  dimmer->setPosition(content.width / 2, content.height / 2);
  // The page beneath takes no touch and no tap while the alert shows.
  dimmer->setTouchListener([](const TouchEvent&) { return true; });
  dimmer->setTapListener([](const TapEvent&) { return true; });

  // 980 - 2 * 56 = 868 units: the wrap width of both texts and the span of the button row.
  const float textWidth = kCardWidth - 2 * kCardPadding;
  auto title = std::make_shared<Text>(engine.fonts(), body.title,
                                      TextStyle{kBoldFont, kTitleSize, kInk, TextAlign::Center, textWidth});
  auto message = std::make_shared<Text>(engine.fonts(), body.message,
                                        TextStyle{kFont, kMessageSize, kInk, TextAlign::Center, textWidth});
  // An empty text counts as no height, whatever its object measures, and the gap is added only
  // when both texts take room. With neither, the card is 112 + 44 + 112 = 268 high.
  const float titleHeight = body.title.empty() ? 0 : title->height();
  const float messageHeight = body.message.empty() ? 0 : message->height();
  const float gap = titleHeight > 0 && messageHeight > 0 ? kGapAfterTitle : 0;
  const float cardHeight =
      2 * kCardPadding + titleHeight + gap + messageHeight + kGapBeforeButtons + kButtonHeight;

  insert(card_);
  card_->setPosition(content.width / 2, content.height / 2);
  auto shadow = card_->add<RectShape>(Size{kCardWidth, cardHeight},
                                      ShapeStyle{Color{kInk.r, kInk.g, kInk.b, kShadowAlpha}}, kCornerRadius);
  shadow->setPosition(kShadowOffset.x * 2, kShadowOffset.y * 2);
  card_->add<RectShape>(Size{kCardWidth, cardHeight}, ShapeStyle{kPaper, kInk, kOutlineWidth}, kCornerRadius);

  float y = -cardHeight / 2 + kCardPadding;
  title->setAnchor(0.5f, 0);
  title->setPosition(0, y);
  card_->insert(title);
  y += titleHeight + gap;
  message->setAnchor(0.5f, 0);
  message->setPosition(0, y);
  card_->insert(message);

  std::vector<std::string> labels = body.buttons;
  if (labels.empty()) labels.emplace_back("OK");
  // The "OK" fallback has already run, so at least one label remains and the width below never
  // divides by zero. Labels after the third are dropped.
  labels.resize(std::min(labels.size(), kMaxButtons));
  const auto count = static_cast<float>(labels.size());
  const float buttonWidth = (textWidth - kButtonGap * (count - 1)) / count;
  const float buttonY = cardHeight / 2 - kCardPadding - kButtonHeight / 2;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    auto button = slipButton(engine, labels[i], buttonWidth, i == 0);
    // The row starts at the left text edge, -434. Two buttons are (868 - 28) / 2 = 420 wide, with
    // centres at -224 and 224.
    button->setPosition(-textWidth / 2 + buttonWidth / 2 + static_cast<float>(i) * (buttonWidth + kButtonGap),
                        buttonY);
    buttons_.push_back(card_->insert(button));
  }
}

Handle<Alert> Alert::show(Engine& engine, const AlertContent& body, std::function<void(int index)> onChoice) {
  auto alert = std::make_shared<Alert>(Key{}, engine, body);
  alert->onChoice_ = std::move(onChoice);
  const std::weak_ptr<Alert> weak = alert;
  for (std::size_t i = 0; i < alert->buttons_.size(); ++i) {
    // The alert holds its buttons and they hold these listeners, so a strong reference here would
    // be a cycle that keeps the alert alive for good.
    alert->buttons_[i]->setOnRelease([weak, index = static_cast<int>(i)] {
      if (const auto self = weak.lock()) self->choose(index);
    });
  }
  // Set before the transition, which names only the end scale of 1; OutBack runs a little past
  // that and settles back.
  alert->card_->setScale(kEntranceScale);
  alert->scope_->transition(
      alert->card_,
      TransitionSpec{.xScale = 1.f, .yScale = 1.f, .timeMs = kEntranceMs, .easing = Easing::OutBack});
  return engine.stage().insert(alert);
}

void Alert::choose(int index) {
  // Leaving the parent may drop the last other reference, so this one keeps the members valid
  // until the call returns.
  const auto keep = shared_from_this();
  auto onChoice = std::move(onChoice_);
  // A moved-from function has no specified state; clearing it makes a second `choose` find nothing
  // to call.
  onChoice_ = nullptr;
  removeFromParent();
  if (onChoice) onChoice(index);
}

void Alert::dismiss() {
  onChoice_ = nullptr;
  removeFromParent();
}

}  // namespace varnolo::engine
