/*
 * Turns the server's JSON replies into typed records, leaving a field empty where its value is
 * missing or unusable instead of rejecting the whole record. EntryDetails::read is the widest
 * entry point and hands each nested object to that record's own reader. Lists differ in
 * strictness: numbers gives up on one bad element, readPlayerIds drops just that element, and
 * readTopGuessers gives up on a row that is not an object. Callers can tell nothing from an empty
 * list wherever a reader returns an optional list.
 */
#include "game/account/entry_records.hpp"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/foundation/json_fields.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;

// The texts the server sends for "no picture", misspelling included.
constexpr std::string_view kDefaultPicture = "defualt";
constexpr std::string_view kPictureByString = "pic By String";

using json_fields::member;
using json_fields::playerId;
using json_fields::text;
using json_fields::wholeNumber;

// A missing key gives nothing, whereas a key holding undecodable text gives an empty list, as
// readPlayerIds decides.
std::optional<std::vector<std::string>> playerIds(const json& object, const char* key) {
  const json* v = member(object, key);
  return v != nullptr ? readPlayerIds(*v) : std::nullopt;
}

// One element that is not a whole number discards the entire list, because a shortened list would
// shift the positions of the rest. An empty array is valid and gives an empty list.
std::optional<std::vector<std::int64_t>> numbers(const json& list) {
  if (!list.is_array()) return std::nullopt;
  std::vector<std::int64_t> out;
  for (const auto& element : list) {
    auto n = wholeNumber(element);
    if (!n) return std::nullopt;
    out.push_back(*n);
  }
  return out;
}

// `frames` is JSON text of a list of frame ids; bad text leaves the member empty.
std::optional<std::vector<std::int64_t>> frameIds(const json& profile) {
  const json* v = member(profile, "frames");
  if (v == nullptr) return std::nullopt;
  if (v->is_array()) return numbers(*v);
  if (!v->is_string()) return std::nullopt;
  // The last argument turns parse exceptions off, so bad text comes back as a discarded value.
  // Text such as "[1,4]" gives 1 and 4; text such as "7" is valid JSON but no array, and numbers
  // refuses it.
  const auto decoded = json::parse(v->get<std::string>(), nullptr, false);
  if (decoded.is_discarded()) return std::nullopt;
  return numbers(decoded);
}

}  // namespace

// The match is exact, so an empty string is not counted as one of these texts.
bool isNoPicture(const std::string& pic) {
  return pic == kDefaultPicture || pic == kPictureByString;
}

std::optional<ProfileRecord> ProfileRecord::read(const json& value) {
  if (!value.is_object()) return std::nullopt;
  ProfileRecord r;
  r.pic = text(value, "pic");
  r.currentAvatar = wholeNumber(value, "current_avatar");
  r.currentFrame = wholeNumber(value, "current_frame");
  r.frames = frameIds(value);
  r.hearts = wholeNumber(value, "hearts");
  r.heartsReceived = wholeNumber(value, "hearts_received");
  r.heartsSent = wholeNumber(value, "hearts_sent");
  r.gamesPlayed = wholeNumber(value, "games_played");
  r.fastestGuessMs = wholeNumber(value, "fastest_guess");
  r.bestRank = wholeNumber(value, "best_rank");
  // Keys must match the reply letter for letter, unusual spellings included; one that matches
  // nothing just leaves its field empty, with no error.
  r.consecutiveGames = wholeNumber(value, "consicutive_games");
  r.wordsGuessed = wholeNumber(value, "words_guessed");
  r.correctGuesses = wholeNumber(value, "correctGuesses");
  return r;
}

std::optional<GiftHeartRecord> GiftHeartRecord::read(const json& value) {
  if (!value.is_object()) return std::nullopt;
  // The values are positional and share one type, so their order has to follow the struct's
  // declaration; a swap would still compile.
  return GiftHeartRecord{wholeNumber(value, "heart_count"), wholeNumber(value, "time"),
                         wholeNumber(value, "reward_given")};
}

std::optional<FriendsRecord> FriendsRecord::read(const json& value) {
  if (!value.is_object()) return std::nullopt;
  return FriendsRecord{playerIds(value, "friends"), playerIds(value, "pending_friends")};
}

