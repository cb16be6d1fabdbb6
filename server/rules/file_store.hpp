#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "server/rules/player_store.hpp"

namespace varnolo::server {

// What the status file tells the game: maintenance, and the builds that it must or may update to. The rate-us
// values are the threshold and interval of games on each platform.
struct StatusFile {
  bool maintenance = false;
  std::optional<std::int64_t> requiredBuild;
  std::optional<std::int64_t> offeredBuild;
  std::int64_t rateThresholdIos = 10;
  std::int64_t rateIntervalIos = 5;
  std::int64_t rateThresholdAndroid = 10;
  std::int64_t rateIntervalAndroid = 5;
};

struct StoredFile {
  std::string body;
  std::string_view contentType;
};

// The files the game fetches from the file store, by their path under its base address.
class FileStore {
 public:
  static constexpr std::string_view kStatusPath = "vrnkeyfile/key.txt";
  static constexpr std::string_view kStatusPathIos = "vrnkeyfile/fileios.txt";
  static constexpr std::string_view kLeaderboardPath = "leaderboard/leaderboard.txt";
  static constexpr std::string_view kProbePath = "aa/donotdelete.txt";
  static constexpr std::string_view kChallengePath = "weekly/challenge.zip";
  // How many players the leaderboard file lists, best first.
  static constexpr std::size_t kLeaderboardRows = 20;
  // The name the leaderboard gives a player who has none.
  static constexpr std::string_view kGuestName = "Guest";

  // The players are read at each fetch of the leaderboard; both must outlive the store. `drawings` are the
  // drawings' archives by their paths, `pictures` PNG pictures by theirs.
  FileStore(StatusFile status, std::string challengeArchive, const PlayerStore& players,
            std::map<std::string, std::string, std::less<>> drawings = {},
            std::map<std::string, std::string, std::less<>> pictures = {});

  // `path` has no leading slash and no query. Nothing for a path the store does not hold.
  [[nodiscard]] std::optional<StoredFile> get(std::string_view path) const;
  [[nodiscard]] std::string leaderboardText() const;
  // What the status file says from now on.
  void setStatus(const StatusFile& status) { status_ = status; }

 private:
  StatusFile status_;
  std::string challengeArchive_;
  const PlayerStore& players_;
  std::map<std::string, std::string, std::less<>> drawings_;
  std::map<std::string, std::string, std::less<>> pictures_;
};

}  // namespace varnolo::server
