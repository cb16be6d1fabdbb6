/*
 * Builds one friend's row and runs the private chat that opens beneath its tab. A tap passes
 * through tapTab to openChat, whose window transition ends in windowOpened, where the chat's views
 * are made; closing passes through collapse and ends in windowClosed, which asks the list to
 * reorder and scroll. Both directions share the state in Parts, where a motion counter tells a
 * finished transition whether it is still the latest. A chat that has settled open occupies the
 * game's task queue until it closes, so tasks behind it wait. Callbacks may remove the row while
 * one of its methods is running, so several methods look at `removed` again after calling out.
 */
#include "game/friends/friend_row.hpp"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "engine/text/text.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/text_field.hpp"
#include "game/account/avatars.hpp"
#include "game/account/player_state.hpp"
#include "game/dialogs/pop_up.hpp"
#include "game/foundation/json_fields.hpp"
#include "game/foundation/task_queue.hpp"
#include "game/friends/private_chat.hpp"
#include "game/game.hpp"
#include "game/leaderboard/ranking_shared.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/player_lookup.hpp"
#include "game/network/routes.hpp"
#include "game/round/round_push.hpp"

namespace varnolo::game {

namespace {

using nlohmann::json;
namespace frames = friend_row_frames;

// Places in the row, whose centre line is y 0.
constexpr float kTabLeft = 30;
constexpr float kWindowRightOfTab = 340;
constexpr float kNameRightOfTab = 170;
constexpr float kNameAbove = 15;
constexpr Size kNameBox{300, 65};
constexpr float kNameSize = 45;
constexpr float kBoxLeftOfWindow = 50;
// The open window is the frame less this; the open chat box stands this much above its bottom.
constexpr float kWindowHeightLess = 100;
// Measured up from the bottom of the opened window: with the fallback frame the window is 714 -
// 100 = 614 high, so the box comes to rest at y 614 - 90 = 524.
constexpr float kBoxAboveWindowBottom = 90;
constexpr float kAvatarLeft = 61;
constexpr float kAvatarAbove = 6;
constexpr float kCrownLeftOfAvatar = 55;
constexpr float kCrownAboveAvatar = 60;
constexpr float kCrownScale = 0.4f;
constexpr float kBadgeRadius = 35;
constexpr float kBadgeLeftOfAvatar = 20;
constexpr float kBadgeAboveAvatar = 50;
constexpr float kBadgeTextSize = 35;
constexpr float kFrameRightOfAvatar = 50;
constexpr float kFrameScale = 0.5f;
constexpr float kMenuLeftOfTabEnd = 150;
constexpr float kButtonsAbove = 5;
constexpr float kMenuScale = 1.2f;
constexpr float kMenuItemsLeftOfButton = 150;
constexpr float kMenuItemGap = 20;
constexpr float kHeartLeftOfTabEnd = 100;
constexpr float kHeartScale = 1.35f;
constexpr float kShieldSide = 100;
constexpr float kShieldRightOfHeart = 10;
constexpr float kShieldAlpha = 0.2f;
// Where the hearts-sent animation starts, from the tab's left edge and centre line.
constexpr Vec2 kHeartAnimationAt{80, 10};
constexpr float kPictureMaskScale = 0.9f;

// Sizes the layout falls back on while the atlas lacks a frame.
constexpr Size kTabFallback{700, 140};
constexpr Size kWindowFallback{700, 714};
constexpr Size kBoxFallback{560, 90};

constexpr Color kBadgeRed = Color::rgb(0xd93636);
constexpr Color kWhite = Color::rgb(0xffffff);
constexpr Color kNameInk = Color::rgb(0x2a1c12);

constexpr std::string_view kOpenEvent = "action_chatOpen";
constexpr std::string_view kCloseEvent = "action_chatClose";
constexpr std::string_view kUnfriendEvent = "button_unFriend";
constexpr std::string_view kBlockEvent = "button_blockFriend";
constexpr std::string_view kSendEvent = "button_sendMessage";

// One missing side is enough to reject the whole measurement: a size of 700 by 0 gives the
// fallback for both sides, not a mix of the two.
Size sizeOr(const engine::DisplayObject& object, Size fallback) {
  const Size s = object.size();
  return s.width > 0 && s.height > 0 ? s : fallback;
}

// The queue's next task may change the rows, so it starts on the next turn and never inside a caller that
// walks them. The timer's scope belongs to the timer alone: it lives until the timer has run.
void endOnNextTurn(engine::Engine& engine, TaskQueue::Done done) {
  std::shared_ptr<engine::Scope> scope = engine.makeScope();
  // The reference is taken before the pointer moves into the timer's own closure, because the
  // moved-from pointer can no longer be used to reach the scope.
  engine::Scope& timers = *scope;
  timers.after(0, [scope = std::move(scope), done = std::move(done)]() mutable {
    // Both captures live in the closure that the scope owns, so `done` is moved to the stack
    // before the scope is dropped and can still be called afterwards.
    auto end = std::move(done);
    scope.reset();
    if (end) end();
  });
}

}  // namespace

// The row's hold on the task queue while its chat is open. The queued task may start later, once the tasks
// before it are done; a hold released by then ends it at once.
struct FriendRowHold {
  // Cleared by releaseHold; the queued task reads it when it starts, to learn whether there is
  // still a chat to wait for.
  bool held = true;
  // Filled when the queue starts the task while the chat still holds it. Empty at release means
  // the task has not started, so there is nothing to end yet.
  TaskQueue::Done done;
};

// The row owns its group through `group`, while the pictures inside are kept as handles that must
// be locked, or checked, before use because they can go with the group.
struct FriendRow::Parts {
  const ScreenContext* context = nullptr;
  FriendRowCallbacks callbacks;
  std::unique_ptr<engine::Scope> scope;  // transitions, timers, the picture and the replies of a live row
  std::shared_ptr<engine::Group> group;
  engine::Handle<engine::Group> tabParts;  // everything of the tab, above the chat
  engine::Handle<engine::Image> tab;
  engine::Handle<engine::Image> window;
  engine::Handle<engine::Image> chatBox;
  engine::Handle<engine::DisplayObject> avatar;
  engine::Handle<engine::Circle> badge;
  engine::Handle<engine::Text> badgeText;
  engine::Handle<engine::Image> menuButton;
  engine::Handle<engine::Image> menuBase;
  engine::Handle<engine::Button> unfriend;
  engine::Handle<engine::Button> block;
  std::unique_ptr<ChatHistory> history;
  std::unique_ptr<PrivateChat> chat;
  std::unique_ptr<PopUp> popUp;
  // Set from takeHold until releaseHold; a non-null value also stops a second task from being
  // queued for the same opening.
  std::shared_ptr<FriendRowHold> hold;
  // The unsent draft. collapse copies it out of the text field before the field is destroyed, and
  // windowOpened puts it into the next one.
  std::string previousMsg;
  Rect openWindow;  // the opened window's box in the row
  Size boxSize;
  float boxRestY = 0;
  float boxOpenY = 0;
  int unread = 0;
  // Changes at the start of a transition, not at its end, so it is already true while the window
  // is still growing and `chat` is still null.
  bool chatOpen = false;
  // Set by send and used up in windowClosed, where it makes the reorder name this friend. A close
  // from outside leaves it set, for a caller to read and clear through sentMsg() and
  // clearSentMsg().
  bool sentMsg = false;
  // Also set by send, but it decides the scroll after closing, so it is consumed separately from
  // sentMsg.
  bool sendMessageFlag = false;
  // False for kTapGuardMs after the window has finished opening or closing; taps in that time
  // neither open nor close this chat.
  bool canCall = true;
  bool menuOpen = false;
  bool removed = false;
  // Counts the openings and closings: the end of a transition that another one has overtaken does nothing.
  std::uint64_t motion = 0;
};

// Rows are created under a shared_ptr so that weak_from_this() can keep them alive during
// callbacks; on a row built any other way that lock would give null and protect nothing.
std::shared_ptr<FriendRow> FriendRow::make(const ScreenContext& context, FriendEntry entry,
                                           FriendRowCallbacks callbacks) {
  return std::make_shared<FriendRow>(context, std::move(entry), std::move(callbacks));
}

// Children are drawn in the order they are inserted: window, then chat box, then the tab's parts.
// That order lets the chat slide out from under the tab, so a new child has to be placed with it
// in mind.
FriendRow::FriendRow(const ScreenContext& context, FriendEntry entry, FriendRowCallbacks callbacks)
    : entry_(std::move(entry)), parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  p.context = &context;
  p.callbacks = std::move(callbacks);
  p.scope = context.engine.makeScope();
  p.history = std::make_unique<ChatHistory>(context.player, entry_.uid);
  p.group = std::make_shared<engine::Group>();
  engine::Group& group = *p.group;
  TextureManager& textures = context.textures;
  const auto inGame = textures.getTexture(Atlas::InGame);

