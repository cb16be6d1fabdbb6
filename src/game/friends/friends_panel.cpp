#include "game/friends/friends_panel.hpp"
#include "game/foundation/sign_in_perks.hpp"

#include <array>
#include <cstdint>
#include <map>

#include "engine/engine.hpp"
#include "engine/time/transitions.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "engine/widgets/text_field.hpp"
#include "engine/widgets/text_focus.hpp"
#include "game/account/facebook_manager.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/settings.hpp"
#include "game/foundation/shine_button.hpp"
#include "game/foundation/system_events.hpp"
#include "game/friends/friend_roster.hpp"
#include "game/friends/friend_row_list.hpp"
#include "game/friends/friend_search.hpp"
#include "game/friends/panel_frames.hpp"
#include "game/friends/panel_notices.hpp"
#include "game/game.hpp"
#include "game/hearts/heart_gifting.hpp"
#include "game/round/drawing_replayer.hpp"
#include "game/round/guess_box.hpp"
#include "game/round/guess_typing.hpp"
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

// The search group's pieces, from the tab's and the search tab's left edges.
constexpr float kSearchTabInset = 20;
constexpr float kSearchTabY = 95;
constexpr float kFieldInset = 135;
constexpr float kFieldAboveTab = 45;
constexpr float kFieldExtraWidth = 100;
constexpr float kFieldHeight = 100;
constexpr float kFieldTextSize = 45;
constexpr float kPlaceholderSize = 35;
constexpr std::string_view kPlaceholderText = "Find Friends";
constexpr float kCloseSearchBeyondHalf = 230;
constexpr float kCloseSearchY = 55;
constexpr float kInviteInset = 60;
constexpr float kInviteBelowTab = 40;
constexpr float kInviteBackingLeft = 48;
constexpr float kInviteBackingExtraWidth = 80;
constexpr float kInviteBackingAlpha = 0.1f;

// The friends' spinner, in the panel group: inside the open panel.
constexpr float kSpinnerXShare = 1.15f;

constexpr std::string_view kNoFriendText = "Search and add friends to start chatting.";
constexpr float kNoFriendTextSize = 45;
constexpr float kNoFriendTextInset = 50;

// The heart bar between rounds: where it stands beside the open panel and without it.
constexpr float kLeaderboardBarShrunkX = -830;
constexpr float kLeaderboardBarFullX = -1274;
// The keyboard beside the open panel on a wide iPhone, and its place with the panel closed.
constexpr float kWideIosKeyboardX = 110;
constexpr float kKeyboardHalfWidth = 600;

constexpr double kScrollToRequestsMs = 50;

// The guest's card, in the panel group, outside the view while the panel is closed.
constexpr float kCardWidthShare = 3;
constexpr float kCardXBeyondView = 6;
constexpr float kCardYShare = 2.4f;
constexpr float kCardHeightPerPerk = 2.7f;
constexpr float kCardRadius = 20;
constexpr float kTitleAboveShare = 1.8f;
constexpr float kFirstPerkShare = 2.68f;
constexpr float kPerkPitch = 135;
constexpr float kPerkIconScale = 0.5f;
constexpr float kPerkIconInset = 70;
constexpr float kPerkTextGap = 80;
constexpr float kPerkTextWidth = 600;
constexpr float kPerkTextSize = 30;
constexpr float kLoginBelowShare = 1.6f;
constexpr float kLoginOvershoot = 250;
constexpr Color kCardWhite{1, 1, 1, 1};
constexpr Color kDarkOrange = Color::rgb(0xb85c00);
constexpr Color kNoFriendInk = Color::rgb(0x4a3526);

constexpr std::string_view kOpenEvent = "button_openSlide";
constexpr std::string_view kCloseEvent = "button_closeSlide";
constexpr std::string_view kInviteEvent = "button_inviteFacebookFriends";
constexpr std::string_view kGuestLoginEvent = "button_Ingame_Login";
constexpr std::string_view kHeartEvent = "button_chatSendHeart";
constexpr std::string_view kInviteAction = "requests";

constexpr auto kPerks = signInPerks(frames::kPerkChat, frames::kPerkHelp, frames::kPerkHearts,
                                    frames::kPerkStats, frames::kPerkInvite);

template <class T>
void show(const engine::Handle<T>& handle, bool visible) {
  if (T* object = handle.get()) object->setVisible(visible);
}

template <class T>
bool shows(const engine::Handle<T>& handle) {
  const T* object = handle.get();
  return object != nullptr && object->visible();
}

