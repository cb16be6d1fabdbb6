#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scope.hpp"
#include "game/friends/friend_row.hpp"
#include "game/friends/no_friend_text.hpp"
#include "game/friends/panel_invite.hpp"
#include "game/friends/panel_pieces.hpp"
#include "game/friends/panel_slides.hpp"
#include "game/round/key_table.hpp"
#include "game/round/round_ui_state.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

class FriendRoster;
class FriendRowList;
class FriendSearch;
class GuestCard;
class HeartBar;
class HeartGifting;
class InGameScreen;
class OutsideBubbles;
class PanelKeyboard;
class SearchBar;
class ShineButton;
class UnreadBadge;

// The friends side panel of the round: its tab along the right edge with the open and close buttons, and the
// slide that brings it in and out. It holds the pieces that live in it (the rows with their private chats,
// the search, the guest's card, the badge and the bubbles) and is the one door through which the round scene
// and the in-game screen reach them. While it is open the round makes room for it (`PanelSlides`) and the
// game keyboard is lent to its chats and search (`PanelKeyboard`).
class FriendsPanel {
 public:
  static constexpr float kSlideX = -665;
  static constexpr double kSlideMs = PanelSlides::kSlideMs;
  static constexpr float kShrinkX = PanelSlides::kShrinkX;
  static constexpr float kShrinkY = PanelSlides::kShrinkY;
  static constexpr double kInviteGuardMs = PanelInvite::kGuardMs;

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

  using Pieces = PanelPieces;
  [[nodiscard]] const Pieces& pieces() const;
  [[nodiscard]] ShineButton* guestLoginButton() const;

  // For whoever looks at the panel.
  [[nodiscard]] FriendRowList* rowList() const { return rowList_.get(); }
  [[nodiscard]] FriendRoster* roster() const { return roster_.get(); }
  [[nodiscard]] FriendSearch* search() const { return search_.get(); }
  [[nodiscard]] UnreadBadge* badge() const { return badge_.get(); }
  [[nodiscard]] OutsideBubbles* bubbles() const { return bubbles_.get(); }
  [[nodiscard]] engine::Handle<engine::Group> panelGroup() const { return panelGroup_; }
  [[nodiscard]] engine::Handle<engine::Text> noFriendText() const { return noFriendText_.text(); }
  [[nodiscard]] FriendRow* chatRowObject() const;

 private:
  void createFriendsUI();
  void showPanelCloseButton();
  void resetPanelButtons();
  void onSearchTabTouched();
  void onSearchFieldTouched();
  void onCloseSearch();

  const ScreenContext* context_;
  RoundUiState* state_;
  InGameScreen* screen_;
  std::unique_ptr<engine::Scope> scope_;
  engine::Handle<engine::Group> panelGroup_;  // `friendsPanelGroup`
  Pieces pieces_;
  PanelSlides slides_;
  PanelInvite invite_;
  NoFriendText noFriendText_;
  std::unique_ptr<PanelKeyboard> keyboard_;
  std::unique_ptr<GuestCard> guestCard_;
  std::unique_ptr<SearchBar> searchBar_;
  std::unique_ptr<FriendRowList> rowList_;
  std::unique_ptr<FriendRoster> roster_;
  std::unique_ptr<FriendSearch> search_;
  std::unique_ptr<UnreadBadge> badge_;
  std::unique_ptr<OutsideBubbles> bubbles_;
  std::unique_ptr<HeartGifting> gifting_;
  HeartBar* heartBar_ = nullptr;
  // The slide of the panel and the keyboard's move beside it; a later one replaces a running one.
  engine::TaskId panelMove_;
  engine::TaskId keyboardMove_;
};

}  // namespace varnolo::game
