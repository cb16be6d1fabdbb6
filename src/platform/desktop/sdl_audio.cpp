#include "platform/desktop/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace varnolo::platform::desktop {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kOutputChannels = 2;
// About 23 ms at 44.1 kHz: short enough that a key press is heard with it.
constexpr int kBufferFrames = 1024;
// Enough mixing channels for a burst of key ticks over a ringing fanfare.
constexpr int kMixingChannels = 32;

}  // namespace

void SdlAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
  Mix_FreeChunk(chunk);
}

std::unique_ptr<Audio> SdlAudio::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return nullptr;
  }
  // The effects ship as mp3; without the decoder every load fails and the game is silent, as with no device.
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  audio->channels_ = Mix_AllocateChannels(kMixingChannels);
  return audio;
}

SdlAudio::~SdlAudio() {
  // Chunks must not be freed while a channel still reads them.
  Mix_HaltChannel(-1);
  chunks_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<SoundId> SdlAudio::load(const std::filesystem::path& file) {
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (chunk == nullptr) {
    return std::nullopt;
  }
  chunks_.emplace_back(chunk);
  return SoundId{static_cast<int>(chunks_.size())};
}

void SdlAudio::reserveChannels(int count) {
  Mix_ReserveChannels(std::clamp(count, 0, channels_));
}

std::optional<int> SdlAudio::freeChannel(int from) const {
  for (int channel = std::max(from, 1); channel <= channels_; ++channel) {
    if (Mix_Playing(channel - 1) == 0) {
      return channel;
    }
  }
  return std::nullopt;
}

void SdlAudio::setVolume(int channel, float volume) {
  if (!isChannel(channel)) {
    return;
  }
  const float level = std::clamp(volume, 0.0F, 1.0F) * static_cast<float>(MIX_MAX_VOLUME);
  Mix_Volume(channel - 1, static_cast<int>(std::lround(level)));
}

void SdlAudio::play(SoundId sound, int channel, int loops) {
  if (sound.value < 1 || sound.value > static_cast<int>(chunks_.size()) || !isChannel(channel)) {
    return;
  }
  Mix_PlayChannel(channel - 1, chunks_[static_cast<std::size_t>(sound.value - 1)].get(), loops);
}

void SdlAudio::setPaused(bool paused) {
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

bool SdlAudio::isChannel(int channel) const {
  return channel >= 1 && channel <= channels_;
}

}  // namespace varnolo::platform::desktop
