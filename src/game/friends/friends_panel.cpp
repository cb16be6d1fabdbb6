#include "game/friends/friends_panel.hpp"

namespace varnolo::game {

// The panel's tab, rows, chats and search come with the friends feature; until then the round has no panel:
// nothing opens, and the drawing never slides aside.

FriendsPanel::FriendsPanel(const ScreenContext& context, RoundUiState& state) {
  (void)context;
  (void)state;
}

void FriendsPanel::createUI(engine::Group& view, engine::Handle<engine::Group> panelGroup) {
  (void)view;
  panelGroup_ = std::move(panelGroup);
}

void FriendsPanel::createChatAndSearchFrndUI(engine::Handle<engine::Group> panelGroup) {
  panelGroup_ = std::move(panelGroup);
}

engine::Handle<engine::Group> FriendsPanel::createGuessChat(std::function<void()> onSignIn) {
  onSignIn_ = std::move(onSignIn);
  return {};
}

void FriendsPanel::getHeartBarTable(HeartBar& bar) {
  (void)bar;
}

void FriendsPanel::createFriendsUINew(const std::vector<std::string>& ids, bool asFriend, bool asRequest) {
  (void)ids;
  (void)asFriend;
  (void)asRequest;
}

void FriendsPanel::unFriendNBlock(const std::string& id) {
  (void)id;
}

std::optional<std::string> FriendsPanel::getUsernameData(const std::string& id) const {
  (void)id;
  return std::nullopt;
}

void FriendsPanel::receivedMsgFromServer(const std::string& sender, const std::string& msg,
                                         const std::string& name) {
  (void)sender;
  (void)msg;
  (void)name;
}

void FriendsPanel::receivedMsgFromDatabase(const std::string& sender, const std::string& msg) {
  (void)sender;
  (void)msg;
}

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

void FriendsPanel::chatTransition(bool open, bool keepKeyboard) {
  (void)open;
  (void)keepKeyboard;
}

void FriendsPanel::chatKey(const KeyRecord& key) {
  (void)key;
}

void FriendsPanel::searchKey(const KeyRecord& key) {
  (void)key;
}

void FriendsPanel::setChatFieldsVisible(bool visible) {
  (void)visible;
}

void FriendsPanel::deletFriendsAndRequest() {}

void FriendsPanel::clearForScene() {}

}  // namespace varnolo::game
