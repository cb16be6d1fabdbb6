#pragma once

#include <memory>
#include <vector>

#include "platform/audio.hpp"

struct Mix_Chunk;

namespace varnolo::platform::desktop {

// Effects on SDL_mixer. The game numbers channels from 1; the mixer numbers them from 0.
class SdlAudio final : public Audio {
 public:
  // Nothing when no audio device can be opened: the game then runs silent.
  static std::unique_ptr<Audio> open();

  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  std::optional<SoundId> load(const std::filesystem::path& file) override;
  void reserveChannels(int count) override;
  [[nodiscard]] std::optional<int> freeChannel(int from) const override;
  void setVolume(int channel, float volume) override;
  void play(SoundId sound, int channel, int loops) override;
  void setPaused(bool paused) override;

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };

  SdlAudio() = default;
  [[nodiscard]] bool isChannel(int channel) const;

  int channels_ = 0;
  // A sound's id is its place in this list plus one; chunks live as long as the device.
  std::vector<std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
};

}  // namespace varnolo::platform::desktop
