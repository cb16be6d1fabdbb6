#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/time/scope.hpp"
#include "game/account/entry_records.hpp"
#include "game/foundation/preferences.hpp"

namespace varnolo::game {

class Analytics;

// One private chat message, as a friend's history keeps it.
struct ChatMessage {
  std::string msg;
  bool sender = false;    // the local player wrote it
  bool receiver = false;  // the local player received it
  std::string uid;        // the friend's player id

  static ChatMessage received(std::string from, std::string text) {
    return {std::move(text), false, true, std::move(from)};
  }
  static ChatMessage sent(std::string to, std::string text) {
    return {std::move(text), true, false, std::move(to)};
  }
  friend bool operator==(const ChatMessage&, const ChatMessage&) = default;
};

// Sends a request to the game server; the reply comes later, or never while not connected.
using ServerRequester = std::function<void(std::string_view route, nlohmann::json body,
                                           std::function<void(const nlohmann::json& reply)> onReply)>;

// The local player's state for the run: identity, profile, hearts and gift hearts with their countdowns,
// friends, unread counters, top guessers and the rate-us pacing. The Game owns the one store; screens read
// and write it through the setters below. Four values (and the chat histories) live in the preferences, the
// rest in memory from an empty start. Setters taking an optional follow one of three rules, named at each: a
// missing value keeps the old one, clears it, or is stored as it is.
class PlayerState {
 public:
  static constexpr double kHeartPollMs = 10000;
  static constexpr double kRewardTickMs = 1000;
  static constexpr std::size_t kChatHistoryLimit = 100;
  static constexpr std::int64_t kLetterAvatar = 1;
  static constexpr std::int64_t kFrameCount = 8;
  // After a reward is paid the next one opens this much later; given gift hearts refill this much later.
  static constexpr double kRewardIntervalMs = 1800000;
  static constexpr double kHeartRefillMs = 300000;

  // `scope` runs the store's timers and replies; `analytics` may be null.
  PlayerState(Preferences& preferences, std::unique_ptr<engine::Scope> scope, Analytics* analytics);

  // Analytics loads after the store; until it is given, totals are stored without a report.
  void setAnalytics(Analytics* analytics) { analytics_ = analytics; }
  // How the heart poll reaches the server; until one is given its ticks send nothing.
  void setRequester(ServerRequester requester) { requester_ = std::move(requester); }
  // Wraps a reply that changes the store so that it runs for as long as the store lives, whatever became of
  // the screen that asked.
  template <class F>
  [[nodiscard]] auto guard(F reply) const {
    return scope_->guard(std::move(reply));
  }

  // Identity. A missing value keeps the old one.
  [[nodiscard]] const std::optional<std::string>& localId() const { return localId_; }
  void setLocalId(const std::optional<std::string>& id) { keep(localId_, id); }
  [[nodiscard]] const std::optional<std::string>& userName() const { return userName_; }
  void setUserName(const std::optional<std::string>& name) { keep(userName_, name); }
  [[nodiscard]] const std::optional<std::string>& loginType() const { return loginType_; }
  void setLoginType(const std::optional<std::string>& type) { keep(loginType_, type); }

  // Profile. A missing profile keeps the old one; a missing link clears it.
  [[nodiscard]] const std::optional<ProfileRecord>& profile() const { return profile_; }
  void setProfile(const std::optional<ProfileRecord>& profile) { keep(profile_, profile); }
  [[nodiscard]] const std::optional<std::string>& profileLink() const { return profileLink_; }
  void setProfileLink(std::optional<std::string> link) { profileLink_ = std::move(link); }
  // 1 letter avatar, 2 social picture; saved. 1 when nothing is saved.
  [[nodiscard]] std::int64_t currentProfile() const;
  void setCurrentProfile(std::int64_t avatar);

