#include "game/friends/friend_search.hpp"

#include "engine/widgets/scroll_view.hpp"
#include "engine/widgets/text_field.hpp"

namespace varnolo::game {

struct FriendSearch::Parts {};

FriendSearch::FriendSearch(const ScreenContext& context, RoundUiState& state, FriendRowList& list,
                           SearchPieces pieces, SearchHooks hooks)
    : parts_(std::make_unique<Parts>()) {
  (void)context;
  (void)state;
  (void)list;
  (void)pieces;
  (void)hooks;
}

FriendSearch::~FriendSearch() = default;

void FriendSearch::openFriendSearch() {}
void FriendSearch::handleSearchKey(const KeyRecord& key) {
  (void)key;
}
void FriendSearch::removeSearchScrollView() {}
void FriendSearch::closeFriendSearch() {}
bool FriendSearch::resultsOpen() const {
  return false;
}
std::vector<FriendSearch::ResultRow> FriendSearch::resultRows() const {
  return {};
}
void FriendSearch::tapAdd(const std::string& uid) {
  (void)uid;
}

}  // namespace varnolo::game