  auto window = TextureManager::newFrameImage(*inGame, frames::kChatWindow.name);
  const Size windowSize = sizeOr(*window, kWindowFallback);
  const float windowX = kTabLeft + kWindowRightOfTab;
  // Worked with the fallback frame: the centre is x 30 + 340 = 370, so the box runs from x 20 to
  // 720 and from y 0 to 614. It is the final size, kept here because the picture itself starts
  // collapsed.
  p.openWindow = {windowX - windowSize.width / 2, 0, windowSize.width, windowSize.height - kWindowHeightLess};
  // Anchored at its top edge on the tab's centre line, so a change of height moves just the bottom
  // edge and the window unrolls downwards.
  window->setAnchor(0.5f, 0);
  window->setPosition(windowX, 0);
  window->setSize({windowSize.width, kCollapsedHeight});
  window->setVisible(false);
  p.window = group.insert(window);

  auto tabParts = group.add<engine::Group>();
  p.tabParts = tabParts;
  engine::Group& parts = *tabParts.get();
  auto tab = TextureManager::newFrameImage(*inGame, frames::kTab.name, parts);
  const Size tabSize = sizeOr(*tab.get(), kTabFallback);
  tab->setAnchor(0, 0.5f);
  tab->setPosition(kTabLeft, 0);
  // Listeners of the row's pictures hear nothing once the row is removed.
  const std::weak_ptr<void> alive = p.scope->token();
  tab->setTapListener([this, alive](const engine::TapEvent&) {
    if (alive.expired()) return false;
    tapTab();
    return true;
  });
  p.tab = tab;

