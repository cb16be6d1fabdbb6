#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scope.hpp"
#include "game/foundation/texture_manager.hpp"
#include "game/friends/friend_row_list.hpp"
#include "game/round/key_table.hpp"
#include "game/round/round_ui_state.hpp"
#include "game/screen_context.hpp"
#include "platform/geometry.hpp"

namespace varnolo::engine {
class ScrollView;
class TextField;
}  // namespace varnolo::engine

namespace varnolo::game {

class GameKeyboard;
class GuessBox;

// The result rows' frames, of the "ingame" atlas.
namespace search_frames {
inline constexpr FrameRef kResultBase{Atlas::InGame, "friendrequest"};
inline constexpr FrameRef kSentMark{Atlas::InGame, "pendingdark"};
inline constexpr FrameRef kAddUp{Atlas::InGame, "addfriend2up"};
inline constexpr FrameRef kAddDown{Atlas::InGame, "addfriend2down"};
inline constexpr std::array kAll{kResultBase, kSentMark, kAddUp, kAddDown};
// The avatar frames a row shows, by the player's frame number; the default frame is listed with the friend
// row's frames.
inline constexpr std::array kPlayerFrames{
    FrameRef{Atlas::InGame, "playerframe1"}, FrameRef{Atlas::InGame, "playerframe2"},
    FrameRef{Atlas::InGame, "playerframe3"}, FrameRef{Atlas::InGame, "playerframe4"},
    FrameRef{Atlas::InGame, "playerframe5"}, FrameRef{Atlas::InGame, "playerframe6"},
    FrameRef{Atlas::InGame, "playerframe7"}, FrameRef{Atlas::InGame, "playerframe8"}};
}  // namespace search_frames

// The pieces of the panel that the search works with; the panel makes them.
struct SearchPieces {
  engine::Handle<engine::Group> panelGroup;  // the results view slides with it
  Rect tab;                                  // the friends tab image's box in the panel group
  engine::Handle<engine::TextField> field;   // `searchTextBox`: shows the word
  engine::Handle<engine::Text> placeholder;  // `searchText`: "Find Friends"
};

// What the search asks of the panel and the round around it. Every member may be empty.
struct SearchHooks {
  std::function<GameKeyboard*()> keyboard;
  std::function<GuessBox*()> guessBox;
  // The no-friend text: shown again when it exists (the search never makes it), or hidden.
  std::function<void()> showNoFriendTextIfMade;
  std::function<void()> hideNoFriendText;
};

// The friend search of the panel: the word typed on the game keyboard, a request for players of that name at
// every change, and the result rows with their add-friend buttons in place of the friend rows while the word
// is not empty.
class FriendSearch {
 public:
  static constexpr std::size_t kMostBytes = 16;
  static constexpr float kFirstRowY = 80;
  static constexpr float kRowPitch = 130;

  // One result row as the player sees it.
  struct ResultRow {
    std::string uid;
    std::string username;
    bool isFriend = false;
    bool sent = false;  // the add button was used
  };

  FriendSearch(const ScreenContext& context, RoundUiState& state, FriendRowList& list, SearchPieces pieces,
               SearchHooks hooks);
  FriendSearch(const FriendSearch&) = delete;
  FriendSearch& operator=(const FriendSearch&) = delete;
  ~FriendSearch();

  // The search tab's touch while the search is closed.
  void openFriendSearch();
  // One key of the game keyboard while the keys go to the search (BACK arrives as keys::kBack).
  void handleSearchKey(const KeyRecord& key);
  // The close-search button: the results and the view go, then the box and the keyboard are reset.
  void removeSearchScrollView();
  void closeFriendSearch();

  [[nodiscard]] bool resultsOpen() const;
  [[nodiscard]] std::vector<ResultRow> resultRows() const;
  // The results view (`searchResultView`) while it exists.
  [[nodiscard]] engine::Handle<engine::ScrollView> resultView() const;
  // The add button of a result row, as the player taps it.
  void tapAdd(const std::string& uid);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace varnolo::game
