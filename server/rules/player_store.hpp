#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/files.hpp"

namespace varnolo::server {

// What the server keeps of a player between runs.
struct Player {
  static constexpr std::int64_t kStartingHearts = 50;

  std::string uid;
  std::string secretDigest;  // never the secret itself
  std::int64_t hearts = kStartingHearts;
  std::int64_t wordsGuessed = 0;

  friend bool operator==(const Player&, const Player&) = default;
};

// The players, in one JSON file of the data folder that every change rewrites whole and atomically. A file
// that does not read back is copied aside (its name plus ".damaged") and the store starts empty.
class PlayerStore {
 public:
  PlayerStore(platform::FileSystem& files, std::filesystem::path file);

  [[nodiscard]] const Player* find(const std::string& uid) const;
  [[nodiscard]] const std::map<std::string, Player>& all() const { return players_; }
  // Adds or replaces the player and saves. False when the save failed; the player is kept in memory all the
  // same, and the next successful save writes it.
  bool put(Player player);
  // Why the file found at start could not be read; nothing when it read, or was not there.
  [[nodiscard]] const std::optional<std::string>& loadProblem() const { return loadProblem_; }

 private:
  void load();
  bool save();

  platform::FileSystem& files_;
  std::filesystem::path file_;
  std::map<std::string, Player> players_;
  std::optional<std::string> loadProblem_;
};

}  // namespace varnolo::server