  auto name =
      parts.add<engine::Text>(context.fonts(), entry_.username,
                              context.style(FontKey::Normal, kNameSize, kNameInk, engine::TextAlign::Left));
  name->setAnchor(0, 0.5f);
  name->setPosition(kTabLeft + kNameRightOfTab, -kNameAbove);
  name->shrinkToFit(kNameBox);

  // The chat box lies under the chat's views, below the tab.
  auto box = TextureManager::newFrameImage(*inGame, frames::kChatBox.name);
  p.boxSize = sizeOr(*box, kBoxFallback);
  p.boxOpenY = p.openWindow.height - kBoxAboveWindowBottom;
  box->setPosition(windowX - kBoxLeftOfWindow, p.boxRestY);
  box->setVisible(false);
  p.chatBox = box;
  group.insertAt(group.indexOf(window.get()) + 1, box);

  auto avatar = letterAvatar(textures, entry_.uid, entry_.username, context.game.random());
  avatar->setAnchor(0, 0.5f);
  avatar->setPosition(kAvatarLeft, -kAvatarAbove);
  p.avatar = parts.insert(std::static_pointer_cast<engine::DisplayObject>(avatar));
  // Has to follow the insertion of the letter avatar, since showPicture finds the picture to
  // replace through p.avatar.
  if (entry_.avatar == PlayerLookup::kPictureAvatar) showPicture();

  if (entry_.crowned()) {
    auto crown = TextureManager::newFrameImage(*inGame, frames::kCrown.name, parts);
    crown->setAnchor(0, 0.5f);
    crown->setScale(kCrownScale);
    crown->setPosition(kAvatarLeft - kCrownLeftOfAvatar, -kAvatarAbove - kCrownAboveAvatar);
  }

  // The circle is anchored at its left edge, x 61 - 20 = 41, so its middle is at 41 + 35 = 76; the
  // count is placed there by adding the radius.
  const Vec2 badgeAt{kAvatarLeft - kBadgeLeftOfAvatar, -kAvatarAbove - kBadgeAboveAvatar};
  auto badge = parts.add<engine::Circle>(kBadgeRadius, engine::ShapeStyle{kBadgeRed});
  badge->setAnchor(0, 0.5f);
  badge->setPosition(badgeAt.x, badgeAt.y);
  badge->setVisible(false);
  p.badge = badge;
  auto badgeText =
      parts.add<engine::Text>(context.fonts(), "0", context.style(FontKey::Bold, kBadgeTextSize, kWhite));
  badgeText->setPosition(badgeAt.x + kBadgeRadius, badgeAt.y);
  badgeText->setVisible(false);
  p.badgeText = badgeText;

  auto frame = TextureManager::newFrameImage(*inGame, frames::kFrame.name, parts);
  frame->setScale(kFrameScale);
  frame->setPosition(kAvatarLeft + kFrameRightOfAvatar, -kAvatarAbove);

