/*
 * Keeps the friends panel's rows in a vector whose order is the display order, and turns that
 * order into y positions, places from 1 and a saved list of ids. Insertions and replacements end
 * in one re-layout that sorts, places and saves; an insertion then measures the rows for the
 * scrolled extent. The scroll view has to exist before the first insertion, and clearing the list
 * returns it to the state before that.
 */
#include "game/friends/friend_row_list.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "game/foundation/json_fields.hpp"
#include "game/friends/friend_row.hpp"

namespace varnolo::game {

namespace {

// A row is placed by the re-layout that follows its insertion; it waits here until then.
constexpr float kInsertedY = 100;

}  // namespace

FriendRowList::FriendRowList(engine::Engine& engine, Preferences& preferences)
    : engine_(&engine), preferences_(&preferences), scope_(engine.makeScope()) {}

FriendRowList::~FriendRowList() {
  // Rows can hold the task queue while their chat is open; ending them lets it go.
  const std::vector<Slot> rows = std::move(rows_);
  // The rows are out of `rows_` by now, so a removal that calls back into the list cannot disturb
  // this loop.
  for (const auto& slot : rows) slot.row->remove();
}

void FriendRowList::createScrollview(Vec2 centre, Size size, engine::Group& parent) {
  if (scrollView_) return;
  engine::ScrollViewOptions options;
  options.size = size;
  options.horizontal = false;
  options.vertical = true;
  options.background = std::nullopt;
  auto view = engine::ScrollView::make(*engine_, options);
  view->setPosition(centre.x, centre.y);
  // The list's drags are its own: they never reach what lies under the panel.
  view->setScrollListener([](const engine::ScrollEvent&) {});
  scrollView_ = parent.insert(view);
  // `shared_from_this` needs `parent` to be owned by a shared_ptr already.
  group_ = engine::Handle<engine::Group>(std::static_pointer_cast<engine::Group>(parent.shared_from_this()));
  groupS_ = view->contentHandle();
  auto extent = std::make_shared<engine::RectShape>(Size{1, 0});
  extent->setAnchor(0, 0);
  extent->setAlpha(0);
  extent->setHitTestable(false);
  view->content().insertAt(0, extent);
  extent_ = extent;
  // Until the first insertion measures real rows, a view 600 high gets a strip of 600 + 100 = 700.
  setScrollHeight(size.height);
}

engine::ScrollView* FriendRowList::scrollView() const {
  return scrollView_.get();
}

void FriendRowList::insert(std::shared_ptr<PanelRow> row, bool bumped, bool request) {
  auto rowsGroup = groupS_.lock();
  if (!row || !scrollView_ || !rowsGroup) return;
  // One row a player: the newer replaces the older.
  const std::string uid = row->uid();
  const auto old =
      std::find_if(rows_.begin(), rows_.end(), [&](const Slot& s) { return s.row->uid() == uid; });
  if (old != rows_.end()) {
    // The copy keeps the row alive past the erase, which destroys the slot and makes `old`
    // invalid.
    const std::shared_ptr<PanelRow> replaced = old->row;
    rows_.erase(old);
    dropRow(replaced);
  }
  if (auto group = row->group().lock()) {
    group->setPosition(0, kInsertedY);
    rowsGroup->insert(group);
  }
  rows_.push_back({std::move(row), kInsertedY, bumped, request, 0});
  // The re-layout comes before the measuring, because the extent is worked out from the groups' y
  // and the new group still stands at `kInsertedY`.
  repositionObj();
  setScrollHeight(std::nullopt);
}

void FriendRowList::repositionObj(const std::optional<std::string>& uid) {
  // With no rows nothing is saved, so the order saved earlier stays in the preferences.
  if (rows_.empty()) return;
  if (uid) bump(*uid);

  std::vector<Slot> order;
  order.reserve(rows_.size());
  const auto take = [&](auto wanted) {
    std::copy_if(rows_.begin(), rows_.end(), std::back_inserter(order), wanted);
  };
  // The three conditions exclude each other and together cover all rows, so none is lost or
  // doubled, and each pass keeps the earlier order within its kind. Friend A, request B and bumped
  // friend C become B, C, A at y 270, 420 and 570.
  take([](const Slot& s) { return s.request; });
  take([](const Slot& s) { return !s.request && s.bumped; });
  take([](const Slot& s) { return !s.request && !s.bumped; });

  for (std::size_t k = 0; k < order.size(); ++k) {
    Slot& slot = order[k];
    slot.y = kFirstRowY + kRowPitch * static_cast<float>(k);
    slot.index = static_cast<int>(k) + 1;
    // A bump counts for one re-layout; the row then keeps its place because later passes preserve
    // the vector's order.
    slot.bumped = false;
    if (auto group = slot.row->group().lock()) {
      // Rows jump to their places: a push-down still under way would carry a row off its place.
      engine_->transitions().cancelAll(group.get());
      group->setY(slot.y);
    }
  }
  rows_ = std::move(order);
  saveOrder();
}

void FriendRowList::bump(const std::string& uid) {
  for (auto& slot : rows_) {
    if (slot.row->uid() == uid) slot.bumped = true;
  }
}

void FriendRowList::replaceFriendReqToFriend(const std::string& uid) {
  const auto first =
      std::find_if(rows_.begin(), rows_.end(), [&](const Slot& s) { return s.row->uid() == uid; });
  if (first != rows_.end()) {
    std::vector<std::shared_ptr<PanelRow>> removed;
    for (const auto& slot : rows_) {
      if (slot.row->uid() == uid) removed.push_back(slot.row);
    }
    // The slots go before the rows are ended, so a callback from a row's removal no longer finds
    // them here.
    std::erase_if(rows_, [&](const Slot& s) { return s.row->uid() == uid; });
    // Every removed row is ended, so none can keep holding the task queue.
    for (const auto& row : removed) dropRow(row);
  }
  repositionObj();
}

// The order is that of the array's records; their "index" is not read. A missing or malformed
// value gives an empty list, and records without a player id are skipped.
std::vector<std::string> FriendRowList::savedOrder() const {
  std::vector<std::string> ids;
  const auto saved = preferences_->value(preference_keys::kPositionArray);
  if (!saved || !saved->is_array()) return ids;
  for (const auto& record : *saved) {
    if (auto uid = json_fields::playerId(record, "uid")) ids.push_back(std::move(*uid));
  }
  return ids;
}

// The pointer is borrowed: it holds while the row stays in the list, so it should not be kept
// across a replacement or a clear.
PanelRow* FriendRowList::getObject(const std::string& uid) const {
  const auto it =
      std::find_if(rows_.begin(), rows_.end(), [&](const Slot& s) { return s.row->uid() == uid; });
  return it != rows_.end() ? it->row.get() : nullptr;
}

std::optional<std::string> FriendRowList::getUsernameData(const std::string& uid) const {
  const PanelRow* row = getObject(uid);
  if (row == nullptr) return std::nullopt;
  return row->username();
}

void FriendRowList::hide() {
  if (auto view = scrollView_.lock()) view->setVisible(false);
  setChatFields(false);
}

void FriendRowList::show() {
  if (auto view = scrollView_.lock()) view->setVisible(true);
  setChatFields(true);
}

void FriendRowList::inVisibleAllGroups() {
  for (const auto& slot : rows_) {
    if (auto group = slot.row->group().lock()) group->setVisible(false);
  }
  setChatFields(false);
}

void FriendRowList::visibleAllGroups() {
  for (const auto& slot : rows_) {
    if (auto group = slot.row->group().lock()) group->setVisible(true);
  }
  setChatFields(true);
}

void FriendRowList::clear() {
  // Taken out first: a row's removal may reach back into the list.
  const std::vector<Slot> rows = std::move(rows_);
  rows_.clear();
  for (const auto& slot : rows) slot.row->remove();
  if (auto view = scrollView_.lock()) view->removeFromParent();
  if (auto rowsGroup = groupS_.lock()) rowsGroup->clear();
  if (auto group = group_.lock()) group->removeFromParent();
  scrollView_.reset();
  group_.reset();
  groupS_.reset();
  extent_.reset();
  scrollHeight_ = 0;
}

void FriendRowList::saveOrder() const {
  nlohmann::json order = nlohmann::json::array();
  for (const auto& slot : rows_) {
    // A row without an id is left out but still uses up its index, so the saved indices can have a
    // gap.
    if (slot.row->uid().empty()) continue;
    order.push_back({{"uid", slot.row->uid()}, {"index", slot.index}});
  }
  preferences_->save(preference_keys::kPositionArray, order);
}

void FriendRowList::dropRow(const std::shared_ptr<PanelRow>& row) {
  if (auto group = row->group().lock()) group->removeFromParent();
  row->remove();
  // The empty callback exists for its capture: it holds the row until the timer has run, so a row
  // can be dropped from inside its own handler.
  scope_->after(0, [row] {});
}

void FriendRowList::setScrollHeight(std::optional<float> height) {
  if (height) {
    scrollHeight_ = *height;
  } else {
    bool any = false;
    float top = 0;
    float bottom = 0;
    for (const auto& slot : rows_) {
      auto group = slot.row->group().lock();
      if (!group) continue;
      const Rect box = group->localBounds();
      // Bounds are in the group's own units, hence the scaling. Groups at y 270 and 420 with
      // bounds from -50, 100 high, at scale 1, span 220 to 470: 250 + 200 gives a height of 450
      // and a strip of 550.
      const float rowTop = group->y() + box.y * group->yScale();
      const float rowBottom = rowTop + box.height * group->yScale();
      top = any ? std::min(top, rowTop) : rowTop;
      bottom = any ? std::max(bottom, rowBottom) : rowBottom;
      any = true;
    }
    scrollHeight_ = (any ? bottom - top : 0) + kExtraScrollHeight;
  }
  if (auto extent = extent_.lock()) extent->setSize({1, scrollHeight_ + kBottomPadding});
}

void FriendRowList::setChatFields(bool visible) const {
  for (const auto& slot : rows_) {
    // Rows of another kind have no chat field and are passed over.
    if (auto* row = dynamic_cast<FriendRow*>(slot.row.get())) row->setChatFieldVisible(visible);
  }
}

}  // namespace varnolo::game