std::shared_ptr<engine::Button> frameButton(TextureManager& textures, FrameRef up, FrameRef down) {
  return engine::Button::make(textures.frameImage(up), textures.frameImage(down));
}

void placeLeft(engine::DisplayObject& object, float left, float y) {
  object.setAnchor(0, 0.5f);
  object.setPosition(left, y);
}

void placeButtonLeft(engine::Button& button, float left, float y) {
  button.setPosition(left + button.width() / 2, y);
}

}  // namespace

// One group's slide toward the open panel's size or back: the later slide replaces a running one, so that
// overlapping slides end at the right sizes and only the last one's end steps run.
struct SlideTrack {
  std::weak_ptr<engine::DisplayObject> target;
  engine::TaskId task;
  bool shrinking = false;
};

struct FriendsPanel::Parts {
  Pieces pieces;
  std::function<void()> onSignIn;
  std::function<void()> resumeFunction;
  std::unique_ptr<engine::TextFocus> focus;
  std::unique_ptr<ShineButton> guestLogin;
  HeartBar* heartBar = nullptr;
  std::optional<std::string> chatRowUid;  // `chatRowObject`
  bool noFriendTextMade = false;

  // The slides that may overlap.
  engine::TaskId panelMove;
  engine::TaskId keyboardMove;
  std::map<const engine::DisplayObject*, SlideTrack> scales;

  // The invite dialog: which one runs, and whether the application is suspended under it.
  std::uint64_t invite = 0;
  bool inviteOpen = false;
  bool suspendedUnderInvite = false;
};

FriendsPanel::FriendsPanel(const ScreenContext& context, RoundUiState& state, InGameScreen& screen)
    : context_(&context),
      state_(&state),
      screen_(&screen),
      scope_(context.engine.makeScope()),
      badge_(std::make_unique<UnreadBadge>(context, state)),
      parts_(std::make_unique<Parts>()) {}

FriendsPanel::~FriendsPanel() {
  clearForScene();
}

const FriendsPanel::Pieces& FriendsPanel::pieces() const {
  return parts_->pieces;
}

ShineButton* FriendsPanel::guestLoginButton() const {
  return parts_->guestLogin.get();
}

void FriendsPanel::setResumeFunction(std::function<void()> installHooks) {
  parts_->resumeFunction = std::move(installHooks);
}

void FriendsPanel::createUI(engine::Group& view, engine::Handle<engine::Group> panelGroup) {
  (void)view;
  panelGroup_ = std::move(panelGroup);
  const auto panel = panelGroup_.lock();
  if (!panel) return;
  const Size v = context_->view();
  auto& textures = context_->textures;
  Pieces& p = parts_->pieces;

  auto closeButton = frameButton(textures, frames::kCloseUp, frames::kCloseDown);
  auto openButton = frameButton(textures, frames::kOpenUp, frames::kOpenDown);
  auto tab = textures.frameImage(frames::kTab);
  tab->setSize({tab->width(), v.height});
  placeLeft(*tab, v.width - kTabStrip, v.height / 2);
  // A touch on the panel never reaches the round's background.
  tab->setTouchListener([](const engine::TouchEvent&) { return true; });
  tab->setTapListener([](const engine::TapEvent&) { return true; });
  const float buttonsLeft = tab->x() - kButtonsLeftOfTab;
  const float buttonsY = v.height / 2 - kButtonsAboveCentre;
  placeButtonLeft(*openButton, buttonsLeft, buttonsY);
  placeButtonLeft(*closeButton, buttonsLeft, buttonsY);
  closeButton->setVisible(false);
  p.closeButton = panel->insert(closeButton);
  p.openButton = panel->insert(openButton);
  p.tab = panel->insert(tab);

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
  if (auto* parent = panel->parent()) {
    parent->insertAt(parent->indexOf(panel.get()) + 1, label);
  } else {
    panel->insert(label);
  }
  p.chatLabel = label;

  bubbles_ = std::make_unique<OutsideBubbles>(
      *context_, panelGroup_, Vec2{tab->x() + kBubbleAnchorFromTab.x, kBubbleAnchorFromTab.y});
}

