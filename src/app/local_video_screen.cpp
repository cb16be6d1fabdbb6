/*
 * Draws a modal card that counts down a fixed length and reports whether it ran to the end.
 * Starting a video closes any earlier one as unwatched, builds the card, then starts a repeating
 * tick that updates the number and the bar. The end of the time and the close button share one
 * closing step, which stops the ticks, removes the card and calls back. Progress is worked out
 * from the start time at each tick rather than by counting ticks, so late ticks do not stretch the
 * video.
 */
#include "app/local_video_screen.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/standin_look.hpp"
#include "engine/display/shapes.hpp"
#include "engine/text/text.hpp"
#include "engine/widgets/button.hpp"

namespace varnolo::app {
namespace {

using standin_look::kHeartRed;
using standin_look::kInk;
using standin_look::kInkSoft;
using standin_look::kLabelFont;
using standin_look::kPaper;
using standin_look::kPaperDark;
using standin_look::kPaperLight;
using standin_look::kPaperShadow;
using standin_look::kTeal;
using standin_look::kTitleFont;

constexpr float kDimmerAlpha = 0.8F;

constexpr float kTitleSize = 58;
constexpr float kNoticeSize = 36;
constexpr float kSecondsSize = 110;
constexpr float kSecondsLabelSize = 32;
constexpr float kCloseSize = 38;

constexpr float kCardWidth = 1000;
constexpr float kCardHeight = 700;
constexpr float kCorner = 26;
constexpr float kInkWidth = 5;
constexpr float kShadowDrop = 12;
// Heights are measured from the card's centre, downwards. The film spans -155 to 95, the bar 125
// to 155 and the close button 207 to 303, inside a card that ends at 350.
constexpr float kTitleY = -270;
constexpr float kNoticeY = -205;
// The "film": a dark panel where a phone would play the advertisement.
constexpr float kFilmWidth = 840;
constexpr float kFilmHeight = 250;
constexpr float kFilmY = -30;
constexpr float kSecondsY = -55;
constexpr float kSecondsLabelY = 40;
constexpr float kBarWidth = 840;
constexpr float kBarHeight = 30;
constexpr float kBarY = 140;
constexpr float kBarInset = 5;
constexpr float kCloseWidth = 300;
constexpr float kCloseHeight = 96;
constexpr float kCloseY = 255;
constexpr float kPressedDrop = 4;

// Often enough for the bar to fill smoothly at 30 frames a second.
constexpr double kTickMs = 100;
constexpr double kMsPerSecond = 1000;

engine::TextStyle style(std::string_view font, float size, Color color) {
  return engine::TextStyle{std::string(font), size, color, engine::TextAlign::Center, 0, 1};
}

// Rounds up, so a second that has begun still counts: 4900 ms gives "5", 1 ms gives "1", and "0"
// appears only when nothing is left. A negative rest is raised to 0 first.
std::string secondsLeft(double msLeft) {
  return std::to_string(static_cast<int>(std::ceil(std::max(0.0, msLeft) / kMsPerSecond)));
}

}  // namespace

struct LocalVideoScreen::Shown {
  std::shared_ptr<engine::Group> overlay;
  platform::VideoEnded ended;
  double startMs = 0;
  // The ticks reach these two parts of the card through handles that are locked before each use,
  // and a part that is gone is skipped.
  engine::Handle<engine::Text> seconds;
  engine::Handle<engine::RectShape> bar;
};

LocalVideoScreen::LocalVideoScreen(engine::Engine& engine) : engine_(engine), scope_(engine.makeScope()) {}

LocalVideoScreen::~LocalVideoScreen() {
  // Takes the card off a stage that outlives this object.
  if (shown_ && shown_->overlay) shown_->overlay->removeFromParent();
}

bool LocalVideoScreen::showing() const {
  return shown_ != nullptr;
}

platform::VideoScreen LocalVideoScreen::screen() {
  return [this](platform::VideoEnded ended) { play(std::move(ended)); };
}

void LocalVideoScreen::close(bool watchedToTheEnd) {
  // Emptying `shown_` first makes a second close do nothing, and lets the callback start another
  // video without that call closing this one again.
  const auto shown = std::exchange(shown_, nullptr);
  if (!shown) return;
  // The reset has to come before the callback: afterwards it would also hit the ticks of a video
  // which that callback had just started.
  scope_->reset();
  shown->overlay->removeFromParent();
  if (shown->ended) shown->ended(watchedToTheEnd);
}

void LocalVideoScreen::tick() {
  if (!shown_) return;
  const double played = scope_->nowMs() - shown_->startMs;
  // Returning here keeps the code below from drawing on a closed card, and keeps `share` under 1.
  if (played >= kLengthMs) return close(true);
  if (auto seconds = shown_->seconds.lock()) seconds->setText(secondsLeft(kLengthMs - played));
  if (auto bar = shown_->bar.lock()) {
    // Halfway, at 2500 ms, the share is 0.5: the bar is (840 - 10) * 0.5 = 415 wide and the number
    // reads "3".
    const auto share = static_cast<float>(played / kLengthMs);
    bar->setSize({(kBarWidth - 2 * kBarInset) * share, kBarHeight - 2 * kBarInset});
  }
}

void LocalVideoScreen::play(platform::VideoEnded ended) {
  close(false);
  const Size content = engine_.content();
  engine::Fonts* fonts = engine_.fonts();
  auto overlay = std::make_shared<engine::Group>();
  overlay->setPosition(content.width / 2, content.height / 2);
  auto dimmer = overlay->add<engine::RectShape>(content, engine::ShapeStyle{{0, 0, 0, kDimmerAlpha}});
  dimmer->setTouchListener([](const engine::TouchEvent&) { return true; });
  dimmer->setTapListener([](const engine::TapEvent&) { return true; });

  auto shadow = overlay->add<engine::RectShape>(Size{kCardWidth, kCardHeight},
                                                engine::ShapeStyle{kPaperShadow}, kCorner * 1.5F);
  shadow->setPosition(kShadowDrop, kShadowDrop);
  overlay->add<engine::RectShape>(Size{kCardWidth, kCardHeight}, engine::ShapeStyle{kPaper, kInk, kInkWidth},
                                  kCorner * 1.5F);
  overlay->add<engine::Text>(fonts, std::string(kTitle), style(kTitleFont, kTitleSize, kInk))
      ->setPosition(0, kTitleY);
  overlay->add<engine::Text>(fonts, std::string(kNotice), style(kLabelFont, kNoticeSize, kHeartRed))
      ->setPosition(0, kNoticeY);

  auto film = overlay->add<engine::RectShape>(Size{kFilmWidth, kFilmHeight},
                                              engine::ShapeStyle{kInk, kInk, kInkWidth}, kCorner);
  film->setPosition(0, kFilmY);
  auto seconds =
      overlay->add<engine::Text>(fonts, secondsLeft(kLengthMs), style(kTitleFont, kSecondsSize, kPaperLight));
  seconds->setPosition(0, kSecondsY);
  overlay->add<engine::Text>(fonts, "seconds left", style(kLabelFont, kSecondsLabelSize, kPaperDark))
      ->setPosition(0, kSecondsLabelY);

  auto track = overlay->add<engine::RectShape>(
      Size{kBarWidth, kBarHeight}, engine::ShapeStyle{kPaperLight, kInkSoft, kInkWidth / 2}, kBarHeight / 2);
  track->setPosition(0, kBarY);
  // The fill grows from the track's left end.
  auto bar = overlay->add<engine::RectShape>(Size{0, kBarHeight - 2 * kBarInset}, engine::ShapeStyle{kTeal},
                                             (kBarHeight - 2 * kBarInset) / 2);
  // Anchored at its left edge, the bar starts at x = -415 and grows to the right. At the full
  // width of 830 it would end at 415, 5 short of the track's end on either side.
  bar->setAnchor(0, 0.5F);
  bar->setPosition(-kBarWidth / 2 + kBarInset, kBarY);

  const Size closeSize{kCloseWidth, kCloseHeight};
  // From here on `close` names the button and hides the method, which is why the callback below
  // writes `this->close`.
  auto close = engine::Button::make(std::make_shared<engine::RectShape>(
                                        closeSize, engine::ShapeStyle{kPaperLight, kInk, kInkWidth}, kCorner),
                                    std::make_shared<engine::RectShape>(
                                        closeSize, engine::ShapeStyle{kPaperDark, kInk, kInkWidth}, kCorner));
  close->setText(fonts, std::string(kClose), style(kLabelFont, kCloseSize, kInk), kPressedDrop);
  close->setPosition(0, kCloseY);
  overlay->insert(close);

  engine_.stage().insert(overlay);
  // The start is read from the same scope clock that `tick` reads, since the two are subtracted.
  // Mixing clocks would make the played time meaningless.
  auto shown = std::make_shared<Shown>(Shown{overlay, std::move(ended), scope_->nowMs(), seconds, bar});
  // The button closes only the card it was made on.
  std::weak_ptr<Shown> weak = shown;
  close->setOnRelease(scope_->guard([this, weak] {
    if (const auto alive = weak.lock(); alive && alive == shown_) this->close(false);
  }));
  shown_ = std::move(shown);
  // Started last, when `shown_` is set, because a tick without it does nothing. At 100 ms a tick
  // the bar grows by about 16.6 each time, some 50 steps in all.
  scope_->repeat(kTickMs, 0, [this] { tick(); });
}

}  // namespace varnolo::app
