#pragma once

#include <functional>
#include <string>

namespace varnolo::platform {

// What the advertising SDK reports to its listener.
struct AdEvent {
  enum class Phase { Init, Loaded, Reward, Closed, Failed };
  Phase phase = Phase::Failed;
};

// The phone's advertising SDK, for rewarded videos only. It has one listener, given at `init`; every report
// comes later, from the loop, never inside a call.
class RewardedVideoSdk {
 public:
  struct Options {
    std::string appId;
    bool testMode = false;
  };
  struct LoadOptions {
    std::string adUnitId;
    bool childSafe = false;
  };

  virtual ~RewardedVideoSdk() = default;
  // Starts the SDK; it reports Init once it is ready.
  virtual void init(const Options& options, std::function<void(const AdEvent&)> listener) = 0;
  // Starts loading a rewarded video; Loaded or Failed follows.
  virtual void load(const LoadOptions& options) = 0;
  [[nodiscard]] virtual bool isLoaded() const = 0;
  // Shows the loaded video, which it consumes: Reward when the video pays, Closed when it goes (after a
  // Reward or without one), Failed when it cannot play.
  virtual void show() = 0;
  // Hides whatever ad it shows.
  virtual void hide() = 0;
};

}  // namespace varnolo::platform
