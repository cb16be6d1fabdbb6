#pragma once

#include <memory>
#include <string_view>

#include "engine/engine.hpp"
#include "platform/standin/local_rewarded_video.hpp"

namespace varnolo::app {

// The stand-in of a rewarded video for players of the local server: a card drawn on top of the stage over a
// dimmer that swallows every touch, plainly labelled as a stand-in, that plays for five seconds with the
// seconds left and a filling bar, and a close button that ends it early. It answers once and goes: watched to
// the end when the time is up, not watched when closed. Must not outlive the engine; once it is gone, a video
// that plays is never answered.
class LocalVideoScreen {
 public:
  static constexpr std::string_view kTitle = "Stand-in video";
  static constexpr std::string_view kNotice = "No advertising on the desktop";
  static constexpr std::string_view kClose = "Close";
  static constexpr double kLengthMs = 5000;

  explicit LocalVideoScreen(engine::Engine& engine);
  LocalVideoScreen(const LocalVideoScreen&) = delete;
  LocalVideoScreen& operator=(const LocalVideoScreen&) = delete;
  ~LocalVideoScreen();

  // Plays the stand-in; one still playing is answered as closed first.
  void play(platform::VideoEnded ended);
  [[nodiscard]] bool showing() const;
  // The screen for the stand-in SDK; it must not outlive this object.
  [[nodiscard]] platform::VideoScreen screen();

 private:
  struct Shown;
  void close(bool watchedToTheEnd);
  void tick();

  engine::Engine& engine_;
  std::unique_ptr<engine::Scope> scope_;
  std::shared_ptr<Shown> shown_;
};

}  // namespace varnolo::app
