#include "platform/desktop/sdl_audio.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace varnolo::platform::desktop {
namespace {

const std::filesystem::path kAudios = std::filesystem::path(VARNOLO_RES_DIR) / "audios";
// Long enough to be still playing when the next line of the test looks.
const std::filesystem::path kLongSound = kAudios / "Reward" / "Reward_popup.mp3";

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Never the desk's speakers, even when run outside the test runner.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    audio_ = SdlAudio::open();
    ASSERT_NE(audio_, nullptr);
  }

  std::unique_ptr<Audio> audio_;
};

TEST_F(SdlAudioTest, LoadsEveryBuiltEffect) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kAudios)) {
    if (entry.path().extension() == ".mp3") {
      files.push_back(entry.path());
    }
  }
  ASSERT_FALSE(files.empty());
  std::vector<SoundId> ids;
  for (const auto& file : files) {
    const auto id = audio_->load(file);
    ASSERT_TRUE(id.has_value()) << file;
    ids.push_back(*id);
  }
  EXPECT_NE(ids.front(), ids.back());
}

TEST_F(SdlAudioTest, MissingOrUndecodableFileLoadsNothing) {
  EXPECT_EQ(audio_->load(kAudios / "no_such_sound.mp3"), std::nullopt);

  const auto junk = std::filesystem::temp_directory_path() / "varnolo_sdl_audio_junk.mp3";
  std::ofstream(junk) << "not a sound at all";
  EXPECT_EQ(audio_->load(junk), std::nullopt);
  std::filesystem::remove(junk);
}

TEST_F(SdlAudioTest, APlayingChannelIsNotFree) {
  const auto sound = audio_->load(kLongSound);
  ASSERT_TRUE(sound.has_value());
  audio_->reserveChannels(6);
  EXPECT_EQ(audio_->freeChannel(3), 3);

  audio_->setVolume(3, 1.0F);
  audio_->play(*sound, 3, 0);
  EXPECT_EQ(audio_->freeChannel(3), 4);
  EXPECT_EQ(audio_->freeChannel(1), 1);

  // Paused channels still hold their effect.
  audio_->setPaused(true);
  EXPECT_EQ(audio_->freeChannel(3), 4);
  audio_->setPaused(false);

  // Channels the mixer does not have are neither free nor playable.
  EXPECT_EQ(audio_->freeChannel(1000), std::nullopt);
  audio_->play(*sound, 1000, 0);
  audio_->play(SoundId{99}, 4, 0);
  EXPECT_EQ(audio_->freeChannel(4), 4);
}

}  // namespace
}  // namespace varnolo::platform::desktop
