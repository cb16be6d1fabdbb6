/*
 * Answers the account requests of one connection: checking a sign-in, checking a name, logging in
 * or signing up, and changing the picture or avatar. `answer` picks the route and makes sure the
 * connection's player exists, which the private methods then rely on. A sign-in record is first
 * turned into a local account by `identify`, then into the player linked to it by `linkedTo`.
 * Login and sign-up both end by replacing the guest in the store and returning the uid the
 * connection continues with.
 */
#include "server/rules/account_routes.hpp"

#include "server/rules/request_fields.hpp"
#include "server/rules/routes.hpp"

namespace varnolo::server {
namespace {

using nlohmann::json;
using platform::LocalAccount;

// An id is the prefix and nine digits, such as user004217730, which leaves room for a billion.
constexpr int kIdDigits = 9;
constexpr int kLetterAvatar = 1;
constexpr int kPictureAvatar = 2;
// The game's own texts for a name it would not send.
constexpr std::string_view kLengthMessage = "Username should be of length 4 to 16 characters";
constexpr std::string_view kCharsetMessage = "Only a-z, 0-9 and special characters  - _ are allowed";
constexpr std::string_view kTakenMessage = "Username already taken";

json refusal(int code, std::string_view why) {
  return {{"code", code}, {"error", why}};
}

// The account check reports failure by `isError`, which the game reads first.
json checkRefusal(int code, std::string_view why) {
  json out = refusal(code, why);
  out["isError"] = true;
  return out;
}

bool isNameCharacter(char c) {
  // Plain ranges, so the locale has no say and each byte of a non-ASCII letter is refused.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool isWebLink(std::string_view link) {
  return link.starts_with("http://") || link.starts_with("https://");
}

bool isGuest(const Player& player) {
  return !player.username.has_value();
}

// What a guest's play brings to an account whose progress it replaces.
void copyProgress(const Player& from, Player& to) {
  // Values overwrite and are not added up: a guest with 40 hearts leaves an account that had 900
  // with 40. Identity stays the account's own: uid, name, secret, linked ids, picture and avatar
  // are not touched. A new progress field in `Player` must be added here, or a replacing login
  // drops the guest's value.
  to.hearts = from.hearts;
  to.wordsGuessed = from.wordsGuessed;
  to.gamesPlayed = from.gamesPlayed;
  to.fastestGuessMs = from.fastestGuessMs;
  to.bestRank = from.bestRank;
  to.consecutiveGames = from.consecutiveGames;
  to.roundsMissed = from.roundsMissed;
  to.guessedWithoutHint = from.guessedWithoutHint;
  to.heartsReceived = from.heartsReceived;
  to.heartsSent = from.heartsSent;
  to.frames = from.frames;
  to.currentFrame = from.currentFrame;
  to.giftHearts = from.giftHearts;
  to.lastGiftMs = from.lastGiftMs;
  to.videoRewardMs = from.videoRewardMs;
  to.challengeWeek = from.challengeWeek;
  to.challengeWords = from.challengeWords;
}

}  // namespace

AccountRoutes::AccountRoutes(PlayerStore& players, const Entry& entry, const LocalAccounts& accounts,
                             platform::Random& random, SecretSource& secrets)
    : players_(players), entry_(entry), accounts_(accounts), random_(random), secrets_(secrets) {}

std::optional<AccountRoutes::Answer> AccountRoutes::answer(const std::optional<std::string>& uid,
                                                           std::string_view route, const json& body) {
  using namespace routes;
  // A route added to this list also needs its own branch below, because whatever reaches the last
  // line is handled as an avatar change.
  const bool ours = route == kIsConnectedUser || route == kUsernameValidation || route == kAuth ||
                    route == kUpdateProfileLink || route == kUpdateCurrentAvatar;
  if (!ours) return std::nullopt;
  // Past this check the uid is known to be in the store, so the handlers dereference
  // `players_.find` without testing it.
  if (!uid || players_.find(*uid) == nullptr) {
    return Answer{route == kIsConnectedUser ? checkRefusal(kNotEntered, "not entered")
                                            : refusal(kNotEntered, "not entered"),
                  {}};
  }
  if (route == kIsConnectedUser) return Answer{check(body), {}};
  if (route == kUsernameValidation) return Answer{validate(body), {}};
  if (route == kAuth) return auth(*uid, body);
  // The picture and the avatar belong to the connection's player only.
  if (const auto named = textField(body, "uid"); named && *named != *uid) {
    return Answer{refusal(kRefused, "a request for another player"), {}};
  }
  // Reached also when the body names no `uid`; the connection's player is then meant.
  if (route == kUpdateProfileLink) return Answer{updateLink(*uid, body), {}};
  return Answer{updateAvatar(*uid, body), {}};
}

std::optional<std::string> AccountRoutes::nameProblem(std::string_view name) {
  // Length is counted in bytes and judged first, so "a!" gets the length message and not the one
  // about characters.
  if (name.size() < kShortestName || name.size() > kLongestName) return std::string(kLengthMessage);
  for (const char c : name) {
    if (!isNameCharacter(c)) return std::string(kCharsetMessage);
  }
  return std::nullopt;
}

const LocalAccount* AccountRoutes::identify(const json& record) const {
  // The social network's session token, for the account the record names.
  if (const auto token = textField(record, "fbToken")) {
    // A record with `fbToken` is judged by that alone: without a `sid` it fails, even if it also
    // holds a `code`.
    const auto sid = textField(record, "sid");
    return sid ? accounts_.social(*sid, *token) : nullptr;
  }
  if (!record.is_object()) return nullptr;
  const auto code = record.find("code");
  if (code == record.end()) return nullptr;
  // A server authentication code, or on iOS `true` and the account sign-in's token.
  if (code->is_string()) return accounts_.gameServices(code->get<std::string>());
  // A `code` of false, or of another type, falls through to no account.
  if (code->is_boolean() && code->get<bool>()) {
    const auto token = textField(record, "gToken");
    return token ? accounts_.gameServices(*token) : nullptr;
  }
  return nullptr;
}

const Player* AccountRoutes::linkedTo(const LocalAccount& account) const {
  // Each provider's ids are searched apart, so the same `sid` from the other provider does not
  // match.
  return account.provider == LocalAccount::Provider::SocialNetwork
             ? players_.findBySocialId(account.sid)
             : players_.findByGameServicesId(account.sid);
}

// Only looks: nobody is signed in and the store is unchanged. `isExists` and the progress in
// `data` show the game whether a player already has this account, before it sends the login with
// `replace`.
json AccountRoutes::check(const json& record) const {
  const LocalAccount* account = identify(record);
  if (account == nullptr) return checkRefusal(kRefused, "a sign-in this server did not issue");
  const Player* linked = linkedTo(*account);
  json out = {{"isError", false}, {"isExists", linked != nullptr}, {"id", account->sid}};
  if (!account->email.empty()) out["email"] = account->email;
  if (!account->pictureUrl.empty()) out["pic"] = account->pictureUrl;
  if (linked != nullptr) out["data"] = {{"games_played", linked->gamesPlayed}, {"hearts", linked->hearts}};
  return out;
}

json AccountRoutes::validate(const json& body) const {
  const auto name = textField(body, "username");
  if (!name) return {{"valid", false}, {"errorMsg", kLengthMessage}};
  if (auto problem = nameProblem(*name)) return {{"valid", false}, {"errorMsg", std::move(*problem)}};
  // The name is not reserved by this answer, so `auth` repeats the same tests before it signs
  // anyone up.
  if (players_.findByName(*name) != nullptr) return {{"valid", false}, {"errorMsg", kTakenMessage}};
  return {{"valid", true}};
}

AccountRoutes::Answer AccountRoutes::auth(const std::string& uid, const json& record) {
  const Player& caller = *players_.find(uid);
  const LocalAccount* account = identify(record);
  if (account == nullptr) return {refusal(kRefused, "a sign-in this server did not issue"), {}};
  const Player* linked = linkedTo(*account);
  // A boolean `replace`, true or false, makes the request a login; without one it is read as a
  // sign-up. The value itself only decides whose progress survives.
  if (const auto replace = record.find("replace"); replace != record.end() && replace->is_boolean()) {
    if (linked == nullptr) return {refusal(kNoAccount, "no player has signed up with this account"), {}};
    // Only a guest signs in; a named player is already someone.
    if (!isGuest(caller) && linked->uid != caller.uid) return {refusal(kRefused, "already signed in"), {}};
    // A named player gets here only for the account already linked to them, and so just receives a
    // new secret.
    return login(caller, *linked, replace->get<bool>());
  }
  const auto username = textField(record, "username");
  if (!username || !textField(record, "p"))
    return {refusal(kBadRequest, "neither a login nor a sign-up"), {}};
  if (!isGuest(caller)) return {refusal(kRefused, "already signed in"), {}};
  if (linked != nullptr) return {refusal(kConflict, "a player has already signed up with this account"), {}};
  if (auto problem = nameProblem(*username)) return {refusal(kBadRequest, *problem), {}};
  if (players_.findByName(*username) != nullptr) return {refusal(kConflict, kTakenMessage), {}};
  return signUp(caller, *account, *username);
}

AccountRoutes::Answer AccountRoutes::login(const Player& guest, const Player& account, bool replace) {
  // Works on a copy, so the stored record stays as it was until the replace. With `replace` false
  // the account keeps its own progress and the guest's is dropped.
  Player signedInPlayer = account;
  if (replace && guest.uid != account.uid) copyProgress(guest, signedInPlayer);
  // Only the secret's digest is kept, so signing in issues a new one.
  const std::string secret = secrets_.next();
  // The earlier digest is overwritten, so the secret issued before no longer matches this player.
  signedInPlayer.secretDigest = secretDigest(secret);
  const std::string guestUid = guest.uid;  // `guest` goes with the replace below
  players_.replace(guestUid, signedInPlayer);
  return {signedIn(signedInPlayer, secret), signedInPlayer.uid};
}

AccountRoutes::Answer AccountRoutes::signUp(const Player& guest, const LocalAccount& account,
                                            const std::string& username) {
  // Starts from the guest's whole record, so hearts, frames and counts carry over to the named
  // player; the uid, secret, name and sign-in link are then set anew.
  Player named = guest;
  named.uid = freshNamedId();
  const std::string secret = secrets_.next();
  named.secretDigest = secretDigest(secret);
  named.username = username;
  if (account.provider == LocalAccount::Provider::SocialNetwork) {
    named.socialId = account.sid;
    named.loginType = std::string(kSocialLoginType);
    // An account without a picture leaves the one the guest had.
    if (!account.pictureUrl.empty()) named.pic = account.pictureUrl;
  } else {
    named.gameServicesId = account.sid;
    named.loginType = std::string(kGameServicesLoginType);
  }
  const std::string guestUid = guest.uid;
  players_.replace(guestUid, named);
  return {signedIn(named, secret), named.uid};
}

json AccountRoutes::signedIn(const Player& player, const std::string& secret) const {
  // The reply is the one place the plain secret goes; the store holds its digest.
  json details = entry_.details(player, true);
  if (player.loginType) details["loginType"] = *player.loginType;
  return {{"uid", player.uid}, {"secid", secret}, {"details", std::move(details)}};
}

json AccountRoutes::updateLink(const std::string& uid, const json& body) {
  const auto link = textField(body, "link");
  if (!link || !isWebLink(*link) || link->size() > kLongestLink) return refusal(kBadRequest, "no web link");
  // The record is copied, changed and put back whole. An empty object then means success, as a
  // refusal carries a `code`.
  Player player = *players_.find(uid);
  player.pic = *link;
  players_.put(std::move(player));
  return json::object();
}

json AccountRoutes::updateAvatar(const std::string& uid, const json& body) {
  const auto id = integerField(body, "id");
  // Only 1 or 2 gets past this test, so the cast to int below loses nothing.
  if (!id || (*id != kLetterAvatar && *id != kPictureAvatar)) return refusal(kBadRequest, "no avatar 1 or 2");
  Player player = *players_.find(uid);
  player.currentAvatar = static_cast<int>(*id);
  players_.put(std::move(player));
  return json::object();
}

std::string AccountRoutes::freshNamedId() {
  for (;;) {
    std::string id(kNamedPrefix);
    // Digits are drawn one by one, which keeps leading zeros; an id already in the store is thrown
    // away and drawn again.
    for (int i = 0; i < kIdDigits; ++i) id.push_back(static_cast<char>('0' + random_.between(0, 9)));
    if (players_.find(id) == nullptr) return id;
  }
}

}  // namespace varnolo::server
