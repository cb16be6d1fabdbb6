#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scope.hpp"
#include "game/friends/friend_row.hpp"
#include "game/round/key_table.hpp"
#include "game/round/round_ui_state.hpp"
#include "game/screen_context.hpp"

namespace varnolo::engine {
class Button;
class TextField;
}  // namespace varnolo::engine

namespace varnolo::game {

class FriendRoster;
class FriendRowList;
class FriendSearch;
class HeartBar;
class HeartGifting;
class InGameScreen;
class OutsideBubbles;
class ShineButton;
class UnreadBadge;

// The friends side panel of the round: its tab along the right edge, the friend and request rows with their
// private chats, the search and the guest's card. The round scene and the in-game screen call into it; it
// slides the drawing, the leaderboard and the heart bar aside while it is open, and borrows the game keyboard
// for the chats and the search.
class FriendsPanel {
 public:
  static constexpr float kSlideX = -665;
  static constexpr double kSlideMs = 200;
  static constexpr float kShrinkX = 0.357f;
  static constexpr float kShrinkY = 0.33f;
  static constexpr double kInviteGuardMs = 3000;

  // `screen` owns the panel; its keyboard, guess box and groups are read when the panel acts.
  FriendsPanel(const ScreenContext& context, RoundUiState& state, InGameScreen& screen);
  FriendsPanel(const FriendsPanel&) = delete;
  FriendsPanel& operator=(const FriendsPanel&) = delete;
  ~FriendsPanel();

  // The tab, its buttons and the open and close listeners, in `panelGroup`.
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

  // The open procedure and the close procedure (the buttons' own steps come before them).
  void openSlideBtnListener();
  void closeSlideBtnListener();
  // Opens the panel when closed; and opens it at its requests.
  void frndListFunction();
  void frndRequestFunction();
  // Closes the open panel (the background's touch).
  void closePanel();
  // Slides `group` aside for the open panel ("open") or back; at once with `instant`.
  void drawingTransition(engine::Group& group, bool open, bool instant = false);
  void heartBarTransition(engine::Group& group, bool open);
  void heartBarTransition1(engine::Group& group, bool open);
  // The panel's slide; with `keepKeyboard` the keyboard stays where it is.
  void chatTransition(bool open, bool keepKeyboard);

  // The friend rows' keyboard callback.
  void typeMessageFun(const std::string& uid, ChatKeyboardAction action);
  // Keys while the panel's chat or search has the keyboard.
  void chatKey(const KeyRecord& key);
  void searchKey(const KeyRecord& key);
  // The open chats' text fields, hidden while the rate-us prompt shows.
  void setChatFieldsVisible(bool visible);

  // The no-friend text.
  void createNoFriendText();
  void showNoFriendText();
  void hideNoFriendText();
  // The social network's app-request dialog; `done` when it reports back without an error, `failed` when the
  // social network reports a failure (no network, a failed or cancelled sign-in, a failed dialog).
  void openInviteDialog(std::function<void()> done, std::function<void()> failed = {});
  // How the round scene installs its suspend and resume hooks again, once an invite dialog has ended.
  void setResumeFunction(std::function<void()> installHooks);

  // Leaving the round: the rows, the groups and the panel's motion go.
  void deletFriendsAndRequest();
  void clearForScene();

  // The pieces of the frame; empty until built (a guest has no search pieces, a signed-in player no card).
  struct Pieces {
    engine::Handle<engine::Image> tab;  // `friendsTabImage`
    engine::Handle<engine::Button> openButton;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Image> chatLabel;    // `friendschattxt`, outside the panel group
    engine::Handle<engine::Group> searchGroup;  // `frndAndSearchGrp`
    engine::Handle<engine::Image> searchTab;
    engine::Handle<engine::TextField> searchField;
    engine::Handle<engine::Text> placeholder;
    engine::Handle<engine::Button> closeSearchButton;
    engine::Handle<engine::Button> inviteButton;
    engine::Handle<engine::Group> guestGroup;  // `guestGrp`
  };
  [[nodiscard]] const Pieces& pieces() const;
  [[nodiscard]] ShineButton* guestLoginButton() const;

  // For whoever looks at the panel.
  [[nodiscard]] FriendRowList* rowList() const { return rowList_.get(); }
  [[nodiscard]] FriendRoster* roster() const { return roster_.get(); }
  [[nodiscard]] FriendSearch* search() const { return search_.get(); }
  [[nodiscard]] UnreadBadge* badge() const { return badge_.get(); }
  [[nodiscard]] OutsideBubbles* bubbles() const { return bubbles_.get(); }
  [[nodiscard]] engine::Handle<engine::Group> panelGroup() const { return panelGroup_; }
  [[nodiscard]] engine::Handle<engine::Text> noFriendText() const { return addFrndsTxt_; }
  [[nodiscard]] FriendRow* chatRowObject() const;

 private:
  struct Parts;
  void createFriendsUI();
  // Scales `group` to the open panel's size or back to its own in `ms` (at once for 0), then runs `then`.
  void scaleTo(engine::Group& group, bool shrink, double ms, std::function<void()> then);
  [[nodiscard]] bool heartBarShrunkOrShrinking() const;
  void showPanelCloseButton();
  void resetPanelButtons();
  void onSearchFieldTouched();
  void onCloseSearch();
  void onInvite();
  void installInviteHooks();
  void endInvite(std::uint64_t invite);

  const ScreenContext* context_;
  RoundUiState* state_;
  InGameScreen* screen_;
  std::unique_ptr<engine::Scope> scope_;
  engine::Handle<engine::Group> panelGroup_;  // `friendsPanelGroup`
  std::unique_ptr<FriendRowList> rowList_;
  std::unique_ptr<FriendRoster> roster_;
  std::unique_ptr<FriendSearch> search_;
  std::unique_ptr<UnreadBadge> badge_;
  std::unique_ptr<OutsideBubbles> bubbles_;
  std::unique_ptr<HeartGifting> gifting_;
  engine::Handle<engine::Text> addFrndsTxt_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace varnolo::game