void FriendsPanel::createChatAndSearchFrndUI(engine::Handle<engine::Group> panelGroup) {
  panelGroup_ = std::move(panelGroup);
  const auto panel = panelGroup_.lock();
  const auto tab = parts_->pieces.tab.lock();
  if (!panel || !tab) return;
  Pieces& p = parts_->pieces;
  auto& textures = context_->textures;

  auto searchGroup = std::make_shared<engine::Group>();
  p.searchGroup = searchGroup;

  rowList_ = std::make_unique<FriendRowList>(context_->engine, context_->game.preferences());
  rowList_->createScrollview({tab->x() + tab->width() / 2, tab->y()}, {tab->width(), tab->height()}, *panel);
  roster_ = std::make_unique<FriendRoster>(
      *context_, *state_, *rowList_,
      RosterHooks{
          .panelAlive =
              [this] {
                return context_->engine.scenes().currentName() == scene_names::kRound && panelGroup_.alive();
              },
          .showNoFriendText = [this] { showNoFriendText(); },
          .hideNoFriendText = [this] { hideNoFriendText(); },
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
                if (!gifting_ || parts_->heartBar == nullptr) return;
                gifting_->sendLoveBtn({uid, std::move(group), at, kHeartEvent}, *parts_->heartBar);
              },
      });
  gifting_ = std::make_unique<HeartGifting>(*context_);

  // The search's pieces, made before the list so that the no-friend text has its group.
  auto searchTab = textures.frameImage(frames::kSearchTab);
  placeLeft(*searchTab, tab->x() + kSearchTabInset, kSearchTabY);
  searchTab->setVisible(false);
  const float searchTabLeft = searchTab->x();
  const float searchTabY = searchTab->y();
  const float searchTabWidth = searchTab->width();
  searchTab->setTouchListener([this, alive = scope_->token()](const engine::TouchEvent& e) {
    if (e.phase == engine::TouchEvent::Phase::Ended && !alive.expired()) {
      if (state_->searchClosedFlag) {
        if (search_) search_->openFriendSearch();
        show(parts_->pieces.searchField, true);
        state_->searchClosedFlag = false;
      }
      state_->typedChatMsg.clear();
    }
    return true;
  });
  searchTab->setTapListener([](const engine::TapEvent&) { return true; });
  p.searchTab = searchGroup->insert(searchTab);

  parts_->focus = std::make_unique<engine::TextFocus>(context_->engine);
  engine::TextFieldOptions options;
  options.size = {searchTabWidth / 2 + kFieldExtraWidth, kFieldHeight};
  options.style = context_->style(FontKey::Normal, kFieldTextSize);
  options.background = false;
  auto field = engine::TextField::make(context_->engine, *parts_->focus, options);
  field->setPosition(searchTabLeft + kFieldInset + options.size.width / 2, searchTabY - kFieldAboveTab);
  field->setVisible(false);
  field->setListener(scope_->guard([this](const engine::TextFieldEvent& e) {
    if (e.phase == engine::TextFieldPhase::Began) onSearchFieldTouched();
  }));
  p.searchField = searchGroup->insert(field);

  auto placeholder = searchGroup->add<engine::Text>(
      context_->fonts(), std::string(kPlaceholderText),
      context_->style(FontKey::Bold, kPlaceholderSize, Color::rgb(0x8a7560), engine::TextAlign::Left));
  placeholder->setAnchor(0, 0.5f);
  placeholder->setPosition(field->x() - options.size.width / 2, field->y());
  p.placeholder = placeholder;

  auto closeSearch = frameButton(textures, frames::kCloseSearchUp, frames::kCloseSearchDown);
  placeButtonLeft(*closeSearch, searchTabLeft + searchTabWidth / 2 + kCloseSearchBeyondHalf, kCloseSearchY);
  closeSearch->setVisible(false);
  closeSearch->setOnPress(scope_->guard([this] { context_->play(Sound::CloseButton); }));
  closeSearch->setOnRelease(scope_->guard([this] { onCloseSearch(); }));
  p.closeSearchButton = searchGroup->insert(closeSearch);

  auto invite = frameButton(textures, frames::kInviteUp, frames::kInviteDown);
  placeButtonLeft(*invite, searchTabLeft + kInviteInset, searchTabY + kInviteBelowTab);
  auto backing = searchGroup->add<engine::RectShape>(
      Size{invite->width() + kInviteBackingExtraWidth, invite->height()}, engine::ShapeStyle{kCardWhite});
  backing->setAlpha(kInviteBackingAlpha);
  placeLeft(*backing.lock(), invite->x() - invite->width() / 2 - kInviteBackingLeft, invite->y());
  backing->setTouchListener([](const engine::TouchEvent&) { return true; });
  backing->setTapListener([](const engine::TapEvent&) { return true; });
  invite->setOnRelease(scope_->guard([this] { onInvite(); }));
  p.inviteButton = searchGroup->insert(invite);

  search_ = std::make_unique<FriendSearch>(
      *context_, *state_, *rowList_,
      SearchPieces{.panelGroup = panelGroup_,
                   .tab = Rect{tab->x(), tab->y() - tab->height() / 2, tab->width(), tab->height()},
                   .field = p.searchField,
                   .placeholder = p.placeholder},
      SearchHooks{.keyboard = [this]() -> GameKeyboard* { return &screen_->keyboard(); },
                  .guessBox = [this]() -> GuessBox* { return &screen_->guessBox(); },
                  .showNoFriendTextIfMade = [this] { show(addFrndsTxt_, true); },
                  .hideNoFriendText = [this] { hideNoFriendText(); }});

  createFriendsUI();
  panel->insert(searchGroup);
}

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
  } else if (rowList_ && rowList_->hasScrollView() && !parts_->noFriendTextMade) {
    createNoFriendText();
  }
}

