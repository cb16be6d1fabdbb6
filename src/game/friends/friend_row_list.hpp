#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/time/scope.hpp"
#include "game/foundation/preferences.hpp"
#include "game/friends/friend_entry.hpp"
#include "platform/geometry.hpp"

namespace varnolo::engine {
class Engine;
class RectShape;
class ScrollView;
}  // namespace varnolo::engine

namespace varnolo::game {

// The scrolling list of the friends panel: the friend-request rows first, in the order they came, then the
// friend rows that were bumped, then the others; rows stand 150 apart from y 270. The order is saved under
// "positionArray" at every re-layout, and the next round's panel replays it.
class FriendRowList {
 public:
  static constexpr float kFirstRowY = 270;
  static constexpr float kRowPitch = 150;
  static constexpr float kBottomPadding = 100;
  static constexpr float kExtraScrollHeight = 200;

  // One row in display order.
  struct Slot {
    std::shared_ptr<PanelRow> row;
    float y = kFirstRowY;
    bool bumped = false;   // goes before the other friend rows at the next re-layout
    bool request = false;  // a friend-request row
    int index = 0;         // its place from 1 after the last re-layout
  };

  FriendRowList(engine::Engine& engine, Preferences& preferences);
  FriendRowList(const FriendRowList&) = delete;
  FriendRowList& operator=(const FriendRowList&) = delete;
  ~FriendRowList();

  // The scroll view centred at `centre`, in `parent`; the rows group is its content. Once per panel: a second
  // call does nothing until `clear`. `parent` belongs to the list from then on, and `clear` removes it.
  void createScrollview(Vec2 centre, Size size, engine::Group& parent);
  [[nodiscard]] engine::ScrollView* scrollView() const;
  [[nodiscard]] bool hasScrollView() const { return scrollView() != nullptr; }

  // Adds a row and re-lays the list; nothing before the scroll view exists. A player has one row: a row
  // for a player who already has one replaces it.
  void insert(std::shared_ptr<PanelRow> row, bool bumped, bool request);
  // The re-layout; with `uid`, that player's rows are bumped first.
  void repositionObj(const std::optional<std::string>& uid = std::nullopt);
  // Marks that player's row for the next re-layout.
  void bump(const std::string& uid);
  // Removes that player's row (request or friend row), removes the row itself, then re-lays the list. The
  // scrolled extent stays as it was.
  void replaceFriendReqToFriend(const std::string& uid);

  // The player ids of the order saved last, first row first.
  [[nodiscard]] std::vector<std::string> savedOrder() const;

  [[nodiscard]] PanelRow* getObject(const std::string& uid) const;
  [[nodiscard]] std::optional<std::string> getUsernameData(const std::string& uid) const;
  [[nodiscard]] const std::vector<Slot>& rows() const { return rows_; }
  [[nodiscard]] bool empty() const { return rows_.empty(); }

  // The scroll view (the search shows its results in its place).
  void hide();
  void show();
  // Every row's group (the panel slides out and in).
  void inVisibleAllGroups();
  void visibleAllGroups();

  // Removes every row once, the scroll view and its groups. The list can be given a new scroll view.
  void clear();

 private:
  void saveOrder() const;
  // Takes the row out of the list's groups and ends it. The row object itself goes after the event under
  // way, which may be one of its own.
  void dropRow(const std::shared_ptr<PanelRow>& row);
  // The scrolled extent: `height`, or the rows' height and the room below them.
  void setScrollHeight(std::optional<float> height);
  void setChatFields(bool visible) const;

  engine::Engine* engine_;
  Preferences* preferences_;
  std::unique_ptr<engine::Scope> scope_;
  std::vector<Slot> rows_;
  engine::Handle<engine::ScrollView> scrollView_;
  engine::Handle<engine::Group> group_;   // the parent given to createScrollview
  engine::Handle<engine::Group> groupS_;  // the rows group, the scroll view's content
  // An undrawn strip from the content's top that holds the scrolled extent open below the rows.
  engine::Handle<engine::RectShape> extent_;
  float scrollHeight_ = 0;
};

}  // namespace varnolo::game
