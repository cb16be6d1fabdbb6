#pragma once

#include <functional>
#include <memory>

#include "platform/ads.hpp"

namespace varnolo::platform {

// Answers once how a stand-in video ended: true when it played to the end, false when it was closed early.
using VideoEnded = std::function<void(bool watchedToTheEnd)>;
// Plays a plainly labelled stand-in video to the player and answers through `ended`, at any later time, or
// never when the screen goes away first.
using VideoScreen = std::function<void(VideoEnded ended)>;

// The advertising SDK played locally: a video is ready one loop turn after it is asked for, and showing it
// plays the stand-in on the video screen. A video watched to the end reports Reward, then Closed; one closed
// early reports Closed. Every report is delivered by `poll`, from the loop, never inside the call that caused
// it. `failNext` makes the next call fail (Failed), as a phone without a network would. One video plays at a
// time: a `show` while one plays, or with no video ready, fails. Reports still waiting when the stand-in is
// destroyed are dropped, and so is the answer of a screen that outlives it.
class LocalRewardedVideo final : public RewardedVideoSdk {
 public:
  explicit LocalRewardedVideo(VideoScreen screen);
  ~LocalRewardedVideo() override;
  LocalRewardedVideo(const LocalRewardedVideo&) = delete;
  LocalRewardedVideo& operator=(const LocalRewardedVideo&) = delete;

  void init(const Options& options, std::function<void(const AdEvent&)> listener) override;
  void load(const LoadOptions& options) override;
  [[nodiscard]] bool isLoaded() const override;
  void show() override;
  // A rewarded video is the player's own choice and plays on; there is nothing else to hide.
  void hide() override {}

  void failNext();
  void poll();

  // What the game started the SDK and last asked to load with.
  [[nodiscard]] const Options& options() const;
  [[nodiscard]] const LoadOptions& lastLoad() const;
  [[nodiscard]] bool playing() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace varnolo::platform
