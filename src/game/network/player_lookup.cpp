/*
 * Turns lists of player ids into lists of values fetched from the game server. Each look-up sends
 * the ids through the facade, reads the reply into entries of uid and optional value, and lets
 * matchByUid line these up with the ids asked. The result has the length and order of the request,
 * whatever the reply holds. The look-ups differ in route, field, conversion and default, and no
 * state is kept between calls.
 */
#include "game/network/player_lookup.hpp"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/time/scope.hpp"
#include "game/account/avatars.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/json_fields.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;

constexpr const char* kUid = "uid";
// The progress look-up asks about this weekly challenge.
constexpr std::string_view kChallengeRid = "m";

// Value cannot be deduced from the arguments, so callers name it. An element whose field cannot be
// read still becomes an entry, with an empty value that matchByUid passes over.
template <class Value, class Read>
std::vector<LookupEntry<Value>> readEntries(const json& reply, Read read) {
  std::vector<LookupEntry<Value>> out;
  if (!reply.is_array()) return out;
  for (const auto& element : reply) {
    auto uid = json_fields::playerId(element, kUid);
    if (!uid) continue;
    out.push_back({std::move(*uid), read(element)});
  }
  return out;
}

// One value per asked id: that of the first entry about the id, or `fallback(id)`.
template <class Out, class Value, class Convert, class Fallback>
std::vector<Out> matchByUid(const std::vector<LookupEntry<Value>>& entries, const PlayerLookup::Ids& ids,
                            Convert convert, Fallback fallback) {
  // With ids 7 and 9 and a single entry that names 9 "Ann", the look-up of names gives "7", "Ann".
  // An id asked twice gets its value twice, and entries about players not asked for are ignored.
  std::vector<Out> out;
  out.reserve(ids.size());
  for (const auto& id : ids) {
    // An entry without a value does not count as a match, so a later entry for the same uid can
    // still supply one. This test also makes the dereference below valid. The search is linear for
    // each id, so the cost grows with ids times entries.
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const LookupEntry<Value>& e) { return e.uid == id && e.value; });
    out.push_back(it != entries.end() ? convert(*it->value) : fallback(id));
  }
  return out;
}

// The JSON library reads a braced pair that starts with a string as an object member, so ids 7 and
// 9 become {"userArray": ["7", "9"]}. An empty list is still sent, as an empty array.
json userArray(const PlayerLookup::Ids& ids) {
  return json{{"userArray", ids}};
}

}  // namespace

namespace lookup_replies {

std::vector<LookupEntry<std::string>> usernames(const json& reply) {
  return readEntries<std::string>(reply, [](const json& e) { return json_fields::text(e, "username"); });
}
std::vector<LookupEntry<std::int64_t>> frames(const json& reply) {
  return readEntries<std::int64_t>(
      reply, [](const json& e) { return json_fields::wholeNumber(e, "current_frame"); });
}
std::vector<LookupEntry<std::int64_t>> avatars(const json& reply) {
  return readEntries<std::int64_t>(
      reply, [](const json& e) { return json_fields::wholeNumber(e, "current_avatar"); });
}
// Serves both progress and crowns, which send the same request and differ only in how they convert
// the number.
std::vector<LookupEntry<double>> progress(const json& reply) {
  return readEntries<double>(reply, [](const json& e) { return json_fields::number(e, "prog"); });
}
std::vector<LookupEntry<std::string>> pictures(const json& reply) {
  return readEntries<std::string>(reply, [](const json& e) { return json_fields::text(e, "pic"); });
}

}  // namespace lookup_replies

// The ids are copied into the handler because the reply arrives after the caller's reference may
// have ended. As in the other look-ups, done is called without a check, so it must hold a
// function.
void PlayerLookup::usernames(const engine::Scope& scope, const Ids& ids,
                             std::function<void(std::vector<std::string>)> done) {
  network_->request(routes::kGetUsernames, userArray(ids),
                    scope.guard([ids, done = std::move(done)](const json& reply) {
                      done(matchByUid<std::string>(
                          lookup_replies::usernames(reply), ids, [](const std::string& name) { return name; },
                          [](const std::string& id) { return id; }));
                    }));
}

