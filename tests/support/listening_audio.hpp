#pragma once

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio.hpp"

namespace varnolo::testing {

// Sound heard nowhere, as with no device, that keeps the file of every effect played.
class ListeningAudio final : public platform::Audio {
 public:
  std::optional<platform::SoundId> load(const std::filesystem::path& file) override {
    files.push_back(file);
    return platform::SoundId{static_cast<int>(files.size())};
  }
  void reserveChannels(int) override {}
  [[nodiscard]] std::optional<int> freeChannel(int from) const override { return from; }
  void setVolume(int, float) override {}
  void play(platform::SoundId sound, int, int) override {
    played.push_back(files.at(static_cast<std::size_t>(sound.value - 1)).filename().string());
  }
  void setPaused(bool) override {}

  // How often the effect of this file name was played.
  [[nodiscard]] int times(const std::string& file) const {
    return static_cast<int>(std::count(played.begin(), played.end(), file));
  }

  std::vector<std::filesystem::path> files;
  // The file names played, in order.
  std::vector<std::string> played;
};

}  // namespace varnolo::testing