engine::Handle<engine::Group> FriendsPanel::createGuessChat(std::function<void()> onSignIn) {
  parts_->onSignIn = std::move(onSignIn);
  const auto panel = panelGroup_.lock();
  if (!panel) return {};
  const Size v = context_->view();
  auto& textures = context_->textures;
  auto group = std::make_shared<engine::Group>();
  group->setVisible(false);

  const float perkHeight = textures.frameImage(frames::kPerkChat)->height();
  const Size card{v.width / kCardWidthShare, kCardHeightPerPerk * perkHeight};
  const Vec2 centre{v.width + v.width / kCardXBeyondView, v.height / kCardYShare};
  auto shape = group->add<engine::RectShape>(card, engine::ShapeStyle{kCardWhite}, kCardRadius);
  shape->setPosition(centre.x, centre.y);
  shape->setTouchListener([](const engine::TouchEvent&) { return true; });
  shape->setTapListener([](const engine::TapEvent&) { return true; });

  auto title = group->insert(textures.frameImage(frames::kPerksTitle));
  title->setPosition(centre.x, centre.y - card.height / kTitleAboveShare);

  const float left = centre.x - card.width / 2;
  float y = centre.y - card.height / kFirstPerkShare;
  for (const SignInPerk& perk : kPerks) {
    auto icon = group->insert(textures.frameImage(perk.icon));
    icon->setScale(kPerkIconScale);
    icon->setPosition(left + kPerkIconInset, y);
    auto style = context_->style(FontKey::Normal, kPerkTextSize, kDarkOrange, engine::TextAlign::Left);
    style.wrapWidth = kPerkTextWidth;
    auto text = group->add<engine::Text>(context_->fonts(), std::string(perk.text), style);
    text->setAnchor(0, 0.5f);
    text->setPosition(left + kPerkIconInset + kPerkTextGap, y);
    y += kPerkPitch;
  }

  ShineButtonLook look{Atlas::InGame,      frames::kLoginUp.name,     frames::kLoginDown.name,
                       frames::kLoginMask, frames::kButtonShine.name, frames::kLoginGlow.name};
  look.shineEndWidths = 0.5f;
  look.shineOvershoot = kLoginOvershoot;
  parts_->guestLogin = std::make_unique<ShineButton>(
      context_->engine, textures, context_->audio, *group, look, centre.x,
      centre.y + card.height / kLoginBelowShare, scope_->guard([this] {
        context_->log(kGuestLoginEvent);
        if (parts_->onSignIn) parts_->onSignIn();
        if (auto panelGroup = panelGroup_.lock(); panelGroup && !panelGroup->visible()) {
          panelGroup->setVisible(true);
        }
      }));

  panel->insert(group);
  parts_->pieces.guestGroup = group;
  return group;
}

void FriendsPanel::getHeartBarTable(HeartBar& bar) {
  parts_->heartBar = &bar;
}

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

void FriendsPanel::openSlideBtnListener() {
  RoundUiState& s = *state_;
  if (!s.openSlideFlag) {
    s.closeSlideFlag = true;
    return;
  }
  context_->log(kOpenEvent);
  show(parts_->pieces.chatLabel, false);
  chatTransition(true, false);
  if (s.isLeaderBoard) {
    if (auto* group = s.leaderBoardGroup.get()) drawingTransition(*group, true);
  } else {
    if (auto* group = screen_->drawingGrp().get()) drawingTransition(*group, true);
    screen_->publicChatTransNPosition(false, true);
  }
  if (auto* bar = screen_->heartBarGroup().get(); bar != nullptr && !heartBarShrunkOrShrinking()) {
    if (s.isLeaderBoardHeartFlag) {
      heartBarTransition1(*bar, true);
    } else {
      heartBarTransition(*bar, true);
    }
  }
  if (s.keyBoardTransFlag) {
    screen_->keyboard().keyBoardTransition(true);
    s.keyBoardTransFlag = false;
  }
}

