#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads.hpp"

namespace varnolo::game {

class Game;

// The advertising SDK, for rewarded videos only: the player asks for a video and earns hearts once it pays
// its reward. One object for the run, made with the game's services; it starts the SDK at once.
class Admob {
 public:
  // With true when the video paid its reward; with nothing when it closed without one.
  using Success = std::function<void(std::optional<bool> rewarded)>;
  // No video was ready, or the SDK failed.
  using Failure = std::function<void()>;

  // `sdk` may be null (no advertising on this device: every request fails at once); it outlives the object.
  // Reports of the SDK that come after the object is gone are dropped.
  Admob(Game& game, platform::RewardedVideoSdk* sdk);
  Admob(const Admob&) = delete;
  Admob& operator=(const Admob&) = delete;
  ~Admob();

  // Shows a rewarded video. Exactly one of `cb` and `eb` runs, once; a later call replaces the callbacks
  // still pending. Without a loaded video `eb` runs at once and a video starts loading for the next call.
  void showRewarded(Success cb, Failure eb);
  // Asks the SDK to hide any ad it shows; screens call it when they change.
  void hide();

 private:
  void listener(const platform::AdEvent& event);
  void callSuccess(std::optional<bool> value);
  void callFailure();
  void loadRewarded();

  Game* game_;
  platform::RewardedVideoSdk* lib_;
  Success cb_;
  Failure eb_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace varnolo::game