  auto menu = TextureManager::newFrameImage(*inGame, frames::kMenuButton.name, parts);
  menu->setScale(kMenuScale);
  menu->setPosition(tabSize.width - kMenuLeftOfTabEnd, -kButtonsAbove);
  menu->setVisible(false);
  // The menu reacts when the touch begins, not on release, and the listener still reports the
  // touch as handled after the row is removed.
  menu->setTouchListener([this, alive](const engine::TouchEvent& event) {
    if (!alive.expired() && event.phase == engine::TouchEvent::Phase::Began) touchMenu();
    return true;
  });
  // Swallows the tap that follows the touch; passed on to the tab beneath, it would close the chat
  // as the menu opens.
  menu->setTapListener([](const engine::TapEvent&) { return true; });
  p.menuButton = menu;

  const float itemsX = menu->x() - kMenuItemsLeftOfButton;
  auto base = TextureManager::newFrameImage(*inGame, frames::kMenuBase.name, parts);
  base->setAnchor(0.5f, 0);
  // The base hangs by its top edge from the button's lower edge. height() is the unscaled height,
  // hence the factor kMenuScale before halving.
  base->setPosition(itemsX, menu->y() + menu->height() * kMenuScale / 2);
  base->setVisible(false);
  p.menuBase = base;
  const auto button = [&](FrameRef up, FrameRef down) {
    auto b = engine::Button::make(TextureManager::newFrameImage(*inGame, up.name),
                                  TextureManager::newFrameImage(*inGame, down.name));
    b->setVisible(false);
    return parts.insert(b);
  };
  auto unfriend = button(frames::kUnfriendUp, frames::kUnfriendDown);
  // Buttons are placed by their centres, so half a height is added to each gap: the first starts
  // 20 below the base's top, the second 20 below the first.
  unfriend->setPosition(itemsX, base->y() + kMenuItemGap + unfriend->height() / 2);
  // The guard ties the callback to the row's scope, which remove() resets, so the captured `this`
  // is not used after the row has gone.
  unfriend->setOnRelease(p.scope->guard([this] { tapUnfriend(); }));
  p.unfriend = unfriend;
  auto blockButton = button(frames::kBlockUp, frames::kBlockDown);
  blockButton->setPosition(itemsX,
                           unfriend->y() + unfriend->height() / 2 + kMenuItemGap + blockButton->height() / 2);
  blockButton->setOnRelease(p.scope->guard([this] { tapBlock(); }));
  p.block = blockButton;

  auto heart = engine::Button::make(TextureManager::newFrameImage(*inGame, frames::kHeartUp.name),
                                    TextureManager::newFrameImage(*inGame, frames::kHeartDown.name));
  heart->setScale(kHeartScale);
  // Puts the scaled button's left edge 100 short of the tab's width: with the 700 fallback that
  // edge is at x 600, and half the scaled width is added to get the centre.
  heart->setPosition(tabSize.width - kHeartLeftOfTabEnd + heart->width() * kHeartScale / 2, -kButtonsAbove);
  heart->setOnRelease(p.scope->guard([this] {
    const auto& heartCallback = parts_->callbacks.heart;
    if (heartCallback) {
      heartCallback(entry_.uid, engine::Handle<engine::Group>(parts_->group),
                    {kTabLeft + kHeartAnimationAt.x, kHeartAnimationAt.y});
    }
  }));
  // Touches near the heart button stop here, short of the tab.
  auto shield = parts.add<engine::RectShape>(Size{kShieldSide, kShieldSide}, engine::ShapeStyle{kWhite});
  shield->setAlpha(kShieldAlpha);
  shield->setPosition(heart->x() + kShieldRightOfHeart, heart->y());
  shield->setTouchListener([](const engine::TouchEvent&) { return true; });
  shield->setTapListener([](const engine::TapEvent&) { return true; });
  // Inserted after the shield, which overlaps it; in the other order the shield would take the
  // heart's own touches.
  parts.insert(heart);
}

FriendRow::~FriendRow() {
  remove();
}

engine::Handle<engine::Group> FriendRow::group() const {
  return engine::Handle<engine::Group>(parts_->group);
}

