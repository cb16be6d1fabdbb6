#include "server/rules/player_store.hpp"

#include <nlohmann/json.hpp>

namespace varnolo::server {
namespace {

using nlohmann::json;

constexpr int kFormatVersion = 1;
constexpr std::string_view kDamagedSuffix = ".damaged";

std::optional<Player> readPlayer(const json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto uid = value.find("uid");
  const auto digest = value.find("secret_sha256");
  if (uid == value.end() || !uid->is_string() || digest == value.end() || !digest->is_string())
    return std::nullopt;
  Player player{uid->get<std::string>(), digest->get<std::string>()};
  if (const auto hearts = value.find("hearts"); hearts != value.end() && hearts->is_number_integer()) {
    player.hearts = hearts->get<std::int64_t>();
  }
  if (const auto words = value.find("words_guessed"); words != value.end() && words->is_number_integer()) {
    player.wordsGuessed = words->get<std::int64_t>();
  }
  return player;
}

}  // namespace

PlayerStore::PlayerStore(platform::FileSystem& files, std::filesystem::path file)
    : files_(files), file_(std::move(file)) {
  load();
}

const Player* PlayerStore::find(const std::string& uid) const {
  const auto found = players_.find(uid);
  return found == players_.end() ? nullptr : &found->second;
}

bool PlayerStore::put(Player player) {
  std::string uid = player.uid;
  players_.insert_or_assign(std::move(uid), std::move(player));
  return save();
}

void PlayerStore::load() {
  const auto text = files_.read(file_);
  if (!text) return;
  const json document = json::parse(*text, nullptr, false);
  const auto list = document.is_object() ? document.find("players") : document.end();
  if (list == document.end() || !list->is_array()) {
    loadProblem_ = "the players file is not a players record";
  } else {
    for (const auto& entry : *list) {
      auto player = readPlayer(entry);
      if (!player) {
        loadProblem_ = "the players file holds an unreadable player";
        players_.clear();
        break;
      }
      std::string uid = player->uid;
      players_.insert_or_assign(std::move(uid), std::move(*player));
    }
  }
  // Kept aside, never overwritten: the next save would otherwise destroy what is left of it.
  if (loadProblem_) files_.writeAtomically(file_.string() + std::string(kDamagedSuffix), *text);
}

bool PlayerStore::save() {
  json list = json::array();
  for (const auto& [uid, player] : players_) {
    list.push_back({{"uid", player.uid},
                    {"secret_sha256", player.secretDigest},
                    {"hearts", player.hearts},
                    {"words_guessed", player.wordsGuessed}});
  }
  const json document = {{"version", kFormatVersion}, {"players", std::move(list)}};
  return files_.writeAtomically(file_, document.dump(2) + "\n");
}

}  // namespace varnolo::server
