#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/time/scope.hpp"
#include "game/friends/friend_row.hpp"
#include "game/friends/friend_row_list.hpp"
#include "game/friends/request_row.hpp"
#include "game/round/round_ui_state.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

// What the roster asks of the panel around it. Every member may be empty.
struct RosterHooks {
  // The round scene is current and the panel is built: replies of a look-up that finds otherwise stop.
  std::function<bool()> panelAlive;
  // The no-friend text: shown (made at the first call of a screen) or hidden.
  std::function<void()> showNoFriendText;
  std::function<void()> hideNoFriendText;
  // This panel has made its no-friend text, by whichever way it came.
  std::function<bool()> noFriendTextMade;
  // The panel unread badge: one more unread event.
  std::function<void()> addToBadge;
  // One outside bubble beside the closed panel's tab.
  std::function<void(const std::string& text, const std::string& name, const std::string& senderId,
                     std::int64_t avatar)>
      outsideBubble;
  // The friends' busy spinner goes once a batch of rows is built.
  std::function<void()> removeSpinner;
  // Handed to every friend row.
  std::function<void(const std::string& uid, ChatKeyboardAction action)> keyboard;
  std::function<void(const std::string& uid, engine::Handle<engine::Group> group, Vec2 at)> heart;
};

// The rows of the friends panel: turns player ids into friend and request rows after four look-ups (names,
// frames, avatars, weekly progress, each matched by `uid`), keeps them in order (newest first, the saved
// order replayed once a panel, unread on top), closes chats for one another, and takes the private messages
// and removals that the server pushes.
class FriendRoster {
 public:
  FriendRoster(const ScreenContext& context, RoundUiState& state, FriendRowList& list, RosterHooks hooks);
  FriendRoster(const FriendRoster&) = delete;
  FriendRoster& operator=(const FriendRoster&) = delete;
  ~FriendRoster();

  // Rows for the players, as friends or as requests, once their look-ups have answered.
  void createFriendsUINew(const std::vector<std::string>& ids, bool asFriend, bool asRequest);

  // The ordering operations handed to the rows.
  void removeFriendRow(const std::string& uid);
  void convertRequestToFriendRow(const std::string& uid);
  void scrollToFriendRow(const std::string& uid, bool toTop, bool noScroll);
  void reorderByUnread(const std::optional<std::string>& uid = std::nullopt);
  void otherPlayerTransition(const std::string& uid);
  void backToDefualtPositionTransition(FriendRow* row);
  void backToPose();

  // What the server pushes. A message shows in its friend's open chat, or raises the row's unread count;
  // a friend without a row yet has it stored and counted for when the row is built; anyone else's is
  // dropped. Fetched messages show no outside bubble.
  void unFriendNBlock(const std::string& uid);
  void receivedMsgFromServer(const std::string& sender, const std::string& msg, const std::string& name);
  void receivedMsgFromDatabase(const std::string& sender, const std::string& msg);

  [[nodiscard]] FriendRow* friendRow(const std::string& uid) const;
  // Every friend row's open chat field shows or hides.
  void setChatFieldsVisible(bool visible);

 private:
  struct Batch;
  void received(const std::string& sender, const std::string& msg, const std::string& name, bool pushed);
  void finishBatch(const Batch& batch);
  [[nodiscard]] std::shared_ptr<FriendRow> makeFriendRow(const FriendEntry& entry);
  [[nodiscard]] bool panelAlive() const;
  void showNoFriendText();
  // Hidden while the player has friends, shown otherwise.
  void refreshNoFriendText();

  const ScreenContext* context_;
  RoundUiState* state_;
  FriendRowList* list_;
  RosterHooks hooks_;
  std::unique_ptr<engine::Scope> scope_;
  bool oneTimeCall_ = true;  // the saved order is still to be replayed
};

}  // namespace varnolo::game