// Tries the picture file already on the device first, and asks the server for a link only when
// that swap fails. After the download the same swap runs again. The replies hold a reference to
// Parts, so they must stay bound to p.scope, which ends before Parts does.
void FriendRow::showPicture() {
  Parts& p = *parts_;
  const ScreenContext& context = *p.context;
  const std::string file = picture_cache::fileFor(entry_.uid, picture_cache::kFriendSuffix, false);
  const auto swap = [&p, file] {
    // The current avatar is looked up at the time of the swap, not when the download was asked
    // for, so a row whose pictures have gone in the meantime is left alone.
    auto old = p.avatar.lock();
    if (!old) return false;
    auto picture = swapToPictureFile(p.context->engine, *old, file, kPictureMaskScale);
    if (!picture) return false;
    p.avatar =
        engine::Handle<engine::DisplayObject>(std::static_pointer_cast<engine::DisplayObject>(picture));
    return true;
  };
  if (swap()) return;
  // The letter stays until the picture is here; no picture, or a failed download, leaves it.
  PlayerLookup(context.network)
      .pictures(*p.scope, {entry_.uid},
                [&p, file, swap](const std::vector<std::optional<std::string>>& links) {
                  for (const auto& link : links) {
                    if (link)
                      p.context->network.download(*p.scope, *link, file, [swap](std::size_t) { swap(); });
                  }
                });
}

// Can be called repeatedly: the flag is set before anything else, so a nested call or the later
// one from the destructor returns at once. The queue is released first, then the scope is reset so
// that no transition, timer or reply runs against the views dropped below. Because the destructor
// comes here too, these steps also apply to a row that is merely destroyed.
void FriendRow::remove() {
  Parts& p = *parts_;
  if (p.removed) return;
  p.removed = true;
  releaseHold();
  p.scope->reset();
  p.chat.reset();
  if (p.popUp) p.popUp->destroyPopUp();
  p.popUp.reset();
  p.chatOpen = false;
  p.menuOpen = false;
  p.unread = 0;
  p.sentMsg = false;
  p.sendMessageFlag = false;
  p.canCall = true;
  p.history->forget();
  if (p.group) {
    p.group->removeFromParent();
    p.group->clear();
  }
  p.group.reset();
}

void FriendRow::showInsideNotif() {
  Parts& p = *parts_;
  // Counted before the views are checked, so unreadCount() stays right even when there is no badge
  // to draw.
  ++p.unread;
  auto parts = p.tabParts.lock();
  auto badge = p.badge.lock();
  auto text = p.badgeText.lock();
  if (!parts || !badge || !text) return;
  text->setText(std::to_string(p.unread));
  badge->setVisible(true);
  text->setVisible(true);
  // The avatar's frame was added after the badge and could cover it, so the circle is raised first
  // and its number after it.
  parts->toFront(badge.get());
  parts->toFront(text.get());
}

void FriendRow::hideInsideNotif() {
  Parts& p = *parts_;
  p.unread = 0;
  engine::setShown(p.badge, false);
  engine::setShown(p.badgeText, false);
}

int FriendRow::unreadCount() const {
  return parts_->unread;
}
bool FriendRow::chatOpen() const {
  return parts_->chatOpen;
}
// Differs from chatOpen() while the window is still growing: the chat then counts as open, but its
// views do not exist until windowOpened.
bool FriendRow::chatViewsOpen() const {
  return parts_->chat != nullptr;
}
float FriendRow::openHeight() const {
  return parts_->openWindow.height;
}
bool FriendRow::sentMsg() const {
  return parts_->sentMsg;
}
void FriendRow::clearSentMsg() {
  parts_->sentMsg = false;
}
const PrivateChat* FriendRow::chat() const {
  return parts_->chat.get();
}
bool FriendRow::menuOpen() const {
  return parts_->menuOpen;
}

void FriendRow::tapTab() {
  Parts& p = *parts_;
  if (p.removed) return;
  // The callbacks may reach back into the list; the row stays alive until this tap is over.
  const auto keep = weak_from_this().lock();
  p.context->play(Sound::ChatOpen);
  // Other chats are closed just when this one is about to open. It happens before the canCall
  // test, so a tap during the guard time can still close the others without opening this row.
  if (!p.chatOpen && p.callbacks.closeAll) p.callbacks.closeAll(entry_.uid);
  if (!p.canCall || p.removed) return;
  if (p.chatOpen) {
    closeChat();
  } else {
    openChat();
  }
}