void FriendsPanel::closeSlideBtnListener() {
  RoundUiState& s = *state_;
  if (!s.closeSlideFlag) {
    s.openSlideFlag = true;
    return;
  }
  auto* group = s.isLeaderBoard ? s.leaderBoardGroup.get() : screen_->drawingGrp().get();
  if (group != nullptr) drawingTransition(*group, false);
  if (auto* bar = screen_->heartBarGroup().get(); bar != nullptr && heartBarShrunkOrShrinking()) {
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

void FriendsPanel::frndRequestFunction() {
  openSlideBtnListener();
  if (!rowList_) return;
  scope_->after(kScrollToRequestsMs, [this] {
    if (!rowList_) return;
    engine::ScrollView* view = rowList_->scrollView();
    if (view == nullptr) return;
    for (const auto& slot : rowList_->rows()) {
      if (!slot.request) continue;
      view->scrollTo({0, -(slot.y - FriendRowList::kFirstRowY)});
      return;
    }
  });
}

void FriendsPanel::closePanel() {
  RoundUiState& s = *state_;
  if (s.disableFlag || s.isLeaderBoard || !s.closeSlideFlag) return;
  if (auto* group = screen_->drawingGrp().get()) drawingTransition(*group, false);
  chatTransition(false, false);
  if (auto* bar = screen_->heartBarGroup().get()) heartBarTransition(*bar, false);
}

bool FriendsPanel::heartBarShrunkOrShrinking() const {
  // A shrink under way counts as shrunk and a restore under way as restored, so that a slide started during
  // another one sends the bar to the right end.
  const auto* bar = screen_->heartBarGroup().get();
  const auto track = parts_->scales.find(bar);
  if (bar != nullptr && track != parts_->scales.end() && track->second.task &&
      !track->second.target.expired()) {
    return track->second.shrinking;
  }
  return state_->isClosed;
}

void FriendsPanel::scaleTo(engine::Group& group, bool shrink, double ms, std::function<void()> then) {
  auto& transitions = context_->engine.transitions();
  SlideTrack& track = parts_->scales[&group];
  if (track.task) transitions.cancel(track.task);
  track = {};
  track.target = group.shared_from_this();
  track.shrinking = shrink;
  const float xScale = shrink ? 1 - kShrinkX : 1;
  const float yScale = shrink ? 1 - kShrinkY : 1;
  if (ms <= 0) {
    group.setScale(xScale, yScale);
    if (then) then();
    return;
  }
  engine::TransitionSpec spec;
  spec.xScale = xScale;
  spec.yScale = yScale;
  spec.timeMs = ms;
  const engine::DisplayObject* key = &group;
  spec.onComplete = [this, key, then = std::move(then)] {
    parts_->scales.erase(key);
    if (then) then();
  };
  const auto target = std::static_pointer_cast<engine::Group>(group.shared_from_this());
  track.task = scope_->transition(target, std::move(spec));
}

void FriendsPanel::drawingTransition(engine::Group& group, bool open, bool instant) {
  RoundUiState& s = *state_;
  DrawingReplayer& replayer = context_->replayer;
  const double ms = instant ? 0 : kSlideMs;
  const bool isDrawing = &group == screen_->drawingGrp().get();
  auto* bonus = screen_->bonusGroup().get();
  auto* notGuessed = screen_->wordnotguessedMainGrp().get();
  if (open) {
    s.openSlideFlag = false;
    replayer.pause();
    replayer.shrink();
    scaleTo(group, true, ms, [this] {
      state_->closeSlideFlag = true;
      context_->replayer.play();
    });
    if (bonus != nullptr && s.bonusGroupFlag) {
      s.bonusGroupFlag = false;
      scaleTo(*bonus, true, ms, {});
    }
    if (isDrawing) s.drawingGrpFlag = true;
    if (s.wngFlag) {
      if (notGuessed != nullptr) scaleTo(*notGuessed, true, ms, {});
      s.wngFlag = false;
    }
    return;
  }
  replayer.expand();
  s.closeSlideFlag = false;
  scaleTo(group, false, ms, [this] { state_->openSlideFlag = true; });
  if (bonus != nullptr && !s.bonusGroupFlag) {
    s.bonusGroupFlag = true;
    scaleTo(*bonus, false, ms, {});
  }
  if (!s.wngFlag) {
    if (notGuessed != nullptr) scaleTo(*notGuessed, false, ms, {});
    s.wngFlag = true;
  }
  if (isDrawing) s.drawingGrpFlag = false;
}

void FriendsPanel::heartBarTransition(engine::Group& group, bool open) {
  if (!open) group.setX(0);
  scaleTo(group, open, kSlideMs, [this, open] { state_->isClosed = open; });
}

void FriendsPanel::heartBarTransition1(engine::Group& group, bool open) {
  group.setVisible(false);
  auto target = std::static_pointer_cast<engine::Group>(group.shared_from_this());
  scaleTo(group, open, kSlideMs, [this, open, weak = std::weak_ptr<engine::Group>(target)] {
    state_->isClosed = open;
    if (auto bar = weak.lock()) {
      bar->setVisible(true);
      bar->setX(open ? kLeaderboardBarShrunkX : kLeaderboardBarFullX);
    }
  });
}

void FriendsPanel::chatTransition(bool open, bool keepKeyboard) {
  RoundUiState& s = *state_;
  const auto panel = panelGroup_.lock();
  Pieces& p = parts_->pieces;
  auto& transitions = context_->engine.transitions();
  const auto keyboardGroup = screen_->keyBoardGroup().lock();
  if (open) {
    if (!s.openSlideFlag) return;
    if (rowList_) rowList_->visibleAllGroups();
    show(p.guestGroup, true);
    s.openSlideFlag = false;
    if (panel) {
      transitions.cancel(parts_->panelMove);
      engine::TransitionSpec spec;
      spec.x = kSlideX;
      spec.timeMs = kSlideMs;
      spec.onComplete = [this] {
        parts_->panelMove = {};
        state_->closeSlideFlag = true;
        showPanelCloseButton();
      };
      parts_->panelMove = scope_->transition(panel, std::move(spec));
    }
    if (!keepKeyboard && keyboardGroup) {
      transitions.cancel(parts_->keyboardMove);
      engine::TransitionSpec spec;
      spec.x = context_->wideIos() ? kWideIosKeyboardX : 0;
      spec.timeMs = kSlideMs;
      spec.onComplete = [this] {
        parts_->keyboardMove = {};
        showPanelCloseButton();
      };
      parts_->keyboardMove = scope_->transition(keyboardGroup, std::move(spec));
      show(screen_->keyboard().baseImage(), true);
    }
    if (p.searchGroup) {
      show(p.searchTab, true);
      show(p.closeSearchButton, true);
    }
    return;
  }
  context_->replayer.expand();
  if (rowList_) rowList_->inVisibleAllGroups();
  show(p.guestGroup, false);
  s.openSlideFlag = true;
  if (!panel) return;
  transitions.cancel(parts_->panelMove);
  // The keyboard stays until the panel is back: a keyboard move of an opening that this closing cut short
  // ends here too.
  if (!keepKeyboard) transitions.cancel(parts_->keyboardMove);
  engine::TransitionSpec spec;
  spec.x = 0;
  spec.timeMs = kSlideMs;
  spec.onComplete = [this, keepKeyboard] {
    parts_->panelMove = {};
    state_->closeSlideFlag = false;
    resetPanelButtons();
    Pieces& pieces = parts_->pieces;
    show(pieces.chatLabel, true);
    if (pieces.searchGroup) {
      show(pieces.searchTab, false);
      show(pieces.closeSearchButton, false);
    }
    if (keepKeyboard) return;
    const auto keys = screen_->keyBoardGroup().lock();
    if (!keys) return;
    engine::TransitionSpec back;
    back.x = context_->view().width / 2 - kKeyboardHalfWidth;
    back.timeMs = kSlideMs;
    back.onComplete = [this] { parts_->keyboardMove = {}; };
    parts_->keyboardMove = scope_->transition(keys, std::move(back));
  };
  parts_->panelMove = scope_->transition(panel, std::move(spec));
}

void FriendsPanel::showPanelCloseButton() {
  const auto panel = panelGroup_.lock();
  show(parts_->pieces.openButton, false);
  show(parts_->pieces.closeButton, true);
  if (auto* close = parts_->pieces.closeButton.get(); close != nullptr && panel) panel->toBack(close);
}

void FriendsPanel::resetPanelButtons() {
  const auto panel = panelGroup_.lock();
  show(parts_->pieces.openButton, true);
  if (auto* open = parts_->pieces.openButton.get(); open != nullptr && panel) panel->toBack(open);
  show(parts_->pieces.closeButton, false);
}

void FriendsPanel::onSearchFieldTouched() {
  RoundUiState& s = *state_;
  show(parts_->pieces.placeholder, false);
  // The word is typed on the game keyboard: the system keyboard goes at once.
  if (auto* field = parts_->pieces.searchField.get()) field->setFocus(false);
  s.guessBoxSelectedFlag = false;
  GuessBox& box = screen_->guessBox();
  if (!s.isLeaderBoard) {
    show(box.unselectedLook(), !s.guessedFlag);
    show(box.selectedLook(), s.guessedFlag);
  } else {
    show(box.unselectedLook(), false);
    show(box.selectedLook(), false);
  }
  s.keyboardMode = KeyboardMode::Search;
  box.changeTheCursorMotionAndColor(true);
  GameKeyboard& keyboard = screen_->keyboard();
  show(keyboard.switchGroup(), true);
  keyboard.switchLetterCase(true);
  s.typedChatMsg.clear();
}

void FriendsPanel::onCloseSearch() {
  RoundUiState& s = *state_;
  GameKeyboard& keyboard = screen_->keyboard();
  GuessBox& box = screen_->guessBox();
  show(keyboard.numbersButton(), false);
  show(keyboard.lettersButton(), false);
  if (box.bannerShown()) {
    s.keyboardMode = KeyboardMode::None;
  } else {
    s.keyboardMode = KeyboardMode::Guess;
    box.changeTheCursorMotionAndColor();
  }
  if (search_) {
    search_->removeSearchScrollView();
    search_->closeFriendSearch();
  }
  if (context_->player.friends().empty()) show(addFrndsTxt_, true);
}

void FriendsPanel::typeMessageFun(const std::string& uid, ChatKeyboardAction action) {
  RoundUiState& s = *state_;
  GameKeyboard& keyboard = screen_->keyboard();
  GuessBox& box = screen_->guessBox();
  switch (action) {
    case ChatKeyboardAction::Open: {
      show(keyboard.switchGroup(), true);
      show(keyboard.plateImage(), true);
      show(keyboard.numbersButton(), true);
      keyboard.switchAlphaToNumbers(1);
      // The caps key pressed for the player: lower case now, capitals at the player's next press.
      s.capIs = false;
      keyboard.sendToIdentify(keys::kCap);
      parts_->chatRowUid = uid;
      FriendRow* row = chatRowObject();
      const engine::TextField* field = row != nullptr ? row->chatTextBox().get() : nullptr;
      s.typedChatMsg = field != nullptr ? field->text() : std::string();
      if (shows(box.selectedLook()) || shows(box.unselectedLook())) {
        if (!s.guessedFlag) {
          show(box.unselectedLook(), true);
          show(box.selectedLook(), false);
          box.hideIdleCursor();
        } else {
          show(box.selectedLook(), true);
        }
        if (auto* look = box.unselectedLook().get()) {
          if (auto* parent = look->parent()) parent->toFront(look);
        }
      }
      s.keyboardMode = KeyboardMode::Chat;
      return;
    }
    case ChatKeyboardAction::Close: {
      show(keyboard.switchGroup(), true);
      show(keyboard.numbersButton(), true);
      s.capIs = true;
      keyboard.sendToIdentify(keys::kCap);
      keyboard.switchAlphaToNumbers(1);
      if (!shows(box.selectedLook()) && !shows(box.unselectedLook())) return;
      if (!s.guessedFlag) {
        s.keyboardMode = KeyboardMode::Guess;
        show(box.unselectedLook(), false);
        show(box.selectedLook(), true);
        show(box.cursor(), true);
      } else {
        show(box.selectedLook(), true);
      }
      return;
    }
    case ChatKeyboardAction::Clear:
      s.typedChatMsg.clear();
      return;
  }
}

void FriendsPanel::chatKey(const KeyRecord& key) {
  FriendRow* row = chatRowObject();
  if (row == nullptr) return;
  auto* field = row->chatTextBox().get();
  if (field == nullptr) return;
  std::string& typed = state_->typedChatMsg;
  if (key.name == keys::kBack) {
    if (typed.empty()) screen_->keyboard().stopBackRepeat();
    // A whole character goes, an emoji with its selectors and joiners too.
    eraseLastCharacter(typed);
    field->setText(typed);
  } else {
    field->setText(field->text() + std::string(key.txt));
    typed += key.txt;
  }
  row->setPreviousMsg(field->text());
}

void FriendsPanel::searchKey(const KeyRecord& key) {
  if (search_) search_->handleSearchKey(key);
}

void FriendsPanel::setChatFieldsVisible(bool visible) {
  if (roster_) roster_->setChatFieldsVisible(visible);
}

void FriendsPanel::createNoFriendText() {
  if (parts_->noFriendTextMade) return;
  parts_->noFriendTextMade = true;
  engine::ScrollView* view = rowList_ ? rowList_->scrollView() : nullptr;
  auto group = parts_->pieces.searchGroup.lock();
  if (view == nullptr || !group) return;
  auto style = context_->style(FontKey::Normal, kNoFriendTextSize, kNoFriendInk);
  style.wrapWidth = view->width() - kNoFriendTextInset;
  auto text = group->add<engine::Text>(context_->fonts(), std::string(kNoFriendText), style);
  text->setPosition(view->x(), view->y());
  addFrndsTxt_ = text;
}

void FriendsPanel::showNoFriendText() {
  if (auto* text = addFrndsTxt_.get()) {
    text->setVisible(true);
    return;
  }
  createNoFriendText();
}

void FriendsPanel::hideNoFriendText() {
  show(addFrndsTxt_, false);
}

void FriendsPanel::onInvite() {
  Parts& p = *parts_;
  if (auto* button = p.pieces.inviteButton.get()) button->setEnabled(false, false);
  context_->log(kInviteEvent);
  const std::uint64_t invite = ++p.invite;
  p.inviteOpen = true;
  p.suspendedUnderInvite = false;
  installInviteHooks();
  const auto ended = [this, invite] { endInvite(invite); };
  openInviteDialog(ended, ended);
  scope_->after(kInviteGuardMs, [this, invite] {
    if (auto* button = parts_->pieces.inviteButton.get()) button->setEnabled(true);
    endInvite(invite);
  });
}

void FriendsPanel::installInviteHooks() {
  SystemEvents* events = context_->game.systemEvents();
  if (events == nullptr) return;
  // While the dialog is up, a suspend or resume runs none of the round's hooks.
  events->setPause(scope_->guard([this] { parts_->suspendedUnderInvite = true; }));
  events->setResume(scope_->guard([this] {
    parts_->suspendedUnderInvite = false;
    // A hook installed while a hook runs is lost: the next ones come after it.
    scope_->after(0, [this] {
      if (parts_->inviteOpen) {
        installInviteHooks();
      } else if (parts_->resumeFunction) {
        parts_->resumeFunction();
      }
    });
  }));
}

void FriendsPanel::endInvite(std::uint64_t invite) {
  Parts& p = *parts_;
  if (invite != p.invite || !p.inviteOpen) return;
  p.inviteOpen = false;
  // Under a suspend the round's hooks come back after the resume, which the round's own resume hook did not
  // see begin.
  if (p.suspendedUnderInvite) return;
  if (p.resumeFunction) p.resumeFunction();
}

void FriendsPanel::openInviteDialog(std::function<void()> done, std::function<void()> failed) {
  FacebookManager* social = context_->game.facebookManager();
  if (social == nullptr) {
    if (failed) failed();
    return;
  }
  social->showDialog(std::string(kInviteAction), {{"message", context_->game.settings().storeUrlAndroid}},
                     scope_->guard([done = std::move(done)](const platform::SocialEvent&) {
                       if (done) done();
                     }),
                     scope_->guard([failed = std::move(failed)](const std::optional<platform::SocialEvent>&) {
                       if (failed) failed();
                     }));
}

void FriendsPanel::deletFriendsAndRequest() {}

void FriendsPanel::clearForScene() {
  badge_->remove();
  // The rows go first, while the roster that their callbacks reach still stands: a row with its chat open
  // ends its hold on the task queue as it goes.
  if (rowList_) rowList_->clear();
  search_.reset();
  roster_.reset();
  rowList_.reset();
  gifting_.reset();
  bubbles_.reset();
  if (auto label = parts_->pieces.chatLabel.lock()) label->removeFromParent();
  if (auto panel = panelGroup_.lock()) panel->removeFromParent();
  panelGroup_ = {};
  if (parts_->guestLogin) parts_->guestLogin->clear();
  parts_->guestLogin.reset();
  parts_->pieces = {};
  parts_->chatRowUid.reset();
  parts_->scales.clear();
  parts_->panelMove = {};
  parts_->keyboardMove = {};
  parts_->inviteOpen = false;
  addFrndsTxt_ = {};
  scope_->reset();
}

FriendRow* FriendsPanel::chatRowObject() const {
  if (!roster_ || !parts_->chatRowUid) return nullptr;
  return roster_->friendRow(*parts_->chatRowUid);
}

}  // namespace varnolo::game
