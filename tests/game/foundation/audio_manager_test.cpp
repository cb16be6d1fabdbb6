/*
 * Checks how the audio manager turns a sound into device calls: it loads the effects when
 * constructed, then for each play picks a free channel from three up, sets a volume if one is
 * given and starts the file. The recording device keeps each request in order and lets a test make
 * files fail or channels busy beforehand. Options are passed by reference, and the chosen channel
 * is written back into them.
 */
#include "game/foundation/audio_manager.hpp"

#include "platform/standin/silent_audio.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace varnolo::game {
namespace {

// Records what the manager asks of the device; a channel is busy from its first play on.
class RecordingAudio final : public platform::Audio {
 public:
  struct Played {
    std::filesystem::path file;
    int channel;
    int loops;
  };

  std::optional<platform::SoundId> load(const std::filesystem::path& file) override {
    // Every attempt is noted, failed ones included, while files keeps the successes alone.
    loads.push_back(file);
    if (failing.contains(file.filename().string())) {
      return std::nullopt;
    }
    files.push_back(file);
    // Ids are positions in files counted from one: the first success gets 1, the next 2. A failed
    // load uses up no id.
    return platform::SoundId{static_cast<int>(files.size())};
  }
  void reserveChannels(int count) override { reserved = count; }
  [[nodiscard]] std::optional<int> freeChannel(int from) const override {
    // The upper end is included. From 3 with channel 3 busy and eight channels, the answer is 4;
    // with 3 to 8 busy there is none.
    for (int channel = from; channel <= channels; ++channel) {
      if (!busy.contains(channel)) {
        return channel;
      }
    }
    return std::nullopt;
  }
  void setVolume(int channel, float volume) override { volumes[channel] = volume; }
  void play(platform::SoundId sound, int channel, int loops) override {
    // Nothing here frees a channel when a sound ends, so later plays move upwards until the test
    // clears the set.
    busy.insert(channel);
    // Turns the one-based id back into an index; at throws for an id that load never gave out.
    played.push_back({files.at(static_cast<std::size_t>(sound.value - 1)), channel, loops});
  }
  void setPaused(bool value) override { paused = value; }

