#include "platform/standin/local_rewarded_video.hpp"

#include <deque>
#include <utility>

namespace varnolo::platform {

struct LocalRewardedVideo::State {
  VideoScreen screen;
  std::function<void(const AdEvent&)> listener;
  Options options;
  LoadOptions lastLoad;
  // The reports of the next loop turn, and whether each readies a video when it is delivered.
  struct Report {
    AdEvent event;
    bool readies = false;
  };
  // Delivered first in, first out, which is what puts Reward ahead of Closed.
  std::deque<Report> reports;
  // A flag, not a count: two loads before a show still ready only one video.
  bool loaded = false;
  bool playing = false;
  bool failNext = false;

  void later(AdEvent::Phase phase, bool readies = false) { reports.push_back({AdEvent{phase}, readies}); }
  bool takeFailure() { return std::exchange(failNext, false); }
};

LocalRewardedVideo::LocalRewardedVideo(VideoScreen screen) : state_(std::make_shared<State>()) {
  state_->screen = std::move(screen);
}

LocalRewardedVideo::~LocalRewardedVideo() = default;

void LocalRewardedVideo::init(const Options& options, std::function<void(const AdEvent&)> listener) {
  state_->options = options;
  state_->listener = std::move(listener);
  state_->later(state_->takeFailure() ? AdEvent::Phase::Failed : AdEvent::Phase::Init);
}

void LocalRewardedVideo::load(const LoadOptions& options) {
  state_->lastLoad = options;
  if (state_->takeFailure()) return state_->later(AdEvent::Phase::Failed);
  state_->later(AdEvent::Phase::Loaded, true);
}

bool LocalRewardedVideo::isLoaded() const {
  return state_->loaded;
}

void LocalRewardedVideo::show() {
  State& state = *state_;
  // takeFailure comes first so that the flag is spent even when the show would have failed anyway.
  if (state.takeFailure() || !state.loaded || state.playing || !state.screen) {
    return state.later(AdEvent::Phase::Failed);
  }
  state.loaded = false;  // showing consumes the video
  // Set before the screen runs, so that an answer given inside that call is not overwritten.
  state.playing = true;
  std::weak_ptr<State> weak = state_;
  // Shared by all copies of the callback, so a second answer from any copy is dropped and cannot
  // end a later video.
  auto answered = std::make_shared<bool>(false);
  state.screen([weak, answered](bool watchedToTheEnd) {
    const auto alive = weak.lock();
    if (!alive || std::exchange(*answered, true)) return;
    alive->playing = false;
    if (watchedToTheEnd) alive->later(AdEvent::Phase::Reward);
    alive->later(AdEvent::Phase::Closed);
  });
}

void LocalRewardedVideo::failNext() {
  state_->failNext = true;
}

void LocalRewardedVideo::poll() {
  // A report may cause more; they wait for the next turn, as a phone's would.
  const auto due = std::exchange(state_->reports, {});
  const std::weak_ptr<State> weak = state_;
  for (const auto& report : due) {
    const auto alive = weak.lock();
    if (!alive) return;
    // Set before the listener runs, so a listener told of Loaded can call `show` straight away.
    if (report.readies) alive->loaded = true;
    if (auto listener = alive->listener) listener(report.event);  // it may replace itself
  }
}

const RewardedVideoSdk::Options& LocalRewardedVideo::options() const {
  return state_->options;
}

const RewardedVideoSdk::LoadOptions& LocalRewardedVideo::lastLoad() const {
  return state_->lastLoad;
}

bool LocalRewardedVideo::playing() const {
  return state_->playing;
}

}  // namespace varnolo::platform
