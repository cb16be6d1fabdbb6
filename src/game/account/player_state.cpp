/*
 * Holds the player's data for the running game and keeps part of it in the preferences. Entry
 * details from the server are spread over the setters by applyEntryDetails, while a repeating poll
 * refreshes the hearts and another timer counts down the reward video. Unread counts and chat
 * histories are read from the preferences, changed and written back at each update, so the stored
 * copy is the one that counts. Stored values are checked for their type before use, since a saved
 * record may be missing or malformed.
 */
#include "game/account/player_state.hpp"

#include <cmath>

#include "game/foundation/analytics.hpp"
#include "game/foundation/player_keys.hpp"
#include "game/network/routes.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;

constexpr std::string_view kDefaultFrame = "playerframedefault";
constexpr std::string_view kFramePrefix = "playerframe";

json toJson(const ChatMessage& m) {
  // chatFromJson looks up these same keys, "reciver" included. Changing a spelling on one side
  // only would make saved histories lose that member.
  return {{"msg", m.msg}, {"sender", m.sender}, {"reciver", m.receiver}, {"uid", m.uid}};
}

// A saved record that is not a chat message, or has a member of the wrong type, is dropped.
std::optional<ChatMessage> chatFromJson(const json& v) {
  if (!v.is_object()) return std::nullopt;
  const auto msg = v.find("msg");
  const auto sender = v.find("sender");
  const auto receiver = v.find("reciver");
  const auto uid = v.find("uid");
  // Only the text and the uid are required. A missing or non-boolean sender or receiver flag reads
  // as false and the message is kept.
  if (msg == v.end() || !msg->is_string() || uid == v.end() || !uid->is_string()) return std::nullopt;
  ChatMessage m;
  m.msg = msg->get<std::string>();
  m.uid = uid->get<std::string>();
  m.sender = sender != v.end() && sender->is_boolean() && sender->get<bool>();
  m.receiver = receiver != v.end() && receiver->is_boolean() && receiver->get<bool>();
  return m;
}

constexpr double kMsPerSecond = 1000;

// Seconds from `nowMs` until `fromMs` + `intervalMs`; 0 when that moment has passed or never began.
double remainingSeconds(std::int64_t fromMs, double intervalMs, double nowMs) {
  if (fromMs == 0) return 0;
  const double end = static_cast<double>(fromMs) + intervalMs;
  // Started at 1,000,000 with an interval of 60,000, the end is 1,060,000; at 1,030,000 this gives
  // 30 seconds, and from the end onwards 0.
  return end < nowMs ? 0 : (end - nowMs) / kMsPerSecond;
}

}  // namespace

PlayerState::PlayerState(Preferences& preferences, std::unique_ptr<engine::Scope> scope, Analytics* analytics)
    : preferences_(&preferences), scope_(std::move(scope)), analytics_(analytics) {}

std::int64_t PlayerState::currentProfile() const {
  const auto v = preferences_->value(preference_keys::kCurrentProfile);
  // A missing value or one that is not an integer falls back to the letter avatar, so get cannot
  // throw on a bad type.
  return v && v->is_number_integer() ? v->get<std::int64_t>() : kLetterAvatar;
}

void PlayerState::setCurrentProfile(std::int64_t avatar) {
  preferences_->save(preference_keys::kCurrentProfile, avatar);
}

std::string PlayerState::frameName(std::optional<std::int64_t> frame) {
  // Frames count from 1 to kFrameCount inclusive: 3 gives "playerframe3", while 0, a negative
  // number or no number gives the default frame.
  if (!frame || *frame < 1 || *frame > kFrameCount) return std::string(kDefaultFrame);
  return std::string(kFramePrefix) + std::to_string(*frame);
}

void PlayerState::setHeartsReceived(std::optional<std::int64_t> total) {
  // An absent total is not reported, but it still clears the stored value below.
  if (total && analytics_ != nullptr) analytics_->heartsReceived(*total);
  heartsReceived_ = total;
}