void FriendRow::openChat() {
  Parts& p = *parts_;
  const ScreenContext& context = *p.context;
  const std::string uid = entry_.uid;
  context.log(kOpenEvent);
  // Scrolling calls out to the list before any state changes, so a row removed by it can simply
  // stop here with nothing to undo.
  if (p.callbacks.scroll) p.callbacks.scroll(uid, false, false);
  if (p.removed) return;
  context.player.clearUnread(uid);
  p.chatOpen = true;
  hideInsideNotif();
  // Each opening or closing remembers its own number. If opening number 1 is overtaken by closing
  // number 2, the end of the first finds 1 against 2 and builds no chat in a closed window.
  const auto motion = ++p.motion;
  auto& transitions = context.engine.transitions();
  if (auto box = p.chatBox.lock()) {
    // A move still under way from the previous opening or closing is stopped, or two transitions
    // would pull the same property towards different ends.
    transitions.cancelAll(box.get());
    box->setVisible(true);
    p.scope->transition(box, {.y = p.boxOpenY, .timeMs = kMoveMs});
  }
  if (auto window = p.window.lock()) {
    transitions.cancelAll(window.get());
    window->setVisible(true);
    p.scope->transition(window,
                        {.height = p.openWindow.height, .timeMs = kMoveMs, .onComplete = [this, motion] {
                           if (parts_->motion == motion) windowOpened();
                         }});
  }
  if (p.callbacks.pushDown) p.callbacks.pushDown(uid);
}

void FriendRow::windowOpened() {
  Parts& p = *parts_;
  const ScreenContext& context = *p.context;
  auto group = p.group;
  auto box = p.chatBox.lock();
  if (!group || !box) return;
  // Turns the box's centre into its top-left corner. With the fallbacks the centre is (320, 524)
  // and the size 560 by 90, giving (40, 479). The open position is used, not the picture's current
  // y.
  const Rect chatBox{box->x() - p.boxSize.width / 2, p.boxOpenY - p.boxSize.height / 2, p.boxSize.width,
                     p.boxSize.height};
  PrivateChat::Hooks hooks;
  hooks.onFieldTouched = [this] { keyboard(ChatKeyboardAction::Open); };
  hooks.onSend = [this](const std::string& text) { send(text); };
  p.chat = std::make_unique<PrivateChat>(context, *group, *box, PrivateChat::Place{p.openWindow, chatBox},
                                         std::move(hooks));
  // The chat builds its views in this same group, so the tab's parts are raised again to stay
  // above whatever it added.
  if (auto parts = p.tabParts.lock()) group->toFront(parts.get());
  engine::setShown(p.menuButton, true);
  // Messages may have been stored since the last opening, so the history is reloaded before its
  // messages are displayed.
  p.history->reload();
  p.chat->displayPreviousChat(p.history->messages());
  doneStep(false);
  if (auto field = p.chat->textField().lock(); field && !p.previousMsg.empty()) field->setText(p.previousMsg);
  // The keyboard takes its starting text from the field, so the unsent text is back before this.
  keyboard(ChatKeyboardAction::Open);
}

// The close that a tap asks for. Unlike closeFromOutside it goes on to windowClosed, so the list
// is reordered and the queue stays held until the guard time after that is over.
void FriendRow::closeChat() {
  Parts& p = *parts_;
  const ScreenContext& context = *p.context;
  context.log(kCloseEvent);
  keyboard(ChatKeyboardAction::Close);
  if (p.removed) return;
  collapse([this] { windowClosed(); });
}

void FriendRow::windowClosed() {
  Parts& p = *parts_;
  const auto keep = weak_from_this().lock();
  const std::string uid = entry_.uid;
  // The callbacks and the uid are copied and the row is kept alive, as reordering or scrolling can
  // take it out of the list halfway through.
  const auto reorder = p.callbacks.reorder;
  const auto scroll = p.callbacks.scroll;
  if (reorder) {
    if (p.sentMsg) {
      p.sentMsg = false;
      reorder(uid);
    } else {
      reorder(std::nullopt);
    }
  }
  if (p.removed) return;
  const bool toTop = std::exchange(p.sendMessageFlag, false);
  // After a message was sent this is scroll(uid, true, false), to the top; otherwise scroll(uid,
  // false, true), which asks for no scrolling.
  if (scroll) scroll(uid, toTop, !toTop);
  if (p.removed) return;
  doneStep(true);
}