// The default also goes through PlayerState::frameName, called with no number, so the frame naming
// stays in one place.
void PlayerLookup::frames(const engine::Scope& scope, const Ids& ids,
                          std::function<void(std::vector<std::string>)> done) {
  network_->request(routes::kGetUserFrames, userArray(ids),
                    scope.guard([ids, done = std::move(done)](const json& reply) {
                      done(matchByUid<std::string>(
                          lookup_replies::frames(reply), ids,
                          [](std::int64_t frame) { return PlayerState::frameName(frame); },
                          [](const std::string&) { return PlayerState::frameName(std::nullopt); }));
                    }));
}

// A kind sent by the server is passed on unchanged, even one that is neither 1 nor 2; only a
// missing value becomes the letter avatar.
void PlayerLookup::avatars(const engine::Scope& scope, const Ids& ids,
                           std::function<void(std::vector<std::int64_t>)> done) {
  network_->request(routes::kGetUserAvatar, userArray(ids),
                    scope.guard([ids, done = std::move(done)](const json& reply) {
                      done(matchByUid<std::int64_t>(
                          lookup_replies::avatars(reply), ids, [](std::int64_t kind) { return kind; },
                          [](const std::string&) { return kLetterAvatar; }));
                    }));
}

// Uses the same route and reader as frames but keeps the raw number, so a caller can tell a
// missing frame from frame 0.
void PlayerLookup::frameNumbers(const engine::Scope& scope, const Ids& ids,
                                std::function<void(std::vector<std::optional<std::int64_t>>)> done) {
  network_->request(routes::kGetUserFrames, userArray(ids),
                    scope.guard([ids, done = std::move(done)](const json& reply) {
                      done(matchByUid<std::optional<std::int64_t>>(
                          lookup_replies::frames(reply), ids,
                          [](std::int64_t frame) { return std::optional<std::int64_t>(frame); },
                          [](const std::string&) { return std::optional<std::int64_t>(); }));
                    }));
}

// A progress of 0 is returned as a value, while an empty optional means the reply had no number
// for that id.
void PlayerLookup::progress(const engine::Scope& scope, const Ids& ids,
                            std::function<void(std::vector<std::optional<double>>)> done) {
  network_->request(
      routes::kGetProgressBundle, json{{"uids", ids}, {"rid", kChallengeRid}},
      scope.guard([ids, done = std::move(done)](const json& reply) {
        done(matchByUid<std::optional<double>>(
            lookup_replies::progress(reply), ids, [](double prog) { return std::optional<double>(prog); },
            [](const std::string&) { return std::optional<double>(); }));
      }));
}

void PlayerLookup::crowns(const engine::Scope& scope, const Ids& ids,
                          std::function<void(std::vector<bool>)> done) {
  network_->request(
      routes::kGetProgressBundle, json{{"uids", ids}, {"rid", kChallengeRid}},
      scope.guard([ids, done = std::move(done)](const json& reply) {
        // The comparison is exact, which works because a double holds 100 precisely: 100 gives a
        // crown, 99.5 does not, and neither would a value above 100.
        done(matchByUid<bool>(
            lookup_replies::progress(reply), ids, [](double prog) { return prog == kChallengeDone; },
            [](const std::string&) { return false; }));
      }));
}

// An empty result has two sources: the reply had no picture text for the id, or the text failed
// isPictureAddress. Callers cannot tell them apart.
void PlayerLookup::pictures(const engine::Scope& scope, const Ids& ids,
                            std::function<void(std::vector<std::optional<std::string>>)> done) {
  network_->request(routes::kGetUserProfilePic, userArray(ids),
                    scope.guard([ids, done = std::move(done)](const json& reply) {
                      done(matchByUid<std::optional<std::string>>(
                          lookup_replies::pictures(reply), ids,
                          [](const std::string& pic) {
                            std::optional<std::string> address = pic;
                            return picture_cache::isPictureAddress(address) ? address : std::nullopt;
                          },
                          [](const std::string&) { return std::optional<std::string>(); }));
                    }));
}

}  // namespace varnolo::game
