/*
 * Builds the friends panel in the round and moves it between its closed place and its open one,
 * shrinking the drawing and heart bar and handing over the keyboard as it goes. createUI has to
 * run first, since the chat and search part measures itself by the tab made there. Button taps go
 * through the open and close listeners to chatTransition, which starts the slides and flips the
 * two slide flags in the shared round state. Friend rows, search, keyboard and notices live in
 * helper objects, joined by callbacks that capture this panel. clearForScene undoes all of it in a
 * fixed order.
 */
#include "game/friends/friends_panel.hpp"

#include <cstdint>
#include <utility>

#include "engine/engine.hpp"
#include "engine/time/transitions.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "engine/widgets/text_field.hpp"
#include "game/account/player_state.hpp"
#include "game/friends/friend_roster.hpp"
#include "game/friends/friend_row_list.hpp"
#include "game/friends/friend_search.hpp"
#include "game/friends/guest_card.hpp"
#include "game/friends/panel_frames.hpp"
#include "game/friends/panel_keyboard.hpp"
#include "game/friends/panel_layout.hpp"
#include "game/friends/panel_notices.hpp"
#include "game/friends/search_bar.hpp"
#include "game/game.hpp"
#include "game/hearts/heart_gifting.hpp"
#include "game/round/drawing_replayer.hpp"
#include "game/round/in_game_screen.hpp"
#include "game/round/keyboard.hpp"
#include "game/round/round_effects.hpp"
#include "game/scene_names.hpp"