// Shared by both ways of closing. `collapsed` runs when the window's transition ends, unless a
// newer opening or closing has overtaken it; an empty function means nothing follows.
void FriendRow::collapse(const std::function<void()>& collapsed) {
  Parts& p = *parts_;
  // Must come before p.chat.reset(), which takes the text field and the draft in it away.
  if (auto field = chatTextBox().lock()) p.previousMsg = field->text();
  p.chatOpen = false;
  const auto motion = ++p.motion;
  showMenu(false);
  engine::setShown(p.menuButton, false);
  p.chat.reset();
  auto& transitions = p.context->engine.transitions();
  if (auto box = p.chatBox.lock()) {
    transitions.cancelAll(box.get());
    box->setVisible(false);
    p.scope->transition(box, {.y = p.boxRestY, .timeMs = kMoveMs});
  }
  if (auto window = p.window.lock()) {
    transitions.cancelAll(window.get());
    // The window disappears at once; its height still runs back to the collapsed size so that the
    // next opening starts from there, and the end of that run is what calls `collapsed`.
    window->setVisible(false);
    p.scope->transition(
        window, {.height = kCollapsedHeight, .timeMs = kMoveMs, .onComplete = [this, motion, collapsed] {
                   if (parts_->motion == motion && collapsed) collapsed();
                 }});
  }
}

// For a chat closed because something else needs it shut: no log entry, reorder, scroll or guard
// time, and the queue is released immediately because windowClosed will not run.
void FriendRow::closeFromOutside() {
  Parts& p = *parts_;
  if (!p.chatOpen) return;
  collapse({});
  releaseHold();
}

void FriendRow::removeDynamicAssets() {
  Parts& p = *parts_;
  // An open chat that loses its views is closed, so it never stays open without them.
  if (p.chatOpen && p.chat) {
    closeFromOutside();
    return;
  }
  // A chat that is still opening also comes here. It has no views to lose, so its transition
  // carries on and windowOpened builds them later.
  p.chat.reset();
}

// Ends an opening or closing with a pause in which taps are refused, and moves the queue's hold
// once the pause is over. chatOpen is read again then, because the chat can be closed from outside
// during the pause; in that case no hold is taken.
void FriendRow::doneStep(bool closed) {
  Parts& p = *parts_;
  p.canCall = false;
  p.scope->after(kTapGuardMs, [this, closed] {
    Parts& q = *parts_;
    q.canCall = true;
    if (closed) {
      if (!q.chatOpen) releaseHold();
    } else if (q.chatOpen) {
      takeHold();
    }
  });
}

void FriendRow::takeHold() {
  Parts& p = *parts_;
  TaskQueue* queue = p.context->game.tasks();
  if (p.hold || queue == nullptr) return;
  auto hold = std::make_shared<FriendRowHold>();
  p.hold = hold;
  // The task holds the hold weakly and does not refer to the row, so it may start after the row
  // has gone. A hold already released makes it finish at once; otherwise it keeps `done`, and the
  // queue waits until releaseHold calls it.
  queue->execute([weak = std::weak_ptr<FriendRowHold>(hold)](TaskQueue::Done done) {
    const auto h = weak.lock();
    if (!h || !h->held) {
      done();
      return;
    }
    h->done = std::move(done);
  });
}

// The hold is taken out of Parts first, so calling this twice ends the task once. Without a hold
// it does nothing, which lets remove() and closeFromOutside() call it whatever state the chat is
// in.
void FriendRow::releaseHold() {
  Parts& p = *parts_;
  const auto hold = std::exchange(p.hold, nullptr);
  if (!hold) return;
  hold->held = false;
  if (hold->done) endOnNextTurn(p.context->engine, std::exchange(hold->done, {}));
}

void FriendRow::keyboard(ChatKeyboardAction action) {
  const auto callback = parts_->callbacks.keyboard;
  if (callback) callback(entry_.uid, action);
}

// Empty text just clears the draft and the keyboard. Without a connection nothing changes.
// Otherwise the message is requested, stored and displayed straight away, without waiting for a
// reply.
void FriendRow::send(const std::string& text) {
  Parts& p = *parts_;
  const ScreenContext& context = *p.context;
  context.play(Sound::ChatSend);
  const auto clearDraft = [this] {
    if (auto field = chatTextBox().lock()) field->setText({});
    parts_->previousMsg.clear();
    keyboard(ChatKeyboardAction::Clear);
  };
  if (text.empty()) {
    clearDraft();
    return;
  }
  // A message the server cannot take is neither shown nor stored: the draft stays for a later try.
  if (!context.network.isConnected()) return;
  // Placed after the connection test on purpose: any earlier and the draft would be lost along
  // with the message that could not be sent.
  clearDraft();
  context.log(kSendEvent);
  p.sendMessageFlag = true;
  context.network.request(routes::kSendMessage, json{{"msg", text}, {"uid", entry_.uid}});
  p.history->append(ChatMessage::sent(entry_.uid, text));
  if (p.chat) p.chat->sendMessage(text);
  p.sentMsg = true;
}

