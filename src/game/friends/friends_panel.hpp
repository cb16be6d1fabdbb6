#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "game/round/key_table.hpp"
#include "game/round/round_ui_state.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

class HeartBar;

// The friends side panel of the round: its tab along the right edge, the friend and request rows with their
// private chats, the search and the guest's card. The round scene and the in-game screen call into it; it
// slides the drawing, the leaderboard and the heart bar aside while it is open.
class FriendsPanel {
 public:
  FriendsPanel(const ScreenContext& context, RoundUiState& state);
  FriendsPanel(const FriendsPanel&) = delete;
  FriendsPanel& operator=(const FriendsPanel&) = delete;
  ~FriendsPanel() = default;

  // The tab, its hit area and the open and close listeners, in `panelGroup`.
  void createUI(engine::Group& view, engine::Handle<engine::Group> panelGroup);
  // A signed-in player's friends, chat and search.
  void createChatAndSearchFrndUI(engine::Handle<engine::Group> panelGroup);
  // A guest's card with the perks of signing in; `onSignIn` opens the sign-in dialog.
  engine::Handle<engine::Group> createGuessChat(std::function<void()> onSignIn);
  void getHeartBarTable(HeartBar& bar);

  // Rows for the given players, as friends or as requests.
  void createFriendsUINew(const std::vector<std::string>& ids, bool asFriend, bool asRequest);
  void unFriendNBlock(const std::string& id);
  [[nodiscard]] std::optional<std::string> getUsernameData(const std::string& id) const;
  void receivedMsgFromServer(const std::string& sender, const std::string& msg, const std::string& name);
  void receivedMsgFromDatabase(const std::string& sender, const std::string& msg);

  // Opens the panel when closed; and opens it at its requests.
  void frndListFunction();
  void frndRequestFunction();
  // Closes the open panel (the background's touch).
  void closePanel();
  // Slides `group` aside for the open panel ("open") or back; at once with `instant`.
  void drawingTransition(engine::Group& group, bool open, bool instant = false);
  void heartBarTransition(engine::Group& group, bool open);
  // Re-applies the open panel's state; with `keepKeyboard` the keyboard stays where it is.
  void chatTransition(bool open, bool keepKeyboard);

  // Keys while the panel's chat or search has the keyboard.
  void chatKey(const KeyRecord& key);
  void searchKey(const KeyRecord& key);
  // The open chats' text fields, hidden while the rate-us prompt shows.
  void setChatFieldsVisible(bool visible);

  // Leaving the round: the rows, the groups and the panel's motion go.
  void deletFriendsAndRequest();
  void clearForScene();

 private:
  engine::Handle<engine::Group> panelGroup_;
  std::function<void()> onSignIn_;
};

}  // namespace varnolo::game