void PlayerState::setHeartsSent(std::optional<std::int64_t> total) {
  if (total && analytics_ != nullptr) analytics_->heartsSent(*total);
  heartsSent_ = total;
}

void PlayerState::setRewardVideoSeconds(std::optional<double> seconds) {
  if (!seconds || *seconds <= 0) {
    // A countdown still running finds 0 at its next tick and stops there.
    rewardVideoSeconds_ = 0.0;
    return;
  }
  rewardVideoSeconds_ = *seconds;
  // The running countdown has to go first; two of them would each take a second off per tick and
  // the time would run out twice as fast.
  scope_->cancel(rewardCountdown_);
  rewardCountdown_ = scope_->repeat(kRewardTickMs, 0, [this] { tickReward(); });
}

void PlayerState::tickReward() {
  // The value may be fractional: 2.5 goes to 1.5, then 0.5, and the third tick would reach -0.5,
  // so it is set to 0 and the timer stops.
  const double left = rewardVideoSeconds_.value_or(0) - 1;
  if (left <= 0) {
    rewardVideoSeconds_ = 0.0;
    scope_->cancel(rewardCountdown_);
    return;
  }
  rewardVideoSeconds_ = left;
}

void PlayerState::startHeartPoll() {
  if (heartPoll_) return;
  heartPoll_ = scope_->repeat(kHeartPollMs, 0, [this] { pollHearts(); });
}

void PlayerState::pollHearts() {
  // The timer keeps running without a requester or an id, so polling takes effect at the first
  // tick after both are set.
  if (!requester_ || !localId_) return;
  requester_(routes::kGetCurrency, json{{"uid", *localId_}}, scope_->guard([this](const json& reply) {
    // A reply without a balance keeps the one the player has.
    if (auto hearts = readHearts(reply)) hearts_ = hearts;
  }));
}

void PlayerState::loadUnread() {
  const auto stored = preferences_->value(preference_keys::kMessageCounters);
  // The map is replaced only when a proper object is stored; otherwise the counts in memory stay.
  // Entries that are not integers are left out, and the next save drops them from the preferences
  // too.
  if (stored && stored->is_object()) {
    unread_.clear();
    for (const auto& [id, count] : stored->items()) {
      if (count.is_number_integer()) unread_[id] = count.get<std::int64_t>();
    }
  }
}

void PlayerState::saveUnread() {
  json counts = json::object();
  for (const auto& [id, count] : unread_) counts[id] = count;
  preferences_->save(preference_keys::kMessageCounters, counts);
}

std::int64_t PlayerState::unreadCount(const std::string& friendId) {
  loadUnread();
  const auto it = unread_.find(friendId);
  return it == unread_.end() ? 0 : it->second;
}

void PlayerState::addUnread(const std::string& friendId) {
  loadUnread();
  // A friend without an entry starts at 0, so the first message gives 1. Loading first keeps the
  // other friends' counts from being overwritten by an old map.
  ++unread_[friendId];
  saveUnread();
}

void PlayerState::clearUnread(const std::string& friendId) {
  loadUnread();
  // The entry stays with a count of 0 instead of being erased.
  unread_[friendId] = 0;
  saveUnread();
}

std::vector<ChatMessage> PlayerState::chatHistory(const std::string& friendId) const {
  std::vector<ChatMessage> out;
  const auto stored = preferences_->value(player_keys::preferenceKey(friendId));
  if (!stored || !stored->is_array()) return out;
  for (const auto& record : *stored) {
    if (auto m = chatFromJson(record)) out.push_back(std::move(*m));
  }
  return out;
}

void PlayerState::appendChat(const ChatMessage& message) {
  auto history = chatHistory(message.uid);
  history.push_back(message);
  saveChatHistory(message.uid, history);
}

bool PlayerState::chatHistoryStored(const std::string& friendId) const {
  // Tells a saved empty history from one that was never saved; chatHistory returns an empty list
  // for both.
  return preferences_->value(player_keys::preferenceKey(friendId)).has_value();
}