namespace varnolo::game {

namespace {

namespace frames = panel_frames;

// The tab: this much of it shows at the right edge while the panel is closed.
constexpr float kTabStrip = 50;
constexpr float kButtonsLeftOfTab = 65;
constexpr float kButtonsAboveCentre = 30;
constexpr float kChatLabelInset = 20;
constexpr Vec2 kBubbleAnchorFromTab{10, 100};

// The friends' spinner, in the panel group: inside the open panel.
constexpr float kSpinnerXShare = 1.15f;

// The keyboard beside the open panel on a wide iPhone, and its place with the panel closed.
constexpr float kWideIosKeyboardX = 110;
// Subtracted from the middle of the view to get the keyboard's x once the panel has closed: a view
// 1024 wide gives 512 - 600 = -88.
constexpr float kKeyboardHalfWidth = 600;

constexpr double kScrollToRequestsMs = 50;

constexpr std::string_view kOpenEvent = "button_openSlide";
constexpr std::string_view kCloseEvent = "button_closeSlide";
constexpr std::string_view kHeartEvent = "button_chatSendHeart";

using panel_layout::frameButton;
using panel_layout::placeButtonLeft;
using panel_layout::placeLeft;

}  // namespace

// The lookup given to the keyboard helper reads roster_ at the time of the call, not now. The
// roster is made later, in createChatAndSearchFrndUI, and until then each lookup gives nullptr.
FriendsPanel::FriendsPanel(const ScreenContext& context, RoundUiState& state, InGameScreen& screen)
    : context_(&context),
      state_(&state),
      screen_(&screen),
      scope_(context.engine.makeScope()),
      slides_(context, state, screen),
      invite_(context),
      noFriendText_(context),
      keyboard_(std::make_unique<PanelKeyboard>(
          state, screen,
          [this](const std::string& uid) { return roster_ ? roster_->friendRow(uid) : nullptr; })),
      guestCard_(std::make_unique<GuestCard>(context)),
      searchBar_(std::make_unique<SearchBar>(context)),
      badge_(std::make_unique<UnreadBadge>(context, state)) {}

// The scene may have cleared the panel already, so clearForScene has to bear a second run. The
// body runs before the members are destroyed, so the helpers it calls still exist.
FriendsPanel::~FriendsPanel() {
  clearForScene();
}

const FriendsPanel::Pieces& FriendsPanel::pieces() const {
  return pieces_;
}

ShineButton* FriendsPanel::guestLoginButton() const {
  return guestCard_->loginButton();
}

void FriendsPanel::setResumeFunction(std::function<void()> installHooks) {
  invite_.setResumeFunction(std::move(installHooks));
}

void FriendsPanel::createUI(engine::Group& view, engine::Handle<engine::Group> panelGroup) {
  (void)view;
  panelGroup_ = std::move(panelGroup);
  const auto panel = panelGroup_.lock();
  if (!panel) return;
  const Size v = context_->view();
  auto& textures = context_->textures;
  Pieces& p = pieces_;

  auto closeButton = frameButton(textures, frames::kCloseUp, frames::kCloseDown);
  auto openButton = frameButton(textures, frames::kOpenUp, frames::kOpenDown);
  auto tab = textures.frameImage(frames::kTab);
  // Stretched to the full view height while the width stays that of the frame. The rows and the
  // search take their size from this box later.
  tab->setSize({tab->width(), v.height});
  placeLeft(*tab, v.width - kTabStrip, v.height / 2);
  // A touch on the panel never reaches the round's background.
  tab->setTouchListener([](const engine::TouchEvent&) { return true; });
  tab->setTapListener([](const engine::TapEvent&) { return true; });
  // The x values build on each other. With a view 1000 wide the tab's left edge is at 950 and the
  // buttons start at 885; open, with the group at -665, the tab's edge shows at 285.
  const float buttonsLeft = tab->x() - kButtonsLeftOfTab;
  const float buttonsY = v.height / 2 - kButtonsAboveCentre;
  placeButtonLeft(*openButton, buttonsLeft, buttonsY);
  placeButtonLeft(*closeButton, buttonsLeft, buttonsY);
  // Both buttons share one place, so just one may show at a time. The panel starts closed, with
  // the open button in view.
  closeButton->setVisible(false);
  p.closeButton = panel->insert(closeButton);
  p.openButton = panel->insert(openButton);
  p.tab = panel->insert(tab);

  // A refused tap leaves the badge alone here: the flag is tested before anything changes.
  openButton->setOnRelease(scope_->guard([this] {
    if (state_->disableFlag) return;
    badge_->hideMainNotification();
    openSlideBtnListener();
  }));
  closeButton->setOnRelease(scope_->guard([this] {
    // The badge goes even while input is refused.
    badge_->hideShowingZero();
    if (state_->disableFlag) return;
    context_->log(kCloseEvent);
    closeSlideBtnListener();
  }));

  // The label lies beside the panel and does not slide with it.
  auto label = textures.frameImage(frames::kChatLabel);
  placeLeft(*label, tab->x() + kChatLabelInset, v.height / 2);
  // Placed in the panel's parent, right after the panel, which keeps it out of the slide. Without
  // a parent it falls back to the panel group. As it can lie outside the panel, clearForScene
  // removes it on its own.
  if (auto* parent = panel->parent()) {
    parent->insertAt(parent->indexOf(panel.get()) + 1, label);
  } else {
    panel->insert(label);
  }
  p.chatLabel = label;

  // The anchor is measured from the tab's closed place: a tab at x 950 gives the point (960, 100).
  bubbles_ = std::make_unique<OutsideBubbles>(
      *context_, panelGroup_, Vec2{tab->x() + kBubbleAnchorFromTab.x, kBubbleAnchorFromTab.y});
}

// Does nothing unless createUI has already put the tab into a live panel group. The order inside
// matters too: row list, then roster, then search bar, then search, because each later one is
// handed references or handles to what came before, and createFriendsUI needs them in place.
void FriendsPanel::createChatAndSearchFrndUI(engine::Handle<engine::Group> panelGroup) {
  panelGroup_ = std::move(panelGroup);
  const auto panel = panelGroup_.lock();
  const auto tab = pieces_.tab.lock();
  if (!panel || !tab) return;

  auto searchGroup = std::make_shared<engine::Group>();
  pieces_.searchGroup = searchGroup;

  rowList_ = std::make_unique<FriendRowList>(context_->engine, context_->game.preferences());
  // The tab's x is its left edge but its y is its middle, so only x is shifted by half a size to
  // get the centre.
  rowList_->createScrollview({tab->x() + tab->width() / 2, tab->y()}, {tab->width(), tab->height()}, *panel);
  // The hooks read the panel's members when they are called. That is why the heart hook can name
  // gifting_ and heartBar_ before they are set: it does nothing while either is absent.
  roster_ = std::make_unique<FriendRoster>(
      *context_, *state_, *rowList_,
      RosterHooks{
          .panelAlive =
              [this] {
                return context_->engine.scenes().currentName() == scene_names::kRound && panelGroup_.alive();
              },
          .showNoFriendText = [this] { showNoFriendText(); },
          .hideNoFriendText = [this] { hideNoFriendText(); },
          .noFriendTextMade = [this] { return noFriendText_.tried(); },
          .addToBadge = [this] { badge_->add(); },
          .outsideBubble =
              [this](const std::string& text, const std::string& name, const std::string& senderId,
                     std::int64_t avatar) {
                if (bubbles_) bubbles_->show(text, name, senderId, avatar);
              },
          .removeSpinner = [this] { screen_->effects().removeSpinnerAnimationFriends(); },
          .keyboard = [this](const std::string& uid,
                             ChatKeyboardAction action) { typeMessageFun(uid, action); },
          .heart =
              [this](const std::string& uid, engine::Handle<engine::Group> group, Vec2 at) {
                if (!gifting_ || heartBar_ == nullptr) return;
                gifting_->sendLoveBtn({uid, std::move(group), at, kHeartEvent}, *heartBar_);
              },
      });
  gifting_ = std::make_unique<HeartGifting>(*context_);

  // The search's pieces, made before the list so that the no-friend text has its group.
  searchBar_->build(*searchGroup, *tab, *scope_,
                    SearchBarActions{.tabTouched = [this] { onSearchTabTouched(); },
                                     .fieldTouched = [this] { onSearchFieldTouched(); },
                                     .closed = [this] { onCloseSearch(); },
                                     .invite = [this] { invite_.invite(pieces_.inviteButton); }},
                    pieces_);

  // The search wants the tab's top left corner, so half the height comes off y: a tab 768 high
  // centred at 384 starts at 0. Its show hook calls noFriendText_ directly and never creates the
  // text, unlike the roster's hook, which goes through showNoFriendText.
  search_ = std::make_unique<FriendSearch>(
      *context_, *state_, *rowList_,
      SearchPieces{.panelGroup = panelGroup_,
                   .tab = Rect{tab->x(), tab->y() - tab->height() / 2, tab->width(), tab->height()},
                   .field = pieces_.searchField,
                   .placeholder = pieces_.placeholder},
      SearchHooks{.keyboard = [this]() -> GameKeyboard* { return &screen_->keyboard(); },
                  .guessBox = [this]() -> GuessBox* { return &screen_->guessBox(); },
                  .showNoFriendTextIfMade = [this] { noFriendText_.show(); },
                  .hideNoFriendText = [this] { hideNoFriendText(); }});

  createFriendsUI();
  panel->insert(searchGroup);
}

// Request rows are asked for before friend rows. The spinner starts only when there are friends to
// load, and the roster's removeSpinner hook ends it. A player with requests but no friends still
// gets the no-friend text, provided the scroll view exists and the text has not been tried before.
void FriendsPanel::createFriendsUI() {
  badge_->createMainNotification();
  const auto& player = context_->player;
  const std::vector<std::string> requests = player.pendingFriends();
  const std::vector<std::string> friends = player.friends();
  if (!requests.empty()) createFriendsUINew(requests, false, true);
  if (!friends.empty()) {
    const Size v = context_->view();
    screen_->effects().createSpinnerAnimationFriends(panelGroup_.get(), kSpinnerXShare * v.width,
                                                     v.height / 2);
    createFriendsUINew(friends, true, false);
  } else if (rowList_ && rowList_->hasScrollView() && !noFriendText_.tried()) {
    createNoFriendText();
  }
}

// The group's handle is kept in the pieces so that chatTransition can show the card on opening and
// hide it on closing.
engine::Handle<engine::Group> FriendsPanel::createGuessChat(std::function<void()> onSignIn) {
  auto group = guestCard_->build(panelGroup_, std::move(onSignIn));
  pieces_.guestGroup = group;
  return group;
}

// Stores a plain pointer without taking ownership, so the bar must outlive every heart sent from a
// row. Until this is called, the rows' heart hook does nothing.
void FriendsPanel::getHeartBarTable(HeartBar& bar) {
  heartBar_ = &bar;
}

// The roster exists only after createChatAndSearchFrndUI and until clearForScene. Outside that
// time this call and the others that forward to the roster are dropped silently.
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

// openSlideFlag means that an opening may start; chatTransition clears it as the slide begins. A
// call that finds it cleared, during the slide or with the panel open, therefore moves nothing and
// only marks the panel as closable.
void FriendsPanel::openSlideBtnListener() {
  RoundUiState& s = *state_;
  if (!s.openSlideFlag) {
    s.closeSlideFlag = true;
    return;
  }
  context_->log(kOpenEvent);
  engine::setShown(pieces_.chatLabel, false);
  chatTransition(true, false);
  // Only the group now in use makes room: the leaderboard's when that is showing, otherwise the
  // drawing's, and with it the public chat.
  if (s.isLeaderBoard) {
    if (auto* group = s.leaderBoardGroup.get()) drawingTransition(*group, true);
  } else {
    if (auto* group = screen_->drawingGrp().get()) drawingTransition(*group, true);
    screen_->publicChatTransNPosition(false, true);
  }
  // The shrunk test keeps the bar from being shrunk again when it has already made room; closing
  // makes the opposite test before it restores the bar.
  if (auto* bar = screen_->heartBarGroup().get(); bar != nullptr && !slides_.heartBarShrunk()) {
    if (s.isLeaderBoardHeartFlag) {
      heartBarTransition1(*bar, true);
    } else {
      heartBarTransition(*bar, true);
    }
  }
  // keyBoardTransFlag is true while the keyboard is in its closed-panel state. Each direction
  // tests and flips it, so the keyboard's transition runs once per change.
  if (s.keyBoardTransFlag) {
    screen_->keyboard().keyBoardTransition(true);
    s.keyBoardTransFlag = false;
  }
}

// Mirror of the opening. closeSlideFlag turns true when the opening slide arrives, so a close
// during that slide moves nothing and only allows an opening again.
void FriendsPanel::closeSlideBtnListener() {
  RoundUiState& s = *state_;
  if (!s.closeSlideFlag) {
    s.openSlideFlag = true;
    return;
  }
  auto* group = s.isLeaderBoard ? s.leaderBoardGroup.get() : screen_->drawingGrp().get();
  if (group != nullptr) drawingTransition(*group, false);
  if (auto* bar = screen_->heartBarGroup().get(); bar != nullptr && slides_.heartBarShrunk()) {
    if (s.isLeaderBoardHeartFlag) {
      heartBarTransition1(*bar, false);
    } else {
      heartBarTransition(*bar, false);
    }
  }
  if (!s.keyBoardTransFlag) {
    screen_->keyboard().keyBoardTransition(false);
    s.keyBoardTransFlag = true;
  }
  chatTransition(false, false);
  badge_->toFront();
}

void FriendsPanel::frndListFunction() {
  if (!state_->closeSlideFlag) openSlideBtnListener();
}

// Unlike frndListFunction this calls the opening in every case. If the panel is already open that
// call moves nothing, and the scroll to the requests still happens.
void FriendsPanel::frndRequestFunction() {
  openSlideBtnListener();
  if (!rowList_) return;
  scope_->after(kScrollToRequestsMs, [this] {
    // Tested again because the rows may have been cleared during the delay.
    if (!rowList_) return;
    engine::ScrollView* view = rowList_->scrollView();
    if (view == nullptr) return;
    for (const auto& slot : rowList_->rows()) {
      if (!slot.request) continue;
      // Scrolls by the row's distance from the first row, as a negative offset: a request 260
      // below the first row gives y -260, and one in first place gives 0. Only the first request
      // counts; with none, the list stays where it is.
      view->scrollTo({0, -(slot.y - FriendRowList::kFirstRowY)});
      return;
    }
  });
}

void FriendsPanel::closePanel() {
  RoundUiState& s = *state_;
  // The closeSlideFlag test lets a background touch through only once the panel counts as open. As
  // the leaderboard case leaves here, the drawing group is the right one to restore below.
  if (s.disableFlag || s.isLeaderBoard || !s.closeSlideFlag) return;
  if (auto* group = screen_->drawingGrp().get()) drawingTransition(*group, false);
  chatTransition(false, false);
  if (auto* bar = screen_->heartBarGroup().get()) heartBarTransition(*bar, false);
}

void FriendsPanel::drawingTransition(engine::Group& group, bool open, bool instant) {
  slides_.drawingTransition(group, open, instant);
}

void FriendsPanel::heartBarTransition(engine::Group& group, bool open) {
  slides_.heartBarTransition(group, open);
}

void FriendsPanel::heartBarTransition1(engine::Group& group, bool open) {
  slides_.heartBarTransition1(group, open);
}

// The two flags change at different moments. Opening clears openSlideFlag at once and sets
// closeSlideFlag on arrival; closing sets openSlideFlag at once and clears closeSlideFlag on
// arrival. During a closing slide both are true, so a new opening can cut it short.
void FriendsPanel::chatTransition(bool open, bool keepKeyboard) {
  RoundUiState& s = *state_;
  const auto panel = panelGroup_.lock();
  Pieces& p = pieces_;
  auto& transitions = context_->engine.transitions();
  const auto keyboardGroup = screen_->keyBoardGroup().lock();
  if (open) {
    if (!s.openSlideFlag) return;
    if (rowList_) rowList_->visibleAllGroups();
    engine::setShown(p.guestGroup, true);
    s.openSlideFlag = false;
    if (panel) {
      // The running slide is cancelled before its replacement starts, so its completion cannot set
      // flags and buttons for the wrong direction.
      transitions.cancel(panelMove_);
      engine::TransitionSpec spec;
      spec.x = kSlideX;
      spec.timeMs = kSlideMs;
      spec.onComplete = [this] {
        panelMove_ = {};
        state_->closeSlideFlag = true;
        showPanelCloseButton();
      };
      panelMove_ = scope_->transition(panel, std::move(spec));
    }
    if (!keepKeyboard && keyboardGroup) {
      transitions.cancel(keyboardMove_);
      engine::TransitionSpec spec;
      spec.x = context_->wideIos() ? kWideIosKeyboardX : 0;
      spec.timeMs = kSlideMs;
      // The panel's slide and the keyboard's both end by showing the close button. The call only
      // sets visibility and depth, so running it twice does no harm.
      spec.onComplete = [this] {
        keyboardMove_ = {};
        showPanelCloseButton();
      };
      keyboardMove_ = scope_->transition(keyboardGroup, std::move(spec));
      engine::setShown(screen_->keyboard().baseImage(), true);
    }
    // A guest's panel has no search group, and then there is nothing here to show.
    if (p.searchGroup) {
      engine::setShown(p.searchTab, true);
      engine::setShown(p.closeSearchButton, true);
    }
    return;
  }
  context_->replayer.expand();
  if (rowList_) rowList_->inVisibleAllGroups();
  engine::setShown(p.guestGroup, false);
  // Set before the panel test, so that an opening is allowed again even when there is no panel
  // left to slide.
  s.openSlideFlag = true;
  if (!panel) return;
  transitions.cancel(panelMove_);
  // The keyboard stays until the panel is back: a keyboard move of an opening that this closing cut short
  // ends here too.
  if (!keepKeyboard) transitions.cancel(keyboardMove_);
  engine::TransitionSpec spec;
  spec.x = 0;
  spec.timeMs = kSlideMs;
  // The buttons, label and search pieces change back only on arrival. The keyboard starts its own
  // move from here, so a full closing lasts two slide times, one after the other.
  spec.onComplete = [this, keepKeyboard] {
    panelMove_ = {};
    state_->closeSlideFlag = false;
    resetPanelButtons();
    Pieces& pieces = pieces_;
    engine::setShown(pieces.chatLabel, true);
    if (pieces.searchGroup) {
      engine::setShown(pieces.searchTab, false);
      engine::setShown(pieces.closeSearchButton, false);
    }
    if (keepKeyboard) return;
    const auto keys = screen_->keyBoardGroup().lock();
    if (!keys) return;
    engine::TransitionSpec back;
    back.x = context_->view().width / 2 - kKeyboardHalfWidth;
    back.timeMs = kSlideMs;
    back.onComplete = [this] { keyboardMove_ = {}; };
    keyboardMove_ = scope_->transition(keys, std::move(back));
  };
  panelMove_ = scope_->transition(panel, std::move(spec));
}

void FriendsPanel::showPanelCloseButton() {
  const auto panel = panelGroup_.lock();
  engine::setShown(pieces_.openButton, false);
  engine::setShown(pieces_.closeButton, true);
  // Sent to the back of the group, so that the tab covers the button wherever the two overlap.
  if (auto* close = pieces_.closeButton.get(); close != nullptr && panel) panel->toBack(close);
}

void FriendsPanel::resetPanelButtons() {
  const auto panel = panelGroup_.lock();
  engine::setShown(pieces_.openButton, true);
  if (auto* open = pieces_.openButton.get(); open != nullptr && panel) panel->toBack(open);
  engine::setShown(pieces_.closeButton, false);
}

// The search is opened only if it was closed, but the typed chat text is cleared at every touch.
void FriendsPanel::onSearchTabTouched() {
  if (state_->searchClosedFlag) {
    if (search_) search_->openFriendSearch();
    engine::setShown(pieces_.searchField, true);
    state_->searchClosedFlag = false;
  }
  state_->typedChatMsg.clear();
}

void FriendsPanel::onSearchFieldTouched() {
  engine::setShown(pieces_.placeholder, false);
  // The word is typed on the game keyboard: the system keyboard goes at once.
  if (auto* field = pieces_.searchField.get()) field->setFocus(false);
  keyboard_->lendToSearch();
}

void FriendsPanel::onCloseSearch() {
  // The keyboard is taken back first, while the search still stands; then the results go, and the
  // box is reset last.
  keyboard_->takeBackFromSearch();
  if (search_) {
    search_->removeSearchScrollView();
    search_->closeFriendSearch();
  }
  // Asks the player's own list rather than the rows, and shows the text only if that list is
  // empty.
  if (context_->player.friends().empty()) noFriendText_.show();
}

void FriendsPanel::typeMessageFun(const std::string& uid, ChatKeyboardAction action) {
  keyboard_->typeMessageFun(uid, action);
}

void FriendsPanel::chatKey(const KeyRecord& key) {
  keyboard_->chatKey(key);
}

// Search keys go straight to the search, while chat keys pass through the keyboard helper. Without
// a search they are dropped.
void FriendsPanel::searchKey(const KeyRecord& key) {
  if (search_) search_->handleSearchKey(key);
}

void FriendsPanel::setChatFieldsVisible(bool visible) {
  if (roster_) roster_->setChatFieldsVisible(visible);
}

void FriendsPanel::createNoFriendText() {
  noFriendText_.create(rowList_ ? rowList_->scrollView() : nullptr, pieces_.searchGroup.lock().get());
}

// Creates the text on first need and afterwards only shows the one already made.
void FriendsPanel::showNoFriendText() {
  if (noFriendText_.text()) {
    noFriendText_.show();
    return;
  }
  createNoFriendText();
}

void FriendsPanel::hideNoFriendText() {
  noFriendText_.hide();
}

void FriendsPanel::openInviteDialog(std::function<void()> done, std::function<void()> failed) {
  invite_.openInviteDialog(std::move(done), std::move(failed));
}

void FriendsPanel::deletFriendsAndRequest() {}

void FriendsPanel::clearForScene() {
  badge_->remove();
  // The rows go first, while the roster that their callbacks reach still stands: a row with its chat open
  // ends its hold on the task queue as it goes.
  if (rowList_) rowList_->clear();
  // The search and the roster were both given a reference to the row list, so they go before it.
  search_.reset();
  roster_.reset();
  rowList_.reset();
  gifting_.reset();
  bubbles_.reset();
  // The label may sit beside the panel group instead of inside it, so removing the panel would not
  // take it along.
  if (auto label = pieces_.chatLabel.lock()) label->removeFromParent();
  if (auto panel = panelGroup_.lock()) panel->removeFromParent();
  panelGroup_ = {};
  guestCard_->clear();
  pieces_ = {};
  keyboard_->forgetChatRow();
  slides_.clear();
  invite_.clear();
  panelMove_ = {};
  keyboardMove_ = {};
  noFriendText_.drop();
  // The scope is reset but not destroyed, so createUI can use it again for a new panel.
  scope_->reset();
}

FriendRow* FriendsPanel::chatRowObject() const {
  return keyboard_->chatRowObject();
}

}  // namespace varnolo::game
