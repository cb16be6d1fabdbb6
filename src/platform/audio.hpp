#pragma once

#include <filesystem>
#include <optional>

namespace varnolo::platform {

struct SoundId {
  int value = 0;
  friend constexpr bool operator==(SoundId, SoundId) = default;
};

// Short effects held whole in memory and mixed on numbered channels (numbered from 1).
class Audio {
 public:
  virtual ~Audio() = default;
  // Nothing when the file is missing or cannot be decoded.
  virtual std::optional<SoundId> load(const std::filesystem::path& file) = 0;
  virtual void reserveChannels(int count) = 0;
  // The first channel numbered `from` or higher that plays nothing.
  [[nodiscard]] virtual std::optional<int> freeChannel(int from) const = 0;
  virtual void setVolume(int channel, float volume) = 0;
  // `loops` 0 plays once.
  virtual void play(SoundId sound, int channel, int loops) = 0;
  // Pauses or resumes every channel, for suspend and resume.
  virtual void setPaused(bool paused) = 0;
};

}  // namespace varnolo::platform
