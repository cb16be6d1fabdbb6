#include "game/friends/friend_row_list.hpp"

#include "engine/engine.hpp"
#include "engine/widgets/scroll_view.hpp"

namespace varnolo::game {

FriendRowList::FriendRowList(engine::Engine& engine, Preferences& preferences)
    : engine_(&engine), preferences_(&preferences) {}

FriendRowList::~FriendRowList() = default;

void FriendRowList::createScrollview(Vec2 centre, Size size, engine::Group& parent) {
  (void)centre;
  (void)size;
  (void)parent;
}

engine::ScrollView* FriendRowList::scrollView() const {
  return scrollView_.get();
}

void FriendRowList::insert(std::shared_ptr<PanelRow> row, bool bumped, bool request) {
  (void)row;
  (void)bumped;
  (void)request;
}

void FriendRowList::repositionObj(const std::optional<std::string>& uid) {
  (void)uid;
}

void FriendRowList::bump(const std::string& uid) {
  (void)uid;
}

void FriendRowList::replaceFriendReqToFriend(const std::string& uid) {
  (void)uid;
}

PanelRow* FriendRowList::getObject(const std::string& uid) const {
  (void)uid;
  return nullptr;
}

std::optional<std::string> FriendRowList::getUsernameData(const std::string& uid) const {
  (void)uid;
  return std::nullopt;
}

void FriendRowList::hide() {}
void FriendRowList::show() {}
void FriendRowList::inVisibleAllGroups() {}
void FriendRowList::visibleAllGroups() {}
void FriendRowList::clear() {}
void FriendRowList::saveOrder() const {}

}  // namespace varnolo::game
