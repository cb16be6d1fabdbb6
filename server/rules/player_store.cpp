/*
 * Keeps the players in a map by uid, filled from a JSON file at construction and written back
 * whole by each put or replace. Loading builds every player through small readers that leave a
 * field at its default when its key is missing or holds another type. Saving spells out the same
 * keys by hand, so a new field has to be added on both sides to survive a restart. Lookups by name
 * or linked id walk the map and return pointers into it.
 */
#include "server/rules/player_store.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <limits>
#include <type_traits>

namespace varnolo::server {
namespace {

using nlohmann::json;

constexpr int kFormatVersion = 1;
// Goes after the whole file name, extension included: players.json is set aside as
// players.json.damaged.
constexpr std::string_view kDamagedSuffix = ".damaged";

// Leaves the target untouched unless the key holds an integer; 2.0 or "2" keeps what was there.
void readInteger(const json& value, std::string_view key, std::int64_t& into) {
  if (const auto found = value.find(key); found != value.end() && found->is_number_integer()) {
    into = found->get<std::int64_t>();
  }
}

// Reads through 64 bits so that a value too large for an int is noticed before it is narrowed. The
// wide copy starts from the current value, so a missing key changes nothing; 3000000000 or -1 is
// dropped and the default stays.
void readInteger(const json& value, std::string_view key, int& into) {
  std::int64_t wide = into;
  readInteger(value, key, wide);
  if (wide >= 0 && wide <= std::numeric_limits<int>::max()) into = static_cast<int>(wide);
}

template <class T>
void readList(const json& value, std::string_view key, std::vector<T>& into) {
  const auto found = value.find(key);
  if (found == value.end() || !found->is_array()) return;
  // Cleared only once an array is found: a missing key keeps the default list, while an empty
  // array really means empty.
  into.clear();
  // Items of another type are skipped one by one, so [1, "x", 3] read as integers gives 1 and 3.
  for (const auto& item : *found) {
    if constexpr (std::is_same_v<T, std::string>) {
      if (item.is_string()) into.push_back(item.get<std::string>());
    } else {
      if (item.is_number_integer()) into.push_back(item.get<T>());
    }
  }
}

void readText(const json& value, std::string_view key, std::optional<std::string>& into) {
  if (const auto found = value.find(key); found != value.end() && found->is_string()) {
    into = found->get<std::string>();
  }
}

// A list of [sender, message, message, ...] lists; entries of another shape are passed over.
void readBacklog(const json& value, std::vector<WaitingMessages>& into) {
  const auto found = value.find("chat_backlog");
  if (found == value.end() || !found->is_array()) return;
  for (const auto& entry : *found) {
    if (!entry.is_array() || entry.empty() || !entry.front().is_string()) continue;
    WaitingMessages waiting{entry.front().get<std::string>(), {}};
    // The first item was the sender, so messages start at the second. ["a", "hi", 7, "yo"] becomes
    // sender a with "hi" and "yo", and ["a"] alone still adds a sender with no messages.
    for (auto it = std::next(entry.begin()); it != entry.end(); ++it) {
      if (it->is_string()) waiting.messages.push_back(it->get<std::string>());
    }
    into.push_back(std::move(waiting));
  }
}

// The inverse of readBacklog: each sender heads its own list, and both orders are kept.
json writeBacklog(const std::vector<WaitingMessages>& backlog) {
  json list = json::array();
  for (const auto& waiting : backlog) {
    json entry = json::array({waiting.sender});
    for (const auto& message : waiting.messages) entry.push_back(message);
    list.push_back(std::move(entry));
  }
  return list;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The sizes must be compared first, because std::equal reads as many characters from b as a has.
  // Only A to Z are folded, so all other bytes have to match exactly.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Only uid and secret_sha256 are required, both as strings; without them the result is empty,
// which makes load give up the whole file. Faults in other fields merely leave defaults.
std::optional<Player> readPlayer(const json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto uid = value.find("uid");
  const auto digest = value.find("secret_sha256");
  if (uid == value.end() || !uid->is_string() || digest == value.end() || !digest->is_string())
    return std::nullopt;
  Player player{uid->get<std::string>(), digest->get<std::string>()};
  readInteger(value, "hearts", player.hearts);
  readInteger(value, "words_guessed", player.wordsGuessed);
  if (const auto name = value.find("username"); name != value.end() && name->is_string()) {
    player.username = name->get<std::string>();
  }
  if (const auto pic = value.find("pic"); pic != value.end() && pic->is_string())
    player.pic = pic->get<std::string>();
  readInteger(value, "current_avatar", player.currentAvatar);
  readInteger(value, "current_frame", player.currentFrame);
  readList(value, "frames", player.frames);
  readInteger(value, "hearts_received", player.heartsReceived);
  readInteger(value, "hearts_sent", player.heartsSent);
  readInteger(value, "games_played", player.gamesPlayed);
  readInteger(value, "fastest_guess_ms", player.fastestGuessMs);
  readInteger(value, "best_rank", player.bestRank);
  readInteger(value, "consecutive_games", player.consecutiveGames);
  readInteger(value, "rounds_missed", player.roundsMissed);
  readInteger(value, "guessed_without_hint", player.guessedWithoutHint);
  readList(value, "friends", player.friends);
  readList(value, "pending_friends", player.pendingFriends);
  readList(value, "blocked", player.blocked);
  readBacklog(value, player.backlog);
  readText(value, "social_id", player.socialId);
  readText(value, "game_services_id", player.gameServicesId);
  readText(value, "login_type", player.loginType);
  readInteger(value, "gift_hearts", player.giftHearts);
  // Caps a stored allowance at the full one: 25 becomes 10. A negative number never got this far,
  // since the int reader ignores it.
  player.giftHearts = std::min(player.giftHearts, Player::kGiftHearts);
  readInteger(value, "last_gift_ms", player.lastGiftMs);
  readInteger(value, "video_reward_ms", player.videoRewardMs);
  readInteger(value, "challenge_week", player.challengeWeek);
  readInteger(value, "challenge_words", player.challengeWords);
  return player;
}

}  // namespace

// The file system is held by reference and used again by every save, so it must outlive the store.
PlayerStore::PlayerStore(platform::FileSystem& files, std::filesystem::path file)
    : files_(files), file_(std::move(file)) {
  load();
}

// The pointer aims at the map's own entry. Putting other players leaves it valid, putting the same
// uid changes what it shows, and replacing that uid away leaves it dangling.
const Player* PlayerStore::find(const std::string& uid) const {
  const auto found = players_.find(uid);
  return found == players_.end() ? nullptr : &found->second;
}

bool PlayerStore::put(Player player) {
  // The uid is copied out first because the player is moved in the same call that needs it as the
  // key.
  std::string uid = player.uid;
  players_.insert_or_assign(std::move(uid), std::move(player));
  return save();
}

bool PlayerStore::replace(const std::string& replaced, Player player) {
  // Erased in memory only; the save inside put then writes the removal and the new player
  // together, so the file never shows one without the other. An unknown uid erases nothing.
  players_.erase(replaced);
  return put(std::move(player));
}

const Player* PlayerStore::findByName(std::string_view username) const {
  // Walks in uid order, so if several names match, the lowest uid wins.
  for (const auto& [uid, player] : players_) {
    if (player.username && sameIgnoringCase(*player.username, username)) return &player;
  }
  return nullptr;
}

const Player* PlayerStore::findBySocialId(std::string_view sid) const {
  for (const auto& [uid, player] : players_) {
    // An empty optional equals no string, so players without a linked account never match.
    if (player.socialId == sid) return &player;
  }
  return nullptr;
}

const Player* PlayerStore::findByGameServicesId(std::string_view sid) const {
  for (const auto& [uid, player] : players_) {
    if (player.gameServicesId == sid) return &player;
  }
  return nullptr;
}

void PlayerStore::load() {
  const auto text = files_.read(file_);
  if (!text) return;
  // With exceptions turned off, broken JSON yields a discarded value, which is not an object and
  // so ends in the problem branch below.
  const json document = json::parse(*text, nullptr, false);
  const auto list = document.is_object() ? document.find("players") : document.end();
  if (list == document.end() || !list->is_array()) {
    loadProblem_ = "the players file is not a players record";
  } else {
    for (const auto& entry : *list) {
      auto player = readPlayer(entry);
      if (!player) {
        loadProblem_ = "the players file holds an unreadable player";
        // Players read from earlier entries go as well: three good ones followed by a bad one
        // leave an empty store.
        players_.clear();
        break;
      }
      std::string uid = player->uid;
      // If a uid appears twice in the file, the later entry wins.
      players_.insert_or_assign(std::move(uid), std::move(*player));
    }
  }
  // Kept aside, never overwritten: the next save would otherwise destroy what is left of it.
  if (loadProblem_) files_.writeAtomically(file_.string() + std::string(kDamagedSuffix), *text);
}

bool PlayerStore::save() {
  // Made an array explicitly: with no players a plain json value would be written as null, which
  // load refuses.
  json list = json::array();
  for (const auto& [uid, player] : players_) {
    // A braced list made up of pairs that each begin with a string becomes a JSON object.
    json entry = {{"uid", player.uid},
                  {"secret_sha256", player.secretDigest},
                  {"hearts", player.hearts},
                  {"words_guessed", player.wordsGuessed},
                  {"pic", player.pic},
                  {"current_avatar", player.currentAvatar},
                  {"current_frame", player.currentFrame},
                  {"frames", player.frames},
                  {"hearts_received", player.heartsReceived},
                  {"hearts_sent", player.heartsSent},
                  {"games_played", player.gamesPlayed},
                  {"fastest_guess_ms", player.fastestGuessMs},
                  {"best_rank", player.bestRank},
                  {"consecutive_games", player.consecutiveGames},
                  {"rounds_missed", player.roundsMissed},
                  {"guessed_without_hint", player.guessedWithoutHint},
                  {"friends", player.friends},
                  {"pending_friends", player.pendingFriends},
                  {"blocked", player.blocked},
                  {"chat_backlog", writeBacklog(player.backlog)},
                  {"gift_hearts", player.giftHearts},
                  {"last_gift_ms", player.lastGiftMs},
                  {"video_reward_ms", player.videoRewardMs},
                  {"challenge_week", player.challengeWeek},
                  {"challenge_words", player.challengeWords}};
    // The optional fields are written only when set, and a missing key reads back as unset.
    if (player.username) entry["username"] = *player.username;
    if (player.socialId) entry["social_id"] = *player.socialId;
    if (player.gameServicesId) entry["game_services_id"] = *player.gameServicesId;
    if (player.loginType) entry["login_type"] = *player.loginType;
    list.push_back(std::move(entry));
  }
  const json document = {{"version", kFormatVersion}, {"players", std::move(list)}};
  return files_.writeAtomically(file_, document.dump(2) + "\n");
}

}  // namespace varnolo::server