  // Frames. A missing frame or list keeps the old one; prices are stored as given.
  [[nodiscard]] const std::optional<std::int64_t>& currentFrame() const { return currentFrame_; }
  void setCurrentFrame(std::optional<std::int64_t> frame) { keep(currentFrame_, frame); }
  [[nodiscard]] const std::optional<std::vector<std::int64_t>>& ownedFrames() const { return ownedFrames_; }
  void setOwnedFrames(const std::optional<std::vector<std::int64_t>>& frames) { keep(ownedFrames_, frames); }
  [[nodiscard]] const std::optional<std::vector<std::int64_t>>& framePrices() const { return framePrices_; }
  void setFramePrices(std::optional<std::vector<std::int64_t>> prices) { framePrices_ = std::move(prices); }
  // The atlas frame of an avatar frame: "playerframe1" to "playerframe8", else "playerframedefault".
  [[nodiscard]] static std::string frameName(std::optional<std::int64_t> frame);

  // Hearts, stored as given. Received and sent totals are reported to analytics first.
  [[nodiscard]] const std::optional<std::int64_t>& hearts() const { return hearts_; }
  void setHearts(std::optional<std::int64_t> hearts) { hearts_ = hearts; }
  [[nodiscard]] const std::optional<std::int64_t>& heartsReceived() const { return heartsReceived_; }
  void setHeartsReceived(std::optional<std::int64_t> total);
  [[nodiscard]] const std::optional<std::int64_t>& heartsSent() const { return heartsSent_; }
  void setHeartsSent(std::optional<std::int64_t> total);

  // Gift hearts left: a missing value keeps the old one. The refill countdown (whole seconds, 0 = due) is
  // only kept here, and a missing value clears it.
  [[nodiscard]] const std::optional<std::int64_t>& giftHeartsLeft() const { return giftHeartsLeft_; }
  void setGiftHeartsLeft(std::optional<std::int64_t> count) { keep(giftHeartsLeft_, count); }
  [[nodiscard]] const std::optional<std::int64_t>& heartRefillSeconds() const { return heartRefillSeconds_; }
  void setHeartRefillSeconds(std::optional<std::int64_t> seconds) { heartRefillSeconds_ = seconds; }

  // Seconds until the next rewarded-video reward, 0 = available, none before the first value; counted down by
  // one a second from every value above 0. A value of 0 or below, or none, stores 0.
  [[nodiscard]] const std::optional<double>& rewardVideoSeconds() const { return rewardVideoSeconds_; }
  void setRewardVideoSeconds(std::optional<double> seconds);

  // Starts the heart poll: every 10 s the balance is asked for and a reply with `hearts` replaces it. There
  // is one poll for the run; later calls do nothing.
  void startHeartPoll();
  [[nodiscard]] bool heartPollRunning() const { return scope_->pending(heartPoll_); }

  // Friends and incoming requests: a missing list keeps the old one; none stored reads as empty.
  [[nodiscard]] const std::vector<std::string>& friends() const { return friends_; }
  void setFriends(const std::optional<std::vector<std::string>>& ids) { keep(friends_, ids); }
  [[nodiscard]] const std::vector<std::string>& pendingFriends() const { return pendingFriends_; }
  void setPendingFriends(const std::optional<std::vector<std::string>>& ids) { keep(pendingFriends_, ids); }
  [[nodiscard]] std::size_t pendingFriendRequests() const { return pendingFriends_.size(); }

  // Unread private messages per friend, saved; each call starts from what is saved.
  [[nodiscard]] std::int64_t unreadCount(const std::string& friendId);
  void addUnread(const std::string& friendId);
  void clearUnread(const std::string& friendId);

  // A friend's chat history, oldest first, saved under the friend's id. Appending keeps the newest 100.
  [[nodiscard]] std::vector<ChatMessage> chatHistory(const std::string& friendId) const;
  void appendChat(const ChatMessage& message);
  // Whether anything is saved under the friend's id, a history or not.
  [[nodiscard]] bool chatHistoryStored(const std::string& friendId) const;
  // Saves the whole list as the friend's history, the newest 100 of it.
  void saveChatHistory(const std::string& friendId, const std::vector<ChatMessage>& history);

  // Top guessers of the leaderboard file (a missing list keeps the old one); the previous ones are saved.
  [[nodiscard]] const std::vector<TopGuesserRecord>& topGuessers() const { return topGuessers_; }
  void setTopGuessers(const std::optional<std::vector<TopGuesserRecord>>& rows) { keep(topGuessers_, rows); }
  [[nodiscard]] std::optional<std::vector<std::string>> previousTopGuessers() const;
  void setPreviousTopGuessers(const std::optional<std::vector<std::string>>& ids);

