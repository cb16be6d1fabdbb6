/*
 * Turns touches into a pressed look and press, release or cancel events. `make` builds the object
 * and then wires its listeners, which pass each touch to `onTouch`. There `tracking_` says whether
 * a press is under way, and `pressed_` whether the finger is over the button, which picks the
 * visible look. A press ends through `onTouch` or through `setEnabled`; both clear `tracking_`
 * before they call `fire`, so a listener sees a finished press.
 */
#include "engine/widgets/button.hpp"

#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "engine/widgets/touch_focus.hpp"

namespace varnolo::engine {

namespace {

// How faint a disabled button shows.
constexpr float kDimmedAlpha = 0.45f;

std::shared_ptr<Image> imageOf(const ButtonFrame& frame) {
  const Size size = frame.size.value_or(Size{frame.region.pixels.width, frame.region.pixels.height});
  return std::make_shared<Image>(frame.region, size, frame.name);
}

// A look that is neither an image nor a rectangle keeps its size, without any error.
void resize(DisplayObject& look, Size size) {
  if (auto* image = dynamic_cast<Image*>(&look)) image->setSize(size);
  if (auto* rect = dynamic_cast<RectShape*>(&look)) rect->setSize(size);
}

}  // namespace

// Neither look may be null, since both are dereferenced here.
Button::Button(Key, std::shared_ptr<DisplayObject> up, std::shared_ptr<DisplayObject> down)
    : up_(std::move(up)), down_(std::move(down)) {
  insert(up_);
  insert(down_);
  up_->setPosition(0, 0);
  down_->setPosition(0, 0);
  down_->setVisible(false);
}

std::shared_ptr<Button> Button::make(std::shared_ptr<DisplayObject> up, std::shared_ptr<DisplayObject> down) {
  auto button = std::make_shared<Button>(Key{}, std::move(up), std::move(down));
  // Wiring calls `shared_from_this`, which throws until a shared pointer owns the object, so the
  // constructor cannot do it.
  button->wire();
  return button;
}

std::shared_ptr<Button> Button::make(const ButtonFrame& up, const ButtonFrame& down) {
  return make(imageOf(up), imageOf(down));
}

std::shared_ptr<Button> Button::fromFiles(Engine& engine, const std::filesystem::path& up,
                                          const std::filesystem::path& down) {
  auto upTexture = engine.loadTexture(up);
  auto downTexture = engine.loadTexture(down);
  if (!upTexture || !downTexture) return nullptr;
  const auto frame = [](std::shared_ptr<Texture> t, const std::filesystem::path& file) {
    // Read before the next line moves `t` away. The region covers the whole texture, and the stem
    // becomes the name: "ok_up.png" gives "ok_up".
    const Rect pixels{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
    return ButtonFrame{{std::move(t), pixels}, file.stem().string(), std::nullopt};
  };
  return make(frame(std::move(upTexture), up), frame(std::move(downTexture), down));
}

void Button::wire() {
  // The listeners belong to the button itself, so they never outlive it; the weak reference keeps it that
  // way.
  setTouchListener([weak = std::weak_ptr<Button>(std::static_pointer_cast<Button>(shared_from_this()))](
                       const TouchEvent& e) {
    const auto self = weak.lock();
    return self && self->onTouch(e);
  });
  // A tap on a button is the button's: the row beneath it does not also get it.
  setTapListener(
      [weak = std::weak_ptr<Button>(std::static_pointer_cast<Button>(shared_from_this()))](const TapEvent&) {
        const auto self = weak.lock();
        return self && self->enabled_;
      });
}

bool Button::onTouch(const TouchEvent& event) {
  using Phase = TouchEvent::Phase;
  if (event.phase == Phase::Began) {
    if (!enabled_) return false;
    tracking_ = true;
    takeTouchFocus(*this);
    showPressed(true);
    fire(ButtonPhase::Pressed);
    return true;
  }
  // Reached by a touch that began elsewhere, and by the rest of one that `setEnabled` has already
  // cancelled, so no second ending is fired.
  if (!tracking_) return false;
  switch (event.phase) {
    case Phase::Moved:
      // Sliding off shows the up look and sliding back the pressed one, with no event for either;
      // only the place of the release decides the outcome.
      showPressed(hits(event.position));
      return true;
    case Phase::Ended: {
      const bool inside = hits(event.position);
      // Cleared before the listeners run: one that disables the button from its release would
      // otherwise set off a Cancelled for the same press.
      tracking_ = false;
      releaseTouchFocus(*this);
      showPressed(false);
      fire(inside ? ButtonPhase::Released : ButtonPhase::Cancelled);
      return true;
    }
    default:
      tracking_ = false;
      releaseTouchFocus(*this);
      showPressed(false);
      fire(ButtonPhase::Cancelled);
      return true;
  }
}

void Button::fire(ButtonPhase phase) {
  // Copies: a listener may replace the listeners or remove the button; the caller holds the button meanwhile.
  const auto onEvent = onEvent_;
  if (phase == ButtonPhase::Pressed) {
    const auto onPress = onPress_;
    if (onPress) onPress();
  } else if (phase == ButtonPhase::Released) {
    const auto onRelease = onRelease_;
    if (onRelease) onRelease();
  }
  if (onEvent) onEvent(phase);
}

void Button::showPressed(bool pressed) {
  if (pressed_ == pressed) return;
  pressed_ = pressed;
  up_->setVisible(!pressed);
  down_->setVisible(pressed);
  if (label_) label_->setY(pressed ? labelDrop_ : 0);
}

void Button::setEnabled(bool enabled, bool dim) {
  enabled_ = enabled;
  // Enabling restores full alpha, and so does disabling with `dim` false, even if the button was
  // faded before.
  const float alpha = enabled || !dim ? 1.f : kDimmedAlpha;
  up_->setAlpha(alpha);
  down_->setAlpha(alpha);
  if (label_) label_->setAlpha(alpha);
  if (!enabled && tracking_) {
    const auto keep = shared_from_this();  // a listener may remove the button
    tracking_ = false;
    releaseTouchFocus(*this);
    showPressed(false);
    fire(ButtonPhase::Cancelled);
  }
}

void Button::setSize(Size size) {
  resize(*up_, size);
  resize(*down_, size);
}

Handle<Text> Button::setText(Fonts* fonts, std::string text, TextStyle style, float pressedDrop) {
  if (label_) remove(label_.get());
  label_ = std::make_shared<Text>(fonts, std::move(text), std::move(style));
  labelDrop_ = pressedDrop;
  insert(label_);
  // A text set in mid-press starts at the dropped position, and `showPressed` brings it back to 0
  // when the press ends.
  label_->setPosition(0, pressed_ ? labelDrop_ : 0);
  // The up look carries the current fade, so a text set on a dimmed button starts at 0.45 as well.
  label_->setAlpha(up_->alpha());
  return label_;
}

std::string Button::label() const {
  return up_->label();
}

}  // namespace varnolo::engine
