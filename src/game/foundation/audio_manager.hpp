#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/audio.hpp"

namespace varnolo::game {

// The game's sound effects; there is no music.
enum class Sound {
  PlayButton,
  NotGuessed,
  Guessed,
  Keyboard,
  CloseButton,
  FriendRequest,
  ChatSend,
  ChatReceive,
  ChatOpen,
  TimeUp,
  Timer,
  Hint,
  Shop,
  RewardPopup,
  HeartSent,
  NoHeart,
  MainMenuStart,
  ServerConnected,
};

inline constexpr std::size_t kSoundCount = 18;

// The key a sound is known by, and its file under the resource folder.
struct SoundFile {
  Sound sound;
  std::string_view key;
  std::string_view file;
};

// In the order of `Sound`. Shop plays the main menu's hint sound: no file is named after its key.
inline constexpr std::array<SoundFile, kSoundCount> kSoundFiles{{
    {Sound::PlayButton, "play_button", "audios/MainMenu/play_button.mp3"},
    {Sound::NotGuessed, "Notguessed_popup", "audios/InGame/Notguessed_popup.mp3"},
    {Sound::Guessed, "Guessed_popup", "audios/InGame/Guessed_popup.mp3"},
    {Sound::Keyboard, "keyboard_type", "audios/InGame/keyboard_type.mp3"},
    {Sound::CloseButton, "close_button", "audios/InGame/close_button.mp3"},
    {Sound::FriendRequest, "friendreqinv_button", "audios/InGame/friendreqinv_button.mp3"},
    {Sound::ChatSend, "chatsend", "audios/InGame/chatsend.mp3"},
    {Sound::ChatReceive, "chatreceive", "audios/InGame/chatreceive.mp3"},
    {Sound::ChatOpen, "chatopen_list", "audios/InGame/chatopen_list.mp3"},
    {Sound::TimeUp, "timeup", "audios/InGame/timeup.mp3"},
    {Sound::Timer, "timer", "audios/InGame/timer.mp3"},
    {Sound::Hint, "Hint1_button", "audios/InGame/Hint1_button.mp3"},
    {Sound::Shop, "shop_button", "audios/MainMenu/Hint_button.mp3"},
    {Sound::RewardPopup, "Reward_popup", "audios/Reward/Reward_popup.mp3"},
    {Sound::HeartSent, "Sendheart1_button", "audios/InGame/Sendheart1_button.mp3"},
    {Sound::NoHeart, "nohearts_notif", "audios/InGame/nohearts_notif.mp3"},
    {Sound::MainMenuStart, "mainmenu_start", "audios/MainMenu/mainmenu_start.mp3"},
    {Sound::ServerConnected, "server_connected", "audios/MainMenu/server_connected.mp3"},
}};

// How one effect is played. The manager fills `channel` with the channel it chose, or empties it when none
// was free.
struct PlayOptions {
  std::optional<float> volume;  // 0 to 1; the channel keeps its volume when empty.
  int loops = 0;                // 0 plays once.
  std::optional<int> channel;
};

// Loads every effect whole when made, so that playing one from a touch handler reads no file. One for the
// whole run; `audio` must outlive it.
class AudioManager {
 public:
  // Channels 1 and 2 are kept for uses other than effects.
  static constexpr int kFirstEffectChannel = 3;
  static constexpr int kReservedChannels = 6;

  // A file that does not load leaves its sound silent, and says nothing.
  AudioManager(platform::Audio& audio, const std::filesystem::path& resources);

  // Plays on the first free channel from `kFirstEffectChannel` up; effects overlap freely.
  void play(Sound sound, PlayOptions& options);
  // Once, at full volume.
  void play(Sound sound);

  // For suspend and resume.
  void setPaused(bool paused) { audio_.setPaused(paused); }

 private:
  platform::Audio& audio_;
  std::array<std::optional<platform::SoundId>, kSoundCount> loaded_{};
};

}  // namespace varnolo::game