  // The public chat switch, saved; none on a first start.
  [[nodiscard]] std::optional<bool> publicChatShown() const;
  void setPublicChatShown(std::optional<bool> shown);

  // Rate-us pacing: the threshold and interval come from the status file (a missing value clears); the games
  // counted for it start at 0 (a missing value keeps the old one).
  [[nodiscard]] const std::optional<std::int64_t>& rateUsThreshold() const { return rateUsThreshold_; }
  void setRateUsThreshold(std::optional<std::int64_t> games) { rateUsThreshold_ = games; }
  [[nodiscard]] const std::optional<std::int64_t>& rateUsInterval() const { return rateUsInterval_; }
  void setRateUsInterval(std::optional<std::int64_t> games) { rateUsInterval_ = games; }
  [[nodiscard]] std::int64_t rateGamesPlayed() const { return rateGamesPlayed_; }
  void setRateGamesPlayed(std::optional<std::int64_t> games) { keep(rateGamesPlayed_, games); }
  // The saved count of rate-us games, which every start sets back to 0.
  void resetSavedRateGames();

  // Games: the profile's total (a missing value keeps the old one) and the rounds played in this run.
  [[nodiscard]] std::int64_t gamesPlayed() const { return gamesPlayed_; }
  void setGamesPlayed(std::optional<std::int64_t> games) { keep(gamesPlayed_, games); }
  [[nodiscard]] std::int64_t consecutiveGames() const { return consecutiveGames_; }
  void updateConsecutiveGames() { ++consecutiveGames_; }

  // The entry details' name, id and profile, gift hearts with both countdowns (from the wall clock's
  // `nowMs`), hearts, frame prices and owned frames, hearts received and sent, friends and requests. Members
  // that are absent leave what the store holds.
  void applyEntryDetails(const EntryDetails& details, double nowMs);
  // The private messages that waited for the player: each raises its sender's unread count and joins the
  // sender's history.
  void applyChatBacklog(const nlohmann::json& reply);

  // The weekly challenge's saved progress record; saved only as a whole record.
  [[nodiscard]] std::optional<ProgressRecord> savedProgress() const;
  void saveProgress(const ProgressRecord& progress);

 private:
  template <class T, class U>
  static void keep(T& slot, const std::optional<U>& value) {
    if (value) slot = *value;
  }
  // Replaces the copy of the unread counters by the saved map, when one is saved.
  void loadUnread();
  void saveUnread();
  void pollHearts();
  void tickReward();

  Preferences* preferences_;
  std::unique_ptr<engine::Scope> scope_;
  Analytics* analytics_;
  ServerRequester requester_;

  std::optional<std::string> localId_;
  std::optional<std::string> userName_;
  std::optional<std::string> loginType_;
  std::optional<ProfileRecord> profile_;
  std::optional<std::string> profileLink_;
  std::optional<std::int64_t> currentFrame_;
  std::optional<std::vector<std::int64_t>> ownedFrames_;
  std::optional<std::vector<std::int64_t>> framePrices_;
  std::optional<std::int64_t> hearts_;
  std::optional<std::int64_t> heartsReceived_;
  std::optional<std::int64_t> heartsSent_;
  std::optional<std::int64_t> giftHeartsLeft_;
  std::optional<std::int64_t> heartRefillSeconds_;
  std::optional<double> rewardVideoSeconds_;
  engine::TaskId rewardCountdown_;
  engine::TaskId heartPoll_;
  std::vector<std::string> friends_;
  std::vector<std::string> pendingFriends_;
  std::map<std::string, std::int64_t> unread_;
  std::vector<TopGuesserRecord> topGuessers_;
  std::optional<std::int64_t> rateUsThreshold_;
  std::optional<std::int64_t> rateUsInterval_;
  std::int64_t rateGamesPlayed_ = 0;
  std::int64_t gamesPlayed_ = 0;
  std::int64_t consecutiveGames_ = 0;
};

}  // namespace varnolo::game
