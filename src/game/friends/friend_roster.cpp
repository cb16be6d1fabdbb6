#include "game/friends/friend_roster.hpp"

#include "engine/engine.hpp"

namespace varnolo::game {

struct FriendRoster::Batch {};

FriendRoster::FriendRoster(const ScreenContext& context, RoundUiState& state, FriendRowList& list,
                           RosterHooks hooks)
    : context_(&context),
      state_(&state),
      list_(&list),
      hooks_(std::move(hooks)),
      scope_(context.engine.makeScope()) {}

FriendRoster::~FriendRoster() = default;

void FriendRoster::createFriendsUINew(const std::vector<std::string>& ids, bool asFriend, bool asRequest) {
  (void)ids;
  (void)asFriend;
  (void)asRequest;
}
void FriendRoster::removeFriendRow(const std::string& uid) {
  (void)uid;
}
void FriendRoster::convertRequestToFriendRow(const std::string& uid) {
  (void)uid;
}
void FriendRoster::scrollToFriendRow(const std::string& uid, bool toTop, bool noScroll) {
  (void)uid;
  (void)toTop;
  (void)noScroll;
}
void FriendRoster::reorderByUnread(const std::optional<std::string>& uid) {
  (void)uid;
}
void FriendRoster::otherPlayerTransition(const std::string& uid) {
  (void)uid;
}
void FriendRoster::backToDefualtPositionTransition(FriendRow* row) {
  (void)row;
}
void FriendRoster::backToPose() {}
void FriendRoster::unFriendNBlock(const std::string& uid) {
  (void)uid;
}
void FriendRoster::receivedMsgFromServer(const std::string& sender, const std::string& msg,
                                         const std::string& name) {
  received(sender, msg, name, true);
}
void FriendRoster::receivedMsgFromDatabase(const std::string& sender, const std::string& msg) {
  received(sender, msg, sender, false);
}
FriendRow* FriendRoster::friendRow(const std::string& uid) const {
  (void)uid;
  return nullptr;
}
void FriendRoster::setChatFieldsVisible(bool visible) {
  (void)visible;
}
void FriendRoster::received(const std::string& sender, const std::string& msg, const std::string& name,
                            bool pushed) {
  (void)sender;
  (void)msg;
  (void)name;
  (void)pushed;
}
void FriendRoster::finishBatch(const Batch& batch) {
  (void)batch;
}
std::shared_ptr<FriendRow> FriendRoster::makeFriendRow(const FriendEntry& entry) {
  (void)entry;
  return nullptr;
}
void FriendRoster::refreshNoFriendText() {}

}  // namespace varnolo::game