std::optional<ProgressRecord> ProgressRecord::read(const json& value) {
  if (!value.is_object()) return std::nullopt;
  ProgressRecord r;
  r.link = text(value, "link");
  if (const json* c = member(value, "currentChallenge")) r.currentChallenge = playerId(*c);
  // This is a fresh serialisation, compact and with sorted keys: {"b": 1, "a": 2} becomes
  // {"a":2,"b":1}. Since equality compares this text too, a change in a member not read here still
  // makes two records differ.
  r.whole = value.dump();
  return r;
}

std::optional<EntryDetails> EntryDetails::read(const json& value) {
  if (!value.is_object()) return std::nullopt;
  EntryDetails d;
  if (const json* v = member(value, "uid")) d.uid = playerId(*v);
  d.username = text(value, "username");
  d.loginType = text(value, "type");
  if (const json* v = member(value, "framePrice")) d.framePrice = numbers(*v);
  if (const json* v = member(value, "profile")) d.profile = ProfileRecord::read(*v);
  if (const json* v = member(value, "gift_heart")) d.giftHeart = GiftHeartRecord::read(*v);
  if (const json* v = member(value, "friends")) d.friends = FriendsRecord::read(*v);
  if (const json* v = member(value, "progress")) d.progress = ProgressRecord::read(*v);
  const json* exists = member(value, "exists");
  // The type is tested before get<bool>, which throws on any other type; a 1 or the text "true"
  // therefore counts as false.
  d.exists = exists != nullptr && exists->is_boolean() && exists->get<bool>();
  return d;
}

std::vector<BacklogMessage> readChatBacklog(const json& reply) {
  std::vector<BacklogMessage> out;
  const json* chat = member(reply, "chat");
  if (chat == nullptr || !chat->is_array()) return out;
  for (const auto& group : *chat) {
    // The empty check has to come before front(), which is undefined on an empty array.
    if (!group.is_array() || group.empty()) continue;
    const auto sender = playerId(group.front());
    if (!sender) continue;
    // The rest of the group are that sender's messages, in order: an id followed by "hi", 5 and
    // "yo" gives two messages, the number being skipped.
    for (auto it = std::next(group.begin()); it != group.end(); ++it) {
      if (it->is_string()) out.push_back({*sender, it->get<std::string>()});
    }
  }
  return out;
}

std::optional<std::int64_t> readHearts(const json& reply) {
  return wholeNumber(reply, "hearts");
}

std::optional<std::vector<std::string>> readPlayerIds(const json& listOrText) {
  json list;
  if (listOrText.is_array()) {
    list = listOrText;
  } else if (listOrText.is_string()) {
    list = json::parse(listOrText.get<std::string>(), nullptr, false);
    // An empty list, not nothing, so that undecodable text clears the stored ids instead of
    // leaving them.
    if (list.is_discarded() || !list.is_array()) return std::vector<std::string>{};
  } else {
    return std::nullopt;
  }
  std::vector<std::string> ids;
  for (const auto& element : list) {
    // Elements that give no id are dropped; order and duplicates are kept.
    if (auto id = playerId(element)) ids.push_back(std::move(*id));
  }
  return ids;
}

std::optional<std::vector<TopGuesserRecord>> readTopGuessers(const json& value) {
  if (!value.is_array()) return std::nullopt;
  std::vector<TopGuesserRecord> out;
  for (const auto& row : value) {
    // A list of anything else is no leaderboard: the list the game has stays.
    if (!row.is_object()) return std::nullopt;
    const json* id = member(row, "user_id");
    auto uid = id != nullptr ? playerId(*id) : std::nullopt;
    auto name = text(row, "username");
    // Either one is enough to keep a row, so a row can lack its id or its name.
    if (!uid && !name) continue;
    out.push_back({std::move(uid), std::move(name), wholeNumber(row, "g")});
  }
  return out;
}

std::vector<ProfilePicEntry> readProfilePics(const json& reply) {
  std::vector<ProfilePicEntry> out;
  if (!reply.is_array()) return out;
  for (const auto& entry : reply) {
    const json* id = member(entry, "uid");
    auto uid = id != nullptr ? playerId(*id) : std::nullopt;
    if (!uid) continue;
    // An entry without a picture is kept with an empty `pic`; only a missing id drops it.
    out.push_back({std::move(*uid), text(entry, "pic")});
  }
  return out;
}

}  // namespace varnolo::game