  // Matched against the bare file name, without its folder.
  std::set<std::string> failing;
  int channels = 8;
  std::vector<std::filesystem::path> loads;
  std::vector<std::filesystem::path> files;
  std::optional<int> reserved;
  std::set<int> busy;
  // A channel missing from this map never had its volume set, which differs from a volume of zero.
  std::map<int, float> volumes;
  std::vector<Played> played;
  bool paused = false;
};

const std::filesystem::path kResources = "/res";

TEST(AudioManager, LoadsEveryEffectOnceAndReservesSixChannels) {
  RecordingAudio audio;
  const AudioManager manager(audio, kResources);
  EXPECT_EQ(audio.loads.size(), kSoundCount);
  // The set merges equal paths, so matching sizes mean that no file was loaded twice.
  EXPECT_EQ(std::set(audio.loads.begin(), audio.loads.end()).size(), kSoundCount);
  EXPECT_EQ(audio.reserved, 6);
}

TEST(AudioManager, EachSoundPlaysItsOwnFile) {
  const std::vector<std::pair<Sound, std::filesystem::path>> cases = {
      {Sound::Shop, "audios/MainMenu/Hint_button.mp3"},
      {Sound::Hint, "audios/InGame/Hint1_button.mp3"},
      {Sound::Keyboard, "audios/InGame/keyboard_type.mp3"},
      {Sound::RewardPopup, "audios/Reward/Reward_popup.mp3"},
      {Sound::ServerConnected, "audios/MainMenu/server_connected.mp3"},
  };
  for (const auto& [sound, file] : cases) {
    // A new device for each case keeps played[0] the sound under test and all channels free.
    RecordingAudio audio;
    AudioManager manager(audio, kResources);
    manager.play(sound);
    ASSERT_EQ(audio.played.size(), 1U) << file;
    EXPECT_EQ(audio.played[0].file, kResources / file);
  }
  // Every sound, not just those above, reaches the file its entry names.
  for (const SoundFile& entry : kSoundFiles) {
    RecordingAudio audio;
    AudioManager manager(audio, kResources);
    manager.play(entry.sound);
    ASSERT_EQ(audio.played.size(), 1U) << entry.key;
    EXPECT_EQ(audio.played[0].file, kResources / entry.file) << entry.key;
  }
}

TEST(AudioManager, OverlappingEffectsTakeTheirOwnChannelsFromThreeUp) {
  RecordingAudio audio;
  AudioManager manager(audio, kResources);
  PlayOptions first{.volume = 1.0F};
  PlayOptions second{.volume = 1.0F};
  manager.play(Sound::Keyboard, first);
  manager.play(Sound::Keyboard, second);
  ASSERT_EQ(audio.played.size(), 2U);
  // The manager reports its choice through the options, and it must match the channel the device
  // was told to play on.
  EXPECT_EQ(first.channel, audio.played[0].channel);
  EXPECT_EQ(second.channel, audio.played[1].channel);
  EXPECT_NE(audio.played[0].channel, audio.played[1].channel);
  for (const auto& played : audio.played) {
    EXPECT_GE(played.channel, AudioManager::kFirstEffectChannel);
    EXPECT_EQ(played.file, audio.played[0].file);
  }
  EXPECT_FALSE(audio.busy.contains(1));
  EXPECT_FALSE(audio.busy.contains(2));
}

TEST(AudioManager, VolumeAndLoopsGoToTheChosenChannel) {
  RecordingAudio audio;
  // With channel 3 taken, the three plays in this test land on 4, 5 and 6 in turn.
  audio.busy = {3};
  AudioManager manager(audio, kResources);
  PlayOptions options{.volume = 0.25F, .loops = 2};
  manager.play(Sound::TimeUp, options);
  ASSERT_EQ(options.channel, 4);
  EXPECT_EQ(audio.volumes, (std::map<int, float>{{4, 0.25F}}));
  ASSERT_EQ(audio.played.size(), 1U);
  EXPECT_EQ(audio.played[0].channel, 4);
  EXPECT_EQ(audio.played[0].loops, 2);

  // With no volume the channel keeps the one it has.
  PlayOptions quiet;
  manager.play(Sound::Timer, quiet);
  EXPECT_EQ(quiet.channel, 5);
  EXPECT_FALSE(audio.volumes.contains(5));

  // Without options the manager supplies full volume and no loops, unlike empty options, which
  // leave the volume alone.
  manager.play(Sound::Timer);
  EXPECT_EQ(audio.volumes.at(6), 1.0F);
  EXPECT_EQ(audio.played.back().loops, 0);
}

TEST(AudioManager, AnEffectWhoseFileFailedPlaysNothingAndOthersStillPlay) {
  RecordingAudio audio;
  audio.failing = {"Hint_button.mp3"};
  AudioManager manager(audio, kResources);
  PlayOptions options{.volume = 1.0F};
  manager.play(Sound::Shop, options);
  EXPECT_TRUE(audio.played.empty());
  // The channel is still chosen and written back, as for any effect.
  EXPECT_EQ(options.channel, AudioManager::kFirstEffectChannel);

  // The failed file must not shift the others: this sound still has to reach its own path.
  manager.play(Sound::Hint);
  ASSERT_EQ(audio.played.size(), 1U);
  EXPECT_EQ(audio.played[0].file, kResources / "audios/InGame/Hint1_button.mp3");
}

TEST(AudioManager, OutOfRangeSoundAndFullChannelsPlayNothing) {
  RecordingAudio audio;
  audio.busy = {3, 4, 5, 6, 7, 8};
  AudioManager manager(audio, kResources);
  // Channel 1 is filled in beforehand to show that a failed search clears the old value instead of
  // leaving it to look like a result.
  PlayOptions options{.volume = 1.0F, .channel = 1};
  manager.play(Sound::Guessed, options);
  EXPECT_EQ(options.channel, std::nullopt);
  EXPECT_TRUE(audio.volumes.empty());

  // Channels are freed first, so the sound number, one past the last, is the only reason left for
  // silence.
  audio.busy.clear();
  manager.play(static_cast<Sound>(kSoundCount));
  EXPECT_TRUE(audio.played.empty());
}

TEST(AudioManager, PausesTheDevice) {
  RecordingAudio audio;
  AudioManager manager(audio, kResources);
  manager.setPaused(true);
  EXPECT_TRUE(audio.paused);
  manager.setPaused(false);
  EXPECT_FALSE(audio.paused);
}

// With no sound device the game takes the paths it takes with one: every effect gets a channel.
TEST(AudioManager, RunsSilentWithoutADevice) {
  platform::SilentAudio audio;
  AudioManager manager(audio, kResources);
  for (const SoundFile& entry : kSoundFiles) {
    PlayOptions options{.volume = 1.0F};
    manager.play(entry.sound, options);
    // The same channel comes back for each sound, since the silent device does not keep it busy as
    // the recorder above does.
    EXPECT_EQ(options.channel, AudioManager::kFirstEffectChannel) << entry.key;
  }
}

}  // namespace
}  // namespace varnolo::game