void PlayerState::saveChatHistory(const std::string& friendId, const std::vector<ChatMessage>& history) {
  // Only the newest messages are kept: a history two longer than the limit skips its first two.
  // The comparison comes first because the unsigned subtraction would wrap for a short history.
  const std::size_t skip = history.size() > kChatHistoryLimit ? history.size() - kChatHistoryLimit : 0;
  json list = json::array();
  for (auto it = history.begin() + static_cast<std::ptrdiff_t>(skip); it != history.end(); ++it) {
    list.push_back(toJson(*it));
  }
  preferences_->save(player_keys::preferenceKey(friendId), list);
}

std::optional<std::vector<std::string>> PlayerState::previousTopGuessers() const {
  const auto stored = preferences_->value(preference_keys::kPreviousTopGuessers);
  if (!stored) return std::nullopt;
  return readPlayerIds(*stored);
}

void PlayerState::setPreviousTopGuessers(const std::optional<std::vector<std::string>>& ids) {
  // Absent ids leave the saved list untouched; they do not clear it.
  if (ids) preferences_->save(preference_keys::kPreviousTopGuessers, *ids);
}

std::optional<bool> PlayerState::publicChatShown() const {
  const auto stored = preferences_->value(preference_keys::kPublicChatFlag);
  if (!stored || !stored->is_boolean()) return std::nullopt;
  return stored->get<bool>();
}

void PlayerState::setPublicChatShown(std::optional<bool> shown) {
  // Absent is saved as JSON null, which publicChatShown does not accept as a boolean and so reads
  // back as absent.
  preferences_->save(preference_keys::kPublicChatFlag, shown ? json(*shown) : json(nullptr));
}

void PlayerState::resetSavedRateGames() {
  preferences_->save(preference_keys::kRateGamesPlayed, 0);
}

void PlayerState::applyEntryDetails(const EntryDetails& details, double nowMs) {
  // The name, id and profile are overwritten even when absent, so nothing of an earlier player
  // stays. Balances, totals and frame prices further down change only when the details carry them.
  setUserName(details.username);
  setLocalId(details.uid);
  setProfile(details.profile);
  if (const auto& gift = details.giftHeart) {
    setGiftHeartsLeft(gift->heartCount);
    if (gift->rewardGivenMs)
      setRewardVideoSeconds(remainingSeconds(*gift->rewardGivenMs, kRewardIntervalMs, nowMs));
    // The server gives the moment the wait began, and this turns it into whole seconds left,
    // rounded to the nearest: 12.6 becomes 13.
    if (gift->timeMs)
      setHeartRefillSeconds(std::llround(remainingSeconds(*gift->timeMs, kHeartRefillMs, nowMs)));
  }
  if (details.framePrice) setFramePrices(details.framePrice);
  if (const auto& profile = details.profile) {
    if (profile->hearts) setHearts(profile->hearts);
    setOwnedFrames(profile->frames);
    if (profile->heartsReceived) setHeartsReceived(profile->heartsReceived);
    if (profile->heartsSent) setHeartsSent(profile->heartsSent);
  }
  if (const auto& friends = details.friends) {
    setFriends(friends->friends);
    setPendingFriends(friends->pendingFriends);
  }
}

void PlayerState::applyChatBacklog(const json& reply) {
  // Each message raises its sender's unread count and joins the history in the order of the reply.
  for (const auto& m : readChatBacklog(reply)) {
    addUnread(m.sender);
    appendChat(ChatMessage::received(m.sender, m.message));
  }
}

std::optional<ProgressRecord> PlayerState::savedProgress() const {
  const auto stored = preferences_->value(preference_keys::kProgress);
  return stored ? ProgressRecord::read(*stored) : std::nullopt;
}

void PlayerState::saveProgress(const ProgressRecord& progress) {
  // The saved text is parsed with exceptions off, so bad JSON gives a discarded value and the
  // earlier record stays in place.
  auto whole = json::parse(progress.whole, nullptr, false);
  if (whole.is_discarded()) return;
  preferences_->save(preference_keys::kProgress, whole);
}

}  // namespace varnolo::game
