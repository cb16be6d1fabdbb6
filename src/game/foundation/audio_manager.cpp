/*
 * Loads the effects once into an array parallel to kSoundFiles, then answers each play request by
 * picking a free channel and using the enum's number as the index into that array.
 */
#include "game/foundation/audio_manager.hpp"

namespace varnolo::game {

namespace {

constexpr bool tableFollowsEnum() {
  for (std::size_t i = 0; i < kSoundFiles.size(); ++i) {
    if (static_cast<std::size_t>(kSoundFiles[i].sound) != i) {
      return false;
    }
  }
  return true;
}
// Sound::Guessed is 2, so kSoundFiles[2] has to be its row; a row out of place stops the build.
static_assert(tableFollowsEnum(), "kSoundFiles is indexed by Sound");

}  // namespace

AudioManager::AudioManager(platform::Audio& audio, const std::filesystem::path& resources) : audio_(audio) {
  for (std::size_t i = 0; i < kSoundFiles.size(); ++i) {
    loaded_[i] = audio_.load(resources / kSoundFiles[i].file);
  }
  audio_.reserveChannels(kReservedChannels);
}

void AudioManager::play(Sound sound, PlayOptions& options) {
  options.channel = audio_.freeChannel(kFirstEffectChannel);
  if (!options.channel) {
    return;
  }
  // Volume belongs to the channel, so it is set before playback starts there.
  if (options.volume) {
    audio_.setVolume(*options.channel, *options.volume);
  }
  const auto index = static_cast<std::size_t>(sound);
  if (index < loaded_.size() && loaded_[index]) {
    audio_.play(*loaded_[index], *options.channel, options.loops);
  }
}

void AudioManager::play(Sound sound) {
  PlayOptions options{.volume = 1.0F};
  play(sound, options);
}

}  // namespace varnolo::game
