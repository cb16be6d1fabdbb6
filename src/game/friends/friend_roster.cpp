/*
 * Fills and orders the rows of the friends panel. createFriendsUINew() collects player data
 * through a chain of look-ups into one shared Batch, and finishBatch() turns it into friend or
 * request rows in the list. The rows report back through callbacks that lead to removal,
 * reordering, scrolling and the opening or closing of chats. Incoming messages pass through
 * received(), which updates the row, the player's unread counts and the hooks of the panel around
 * it. Order is restored by bumping rows to the top one by one, so the last bump wins.
 */
#include "game/friends/friend_roster.hpp"

#include <algorithm>
#include <utility>

#include "engine/engine.hpp"
#include "engine/time/transitions.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "game/account/player_state.hpp"
#include "game/network/player_lookup.hpp"

namespace varnolo::game {

namespace {

// The rows below an opening chat make room for its window, less the part that the tab covers.
constexpr float kPushDownOverlap = 80;
constexpr double kPushDownMs = 50;

// Request rows fail the cast and are left out. The result is a copy that shares ownership, so
// callers may reorder or change the list while they loop over it.
std::vector<std::shared_ptr<FriendRow>> friendRows(const FriendRowList& list) {
  std::vector<std::shared_ptr<FriendRow>> rows;
  for (const auto& slot : list.rows()) {
    if (auto row = std::dynamic_pointer_cast<FriendRow>(slot.row)) rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

// One look-up of rows for a list of players, from the first request to the last reply.
struct FriendRoster::Batch {
  // The result vectors run parallel to this one: index k in each belongs to ids[k].
  std::vector<std::string> ids;
  bool asFriend = false;
  std::vector<std::string> savedOrder;  // the order saved when the batch started
  std::vector<std::string> names;
  std::vector<std::optional<std::int64_t>> frames;
  std::vector<std::int64_t> avatars;
  std::vector<std::optional<double>> progress;
};

FriendRoster::FriendRoster(const ScreenContext& context, RoundUiState& state, FriendRowList& list,
                           RosterHooks hooks)
    : context_(&context),
      state_(&state),
      list_(&list),
      hooks_(std::move(hooks)),
      scope_(context.engine.makeScope()) {}

FriendRoster::~FriendRoster() = default;

void FriendRoster::createFriendsUINew(const std::vector<std::string>& ids, bool asFriend, bool asRequest) {
  // Checked before any request goes out; a batch needs at least one id and one of the two kinds.
  // When both flags are set, finishBatch() goes by asFriend and builds friend rows.
  if (ids.empty() || (!asFriend && !asRequest) || !panelAlive()) return;
  if (hooks_.hideNoFriendText) hooks_.hideNoFriendText();
  auto batch = std::make_shared<Batch>();
  batch->ids = ids;
  batch->asFriend = asFriend;
  batch->savedOrder = list_->savedOrder();

  // Names, frames, avatars, then progress, one after another; the rows come after the last answer.
  PlayerLookup lookup(context_->network);
  // The callbacks share the batch, which keeps it alive from one reply to the next. Once a check
  // finds the panel gone, the chain ends there and no rows are built.
  lookup.usernames(*scope_, batch->ids, [this, batch](std::vector<std::string> names) {
    if (!panelAlive()) return;
    batch->names = std::move(names);
    PlayerLookup(context_->network)
        .frameNumbers(*scope_, batch->ids, [this, batch](std::vector<std::optional<std::int64_t>> frames) {
          batch->frames = std::move(frames);
          PlayerLookup(context_->network)
              .avatars(*scope_, batch->ids, [this, batch](std::vector<std::int64_t> avatars) {
                if (!panelAlive()) return;
                batch->avatars = std::move(avatars);
                PlayerLookup(context_->network)
                    .progress(*scope_, batch->ids,
                              [this, batch](std::vector<std::optional<double>> progress) {
                                if (!panelAlive()) return;
                                batch->progress = std::move(progress);
                                finishBatch(*batch);
                              });
              });
        });
  });

  // Part of the call itself, not of the last reply. It goes by the player's friend list, not by
  // `ids`, so a batch of requests for a player without friends still brings up the text, unless it
  // was already made.
  if (!context_->player.friends().empty()) {
    if (hooks_.hideNoFriendText) hooks_.hideNoFriendText();
  } else if (!hooks_.noFriendTextMade || !hooks_.noFriendTextMade()) {
    showNoFriendText();
  }
}

void FriendRoster::finishBatch(const Batch& batch) {
  // A reply may be shorter than the id list: with 3 ids and 2 names, the third row shows its id as
  // the name. Missing frames and avatars keep the defaults of FriendEntry, and missing progress
  // stays empty.
  for (std::size_t k = 0; k < batch.ids.size(); ++k) {
    FriendEntry entry;
    entry.uid = batch.ids[k];
    entry.username = k < batch.names.size() ? batch.names[k] : entry.uid;
    entry.frame = k < batch.frames.size() ? batch.frames[k].value_or(entry.frame) : entry.frame;
    entry.progress = k < batch.progress.size() ? batch.progress[k] : std::nullopt;
    entry.avatar = k < batch.avatars.size() ? batch.avatars[k] : entry.avatar;
    if (batch.asFriend) {
      auto row = makeFriendRow(entry);
      if (!row) continue;
      list_->insert(row, true, false);
      // Replays messages counted before the row existed: 3 unread give three badge steps and three
      // row notices. received() leaves the badge alone for such messages, so they are counted here
      // once.
      for (std::int64_t n = context_->player.unreadCount(entry.uid); n > 0; --n) {
        if (hooks_.addToBadge) hooks_.addToBadge();
        row->showInsideNotif();
      }
    } else {
      RequestRow::Callbacks callbacks;
      callbacks.accepted = scope_->guard([this](const std::string& uid) { convertRequestToFriendRow(uid); });
      callbacks.declined = scope_->guard([this](const std::string& uid) { removeFriendRow(uid); });
      list_->insert(RequestRow::make(*context_, std::move(entry), std::move(callbacks)), false, true);
      if (hooks_.addToBadge) hooks_.addToBadge();
    }
  }

  // The saved order comes back once a panel, on its first batch of friends and only for that batch's rows:
  // the first saved id is bumped last and ends on top.
  if (oneTimeCall_ && batch.asFriend) {
    if (!batch.savedOrder.empty()) {
      for (auto it = batch.savedOrder.rbegin(); it != batch.savedOrder.rend(); ++it) {
        if (std::find(batch.ids.begin(), batch.ids.end(), *it) != batch.ids.end()) list_->repositionObj(*it);
      }
    }
    // Cleared even when no order was saved. Batches of requests leave it set, so they do not use
    // up the restore if they finish before the friends.
    oneTimeCall_ = false;
  }
  // Comes after the saved order, so that rows with unread messages end above it.
  reorderByUnread();
  if (state_->openSlideFlag) list_->inVisibleAllGroups();
  if (hooks_.removeSpinner) hooks_.removeSpinner();
}

// Shared by a friend row's remove callback, a declined request and unFriendNBlock().
void FriendRoster::removeFriendRow(const std::string& uid) {
  if (uid.empty()) return;
  list_->replaceFriendReqToFriend(uid);
  scrollToFriendRow(uid, true, false);
  refreshNoFriendText();
}

void FriendRoster::convertRequestToFriendRow(const std::string& uid) {
  // A copy, not a reference, because the request row it comes from is replaced below before the
  // friend row is built from it.
  std::optional<FriendEntry> entry;
  for (const auto& slot : list_->rows()) {
    if (slot.request && slot.row->uid() == uid) entry = slot.row->entry();
  }
  if (!entry) return;
  // Open chats are closed before the list changes, which also brings the pushed-down rows back
  // into order.
  backToPose();
  list_->replaceFriendReqToFriend(uid);
  if (auto row = makeFriendRow(*entry)) list_->insert(row, true, false);
  refreshNoFriendText();
}

// The friend rows drop their dynamic assets even when `noScroll` is set; only the movement is left
// out. An unknown uid moves nothing, not even with `toTop`.
void FriendRoster::scrollToFriendRow(const std::string& uid, bool toTop, bool noScroll) {
  for (const auto& row : friendRows(*list_)) row->removeDynamicAssets();
  if (noScroll) return;
  const auto& rows = list_->rows();
  const auto it = std::find_if(rows.begin(), rows.end(),
                               [&](const FriendRowList::Slot& s) { return s.row->uid() == uid; });
  engine::ScrollView* view = list_->scrollView();
  if (it == rows.end() || view == nullptr) return;
  // The content moves up to show a lower row: one that lies 300 below kFirstRowY gives a target of
  // -300.
  view->scrollTo({0, toTop ? 0.f : -(it->y - FriendRowList::kFirstRowY)});
}

// Collects friend rows with unread messages, sorts them by rising count and bumps them in that
// order. A given `uid` is bumped after all of them and so ends first, even above the highest
// count.
void FriendRoster::reorderByUnread(const std::optional<std::string>& uid) {
  struct Unread {
    std::string uid;
    int count;
  };
  std::vector<Unread> unread;
  for (const auto& row : friendRows(*list_)) {
    if (row->unreadCount() > 0) unread.push_back({row->uid(), row->unreadCount()});
  }
  // This exchange sort decides the order of equal counts; the rows keep the order it gives them.
  for (std::size_t i = 0; i < unread.size(); ++i) {
    // Equal counts can change places: A 2, B 2, C 1 becomes C, B, A after C swaps with A. Bumped
    // in that order, A ends on top, then B, then C. A stable sort would put B above A.
    for (std::size_t j = i; j < unread.size(); ++j) {
      if (unread[i].count > unread[j].count) std::swap(unread[i], unread[j]);
    }
  }
  // Each bump puts its row on top of the friend rows: the highest count ends first.
  for (const auto& u : unread) list_->repositionObj(u.uid);
  if (unread.empty()) list_->repositionObj();
  if (uid) list_->repositionObj(*uid);
}

void FriendRoster::otherPlayerTransition(const std::string& uid) {
  const auto& rows = list_->rows();
  const auto opened = std::find_if(rows.begin(), rows.end(), [&](const FriendRowList::Slot& s) {
    return !s.request && s.row->uid() == uid;
  });
  if (opened == rows.end()) return;
  const float from = opened->y;
  for (const auto& slot : rows) {
    // Only friend rows below the opened one move; y grows downwards, so these have the larger y.
    if (slot.request || slot.row->uid() == uid || slot.y <= from) continue;
    auto* row = dynamic_cast<FriendRow*>(slot.row.get());
    auto group = slot.row->group().lock();
    if (row == nullptr || !group) continue;
    engine::TransitionSpec spec;
    // Counted from the slot's y, not from where the group is now, so a repeated call does not add
    // up. With a slot at 300 and an open height of 400, the target is 300 + 400 - 80 = 620.
    spec.y = slot.y + row->openHeight() - kPushDownOverlap;
    spec.timeMs = kPushDownMs;
    scope_->transition(group, spec);
  }
}

void FriendRoster::backToDefualtPositionTransition(FriendRow* row) {
  if (row == nullptr || !row->chatOpen()) return;
  // The uid and the sent flag are read before the chat closes, so the ordering below does not
  // depend on what closing changes.
  const std::string uid = row->uid();
  const bool sent = row->sentMsg();
  row->closeFromOutside();
  list_->repositionObj();
  if (sent) {
    row->clearSentMsg();
    // The player just wrote to this friend, so the row goes first, above rows with unread
    // messages.
    reorderByUnread(uid);
  } else {
    reorderByUnread();
  }
}

void FriendRoster::backToPose() {
  // Each closing reorders the list, so the loop needs the copy that friendRows() returns; rows
  // whose chat is not open are passed over.
  for (const auto& row : friendRows(*list_)) backToDefualtPositionTransition(row.get());
}

void FriendRoster::unFriendNBlock(const std::string& uid) {
  removeFriendRow(uid);
}

void FriendRoster::receivedMsgFromServer(const std::string& sender, const std::string& msg,
                                         const std::string& name) {
  received(sender, msg, name, true);
}

void FriendRoster::receivedMsgFromDatabase(const std::string& sender, const std::string& msg) {
  // Not pushed, so no outside bubble appears; the name is used only by that bubble, and the
  // sender's id fills its place.
  received(sender, msg, sender, false);
}

FriendRow* FriendRoster::friendRow(const std::string& uid) const {
  // Gives null when the uid belongs to a request row, as the cast fails.
  return dynamic_cast<FriendRow*>(list_->getObject(uid));
}

void FriendRoster::setChatFieldsVisible(bool visible) {
  for (const auto& row : friendRows(*list_)) row->setChatFieldVisible(visible);
}

// Handles a message in one of three ways: without a row it is only stored, and only for a friend;
// with that row's chat open it is shown there; otherwise it is counted as unread.
void FriendRoster::received(const std::string& sender, const std::string& msg, const std::string& name,
                            bool pushed) {
  PlayerState& player = context_->player;
  std::shared_ptr<FriendRow> row;
  for (auto& r : friendRows(*list_)) {
    if (r->uid() == sender) {
      row = std::move(r);
      break;
    }
  }
  if (!row) {
    // A friend whose row is still being looked up: the row shows the message and its count once built.
    const auto& friends = player.friends();
    if (std::find(friends.begin(), friends.end(), sender) != friends.end()) {
      player.appendChat(ChatMessage::received(sender, msg));
      player.addUnread(sender);
    }
    return;
  }

  bool someChatOpen = false;
  // Looks at all friend rows, not just the sender's, for the decision on reordering at the end.
  for (const auto& r : friendRows(*list_)) someChatOpen = someChatOpen || r->chatViewsOpen();
  const bool panelClosed = state_->openSlideFlag && !state_->closeSlideFlag;
  const auto bubble = [&] {
    if (pushed && hooks_.outsideBubble) hooks_.outsideBubble(msg, name, sender, row->currentAvatar());
  };
  if (row->chatViewsOpen()) {
    context_->play(Sound::ChatReceive);
    row->receiveMessage(msg);
    if (hooks_.addToBadge) hooks_.addToBadge();
    // The chat already shows the message, so the bubble appears only while the flags say the panel
    // is closed. The branch below shows it for any pushed message.
    if (panelClosed) bubble();
  } else {
    row->showInsideNotif();
    player.addUnread(sender);
    if (hooks_.addToBadge) hooks_.addToBadge();
    bubble();
  }
  list_->bump(sender);
  row->appendToHistory(ChatMessage::received(sender, msg));
  // While any chat is open, the reorder is left out so that it does not undo the pushed-down
  // layout. Closing the chat through backToDefualtPositionTransition() reorders the rows later.
  if (!someChatOpen) reorderByUnread(sender);
}

// Ties a new row to this roster: its requests come back through the guarded callbacks, while
// keyboard and heart go straight to the panel's hooks. Both callers check for a null result and
// then insert no row.
std::shared_ptr<FriendRow> FriendRoster::makeFriendRow(const FriendEntry& entry) {
  FriendRowCallbacks callbacks;
  callbacks.remove = scope_->guard([this](const std::string& uid) { removeFriendRow(uid); });
  callbacks.reorder = scope_->guard([this](const std::optional<std::string>& uid) { reorderByUnread(uid); });
  callbacks.pushDown = scope_->guard([this](const std::string& uid) { otherPlayerTransition(uid); });
  callbacks.closeAll = scope_->guard([this](const std::string&) { backToPose(); });
  callbacks.scroll = scope_->guard(
      [this](const std::string& uid, bool toTop, bool noScroll) { scrollToFriendRow(uid, toTop, noScroll); });
  callbacks.keyboard = hooks_.keyboard;
  callbacks.heart = hooks_.heart;
  return FriendRow::make(*context_, entry, std::move(callbacks));
}

bool FriendRoster::panelAlive() const {
  // Without a hook the panel counts as alive.
  return !hooks_.panelAlive || hooks_.panelAlive();
}

void FriendRoster::showNoFriendText() {
  if (hooks_.showNoFriendText) hooks_.showNoFriendText();
}

void FriendRoster::refreshNoFriendText() {
  // Friends alone decide: request rows still in the list do not hide the text.
  if (!context_->player.friends().empty()) {
    if (hooks_.hideNoFriendText) hooks_.hideNoFriendText();
  } else {
    showNoFriendText();
  }
}

}  // namespace varnolo::game