// Draws into chat views that already exist and does no more. Storing the message and raising the
// unread count are separate calls, appendToHistory and showInsideNotif.
void FriendRow::receiveMessage(const std::string& text) {
  if (parts_->chat) parts_->chat->receiveMessage(text);
}

void FriendRow::appendToHistory(const ChatMessage& message) {
  parts_->history->append(message);
}

const ChatHistory& FriendRow::history() const {
  return *parts_->history;
}

// Gives an empty handle whenever there are no chat views, so callers have to lock and test it.
engine::Handle<engine::TextField> FriendRow::chatTextBox() const {
  return parts_->chat ? parts_->chat->textField() : engine::Handle<engine::TextField>();
}

const std::string& FriendRow::previousMsg() const {
  return parts_->previousMsg;
}

// Takes effect at the next opening. If a text field exists now, closing the chat overwrites this
// value with the field's text.
void FriendRow::setPreviousMsg(std::string text) {
  parts_->previousMsg = std::move(text);
}

void FriendRow::setChatFieldVisible(bool visible) {
  engine::setShown(chatTextBox(), visible);
}

void FriendRow::showMenu(bool shown) {
  Parts& p = *parts_;
  p.menuOpen = shown;
  engine::setShown(p.menuBase, shown);
  engine::setShown(p.unfriend, shown);
  engine::setShown(p.block, shown);
  if (!shown) return;
  auto parts = p.tabParts.lock();
  if (!parts || !p.group) return;
  // Raised from back to front: the base first, then the two buttons, so that they end up on top of
  // it.
  for (const auto* item : {static_cast<const engine::DisplayObject*>(p.menuBase.get()),
                           static_cast<const engine::DisplayObject*>(p.unfriend.get()),
                           static_cast<const engine::DisplayObject*>(p.block.get())}) {
    if (item != nullptr) parts->toFront(item);
  }
  p.group->toFront(parts.get());
  // The menu hangs over the rows below, so this row goes above them.
  if (auto* list = p.group->parent()) list->toFront(p.group.get());
}

void FriendRow::touchMenu() {
  Parts& p = *parts_;
  // chatOpen is tested as well because the menu belongs to an open chat; collapse hides both the
  // menu and its button.
  if (p.removed || !p.chatOpen) return;
  showMenu(!p.menuOpen);
}

void FriendRow::tapUnfriend() {
  confirmRemoval(false);
}

void FriendRow::tapBlock() {
  confirmRemoval(true);
}

// The log entry records the tap, not the decision. The server is asked when the pop-up is
// confirmed, and the guard drops a confirmation that arrives after the row was removed.
void FriendRow::confirmRemoval(bool block) {
  Parts& p = *parts_;
  if (p.removed) return;
  const ScreenContext& context = *p.context;
  context.log(block ? kBlockEvent : kUnfriendEvent);
  p.popUp = std::make_unique<PopUp>(context);
  p.popUp->openUnfriend(entry_.username, p.scope->guard([this, block] { requestRemoval(block); }), block);
}

// The row stays in place until the server has answered. The two routes name their fields
// differently: blocking sends `uid` and `blockUID`, unfriending sends `from` and `user`, in both
// cases the player first and the friend second.
void FriendRow::requestRemoval(bool block) {
  Parts& p = *parts_;
  const ScreenContext& context = *p.context;
  const std::string own = context.player.localId().value_or(std::string());
  json body =
      block ? json{{"uid", own}, {"blockUID", entry_.uid}} : json{{"from", own}, {"user", entry_.uid}};
  context.network.request(block ? routes::kBlock : routes::kUnFriend, std::move(body),
                          p.scope->guard([this, block](const json& reply) {
                            // A refusal carries no list: the row and the stored lists stay as they are.
                            if (json_fields::member(reply, "code") != nullptr) return;
                            // The new friend list sits under `friends` in a block reply, while an
                            // unfriend reply is itself the list.
                            const json* list = block ? json_fields::member(reply, "friends") : &reply;
                            const auto friends = list != nullptr ? readIdList(*list) : std::nullopt;
                            parts_->context->player.setFriends(friends.value_or(std::vector<std::string>{}));
                            // The removal can drop the list's own pointer to this row, so the row
                            // is held until the reply is dealt with. The stored friends are
                            // replaced before this, so the callback already works from the new
                            // list.
                            const auto keep = weak_from_this().lock();
                            const auto removal = parts_->callbacks.remove;
                            const std::string uid = entry_.uid;
                            if (removal) removal(uid);
                          }));
}

}  // namespace varnolo::game
