/*
 * Answers a path with the bytes and content type of a file, or with nothing when the path is
 * unknown. The status and the leaderboard are written anew for each request, the latter from the
 * live player store, while the challenge, drawings and pictures are handed out as given to the
 * constructor.
 */
#include "server/rules/file_store.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace varnolo::server {
namespace {

using nlohmann::json;

constexpr std::string_view kJsonType = "application/json";
constexpr std::string_view kTextType = "text/plain; charset=utf-8";
constexpr std::string_view kZipType = "application/zip";
constexpr std::string_view kPngType = "image/png";
constexpr std::string_view kProbeText = "ok\n";

std::string statusText(const StatusFile& status) {
  json out = {{"test", status.maintenance},
              {"iosgp", status.rateThresholdIos},
              {"iosInterval", status.rateIntervalIos},
              {"andgp", status.rateThresholdAndroid},
              {"andInterval", status.rateIntervalAndroid}};
  // The two build keys appear only when they are set, so their absence means that no such build is
  // given.
  if (status.requiredBuild) out["build"] = *status.requiredBuild;
  if (status.offeredBuild) out["oBuild"] = *status.offeredBuild;
  return out.dump();
}

}  // namespace

// The player store is held by reference and must outlive this object; the archives and pictures
// are moved in and owned here.
FileStore::FileStore(StatusFile status, std::string challengeArchive, const PlayerStore& players,
                     std::map<std::string, std::string, std::less<>> drawings,
                     std::map<std::string, std::string, std::less<>> pictures)
    : status_(status),
      challengeArchive_(std::move(challengeArchive)),
      players_(players),
      drawings_(std::move(drawings)),
      pictures_(std::move(pictures)) {}

std::optional<StoredFile> FileStore::get(std::string_view path) const {
  // Fixed paths are compared first, so a drawing or picture stored under one of them would never
  // be reached. The maps' std::less<> lets find take the string_view without building a string.
  if (path == kStatusPath || path == kStatusPathIos) return StoredFile{statusText(status_), kJsonType};
  if (path == kLeaderboardPath) return StoredFile{leaderboardText(), kTextType};
  if (path == kProbePath) return StoredFile{std::string(kProbeText), kTextType};
  if (path == kChallengePath) return StoredFile{challengeArchive_, kZipType};
  if (const auto drawing = drawings_.find(path); drawing != drawings_.end())
    return StoredFile{drawing->second, kZipType};
  if (const auto picture = pictures_.find(path); picture != pictures_.end())
    return StoredFile{picture->second, kPngType};
  return std::nullopt;
}

std::string FileStore::leaderboardText() const {
  // Sorts pointers to avoid copying players; they are used only within this call.
  std::vector<const Player*> ranked;
  for (const auto& [uid, player] : players_.all()) ranked.push_back(&player);
  // The stable sort keeps players with equal counts in the store's order, so ties come out the
  // same way while the store is unchanged.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Player* a, const Player* b) { return a->wordsGuessed > b->wordsGuessed; });
  if (ranked.size() > kLeaderboardRows) ranked.resize(kLeaderboardRows);
  // Starting from an explicit array makes an empty store give [] and not null.
  json rows = json::array();
  for (const Player* player : ranked) {
    rows.push_back({{"user_id", player->uid},
                    {"username", player->username.value_or(std::string(kGuestName))},
                    {"g", player->wordsGuessed}});
  }
  // The game reads the first line only.
  return rows.dump() + "\n";
}

}  // namespace varnolo::server
