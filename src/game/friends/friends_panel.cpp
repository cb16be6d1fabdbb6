#include "game/friends/friends_panel.hpp"

#include "engine/engine.hpp"
#include "game/friends/friend_roster.hpp"
#include "game/friends/friend_row_list.hpp"
#include "game/friends/friend_search.hpp"
#include "game/friends/panel_notices.hpp"
#include "game/hearts/heart_gifting.hpp"
#include "game/round/in_game_screen.hpp"

namespace varnolo::game {

struct FriendsPanel::Parts {
  std::function<void()> onSignIn;
};

FriendsPanel::FriendsPanel(const ScreenContext& context, RoundUiState& state, InGameScreen& screen)
    : context_(&context),
      state_(&state),
      screen_(&screen),
      scope_(context.engine.makeScope()),
      parts_(std::make_unique<Parts>()) {}

FriendsPanel::~FriendsPanel() = default;

void FriendsPanel::createUI(engine::Group& view, engine::Handle<engine::Group> panelGroup) {
  (void)view;
  panelGroup_ = std::move(panelGroup);
}

void FriendsPanel::createChatAndSearchFrndUI(engine::Handle<engine::Group> panelGroup) {
  panelGroup_ = std::move(panelGroup);
}

engine::Handle<engine::Group> FriendsPanel::createGuessChat(std::function<void()> onSignIn) {
  parts_->onSignIn = std::move(onSignIn);
  return {};
}

void FriendsPanel::getHeartBarTable(HeartBar& bar) {
  (void)bar;
}

void FriendsPanel::createFriendsUINew(const std::vector<std::string>& ids, bool asFriend, bool asRequest) {
  if (roster_) roster_->createFriendsUINew(ids, asFriend, asRequest);
}

void FriendsPanel::unFriendNBlock(const std::string& id) {
  if (roster_) roster_->unFriendNBlock(id);
}

std::optional<std::string> FriendsPanel::getUsernameData(const std::string& id) const {
  return rowList_ ? rowList_->getUsernameData(id) : std::nullopt;
}

void FriendsPanel::receivedMsgFromServer(const std::string& sender, const std::string& msg,
                                         const std::string& name) {
  if (roster_) roster_->receivedMsgFromServer(sender, msg, name);
}

void FriendsPanel::receivedMsgFromDatabase(const std::string& sender, const std::string& msg) {
  if (roster_) roster_->receivedMsgFromDatabase(sender, msg);
}

void FriendsPanel::openSlideBtnListener() {}
void FriendsPanel::closeSlideBtnListener() {}
void FriendsPanel::frndListFunction() {}
void FriendsPanel::frndRequestFunction() {}
void FriendsPanel::closePanel() {}

void FriendsPanel::drawingTransition(engine::Group& group, bool open, bool instant) {
  (void)group;
  (void)open;
  (void)instant;
}

void FriendsPanel::heartBarTransition(engine::Group& group, bool open) {
  (void)group;
  (void)open;
}

void FriendsPanel::heartBarTransition1(engine::Group& group, bool open) {
  (void)group;
  (void)open;
}

void FriendsPanel::chatTransition(bool open, bool keepKeyboard) {
  (void)open;
  (void)keepKeyboard;
}

void FriendsPanel::typeMessageFun(const std::string& uid, ChatKeyboardAction action) {
  (void)uid;
  (void)action;
}

void FriendsPanel::chatKey(const KeyRecord& key) {
  (void)key;
}

void FriendsPanel::searchKey(const KeyRecord& key) {
  if (search_) search_->handleSearchKey(key);
}

void FriendsPanel::setChatFieldsVisible(bool visible) {
  if (roster_) roster_->setChatFieldsVisible(visible);
}

void FriendsPanel::createNoFriendText() {}
void FriendsPanel::showNoFriendText() {}
void FriendsPanel::hideNoFriendText() {}

void FriendsPanel::openInviteDialog(std::function<void()> done) {
  (void)done;
}

void FriendsPanel::deletFriendsAndRequest() {}
void FriendsPanel::clearForScene() {}

FriendRow* FriendsPanel::chatRowObject() const {
  return nullptr;
}

}  // namespace varnolo::game
