#pragma once

#include "platform/audio.hpp"

namespace varnolo::platform {

// Audio for a game with no sound device, and for tests that do not listen. Every load succeeds without
// reading the file and every channel is free, so the game takes the same paths as with a device and is heard
// nowhere.
class SilentAudio final : public Audio {
 public:
  std::optional<SoundId> load(const std::filesystem::path&) override { return SoundId{++loaded_}; }
  void reserveChannels(int) override {}
  [[nodiscard]] std::optional<int> freeChannel(int from) const override { return from; }
  void setVolume(int, float) override {}
  void play(SoundId, int, int) override {}
  void setPaused(bool) override {}

 private:
  int loaded_ = 0;
};

}  // namespace varnolo::platform
