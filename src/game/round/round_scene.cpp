/*
 * Runs a player's stay in the drawing rounds: it fetches the current drawing, joins the round's
 * channel and then lets server pushes drive the drawing, the timer, the verdicts and the
 * leaderboard between rounds. create builds the context and the screen that the other methods rely
 * on, and onRoundMessage hands each push to its handler. The handlers share the flags in ui_ with
 * the screen, and two pending flags, set again at each replay start, keep the leaderboard and its
 * friends area from being built twice. Timers and most replies hang on scope_, which tearDownRound
 * resets when the scene is left.
 */
#include "game/round/round_scene.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "engine/time/transitions.hpp"
#include "engine/widgets/button.hpp"
#include "game/account/avatars.hpp"
#include "game/account/player_state.hpp"
#include "game/dialogs/pop_up.hpp"
#include "game/foundation/analytics.hpp"
#include "game/foundation/json_fields.hpp"
#include "game/foundation/popup.hpp"
#include "game/foundation/preferences.hpp"
#include "game/foundation/system_events.hpp"
#include "game/foundation/task_queue.hpp"
#include "game/friends/friends_panel.hpp"
#include "game/game.hpp"
#include "game/hearts/heart_bar.hpp"
#include "game/network/connect_procedure.hpp"
#include "game/network/file_store.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"
#include "game/network/server_link.hpp"
#include "game/round/drawing_replayer.hpp"
#include "game/round/guess_box.hpp"
#include "game/round/hint_bar.hpp"
#include "game/round/hint_text.hpp"
#include "game/round/keyboard.hpp"
#include "game/round/public_chat.hpp"
#include "game/round/round_effects.hpp"
#include "game/scene_names.hpp"
#include "game/scene_params.hpp"

namespace varnolo::game {

namespace {

using json_fields::member;
using json_fields::playerId;
using json_fields::text;
using json_fields::wholeNumber;
using nlohmann::json;

constexpr int kHttpOk = 200;
constexpr float kHeartBarXFromCentre = 400;
constexpr float kHeartBarY = 60;
// Subtracted from the bar's y on the way to the leaderboard and added on the way back, so the two
// moves have to stay paired or the bar drifts.
constexpr float kHeartBarShift = 15;
constexpr float kHeartBarLeaderboardShrunk = 0.57f;
constexpr float kHeartBarLeaderboardShrunkRight = 260;
constexpr float kHeartBarLeaderboardFull = 0.67f;
constexpr float kIosShift = 100;
constexpr float kPulseScale = 0.5f;
constexpr double kPulseDownMs = 100;
constexpr double kPulseUpMs = 300;
constexpr double kBlinkMs = 500;
constexpr double kTimerWarnSeconds = 10;
constexpr double kMsPerSecond = 1000;

// Upper case for the Latin letters; everything else as it is.
std::string upper(std::string text) {
  // Letters outside ASCII are made of UTF-8 bytes that lie outside a to z, so they pass through
  // whole: "café" becomes "CAFé".
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// A round timer's value as the player reads it: whole seconds without a fraction. A value no integer holds
// (a server's 1e305, an infinity) keeps the short form of any other number.
std::string secondsText(double seconds) {
  constexpr double kWholeBelow = 9.0e18;  // within std::int64_t
  // 12.0 gives "12" and 12.5 gives "12.5". An infinity equals its own truncation, so the size test
  // is what keeps it from the cast, which is undefined for a value out of range.
  if (std::trunc(seconds) == seconds && std::abs(seconds) < kWholeBelow) {
    return fmt::format("{}", static_cast<std::int64_t>(seconds));
  }
  return fmt::format("{:g}", seconds);
}

// The handle is emptied even when its group has already gone, so a second call does nothing.
void removeGroup(engine::Handle<engine::Group>& handle) {
  if (auto group = handle.lock()) group->removeFromParent();
  handle = {};
}

}  // namespace

// context_ stays null until create has run, which is why destroy and tearDownRound test it first.
RoundScene::RoundScene(Game& game) : game_(&game), scope_(game.engine().makeScope()) {
  // During rounds the back key does not open the exit question.
  game.backToExit = false;
}

RoundScene::~RoundScene() = default;

// Reads the id from the player state at the moment of the call. ownId_ is the copy that pushes and
// replies are compared with; create and joinRound refresh it.
std::string RoundScene::ownId() const {
  return context_->player.localId().value_or("");
}

void RoundScene::create(const std::any& params) {
  ServerLink* link = game_->serverLink();
  // Returning here leaves context_ and screen_ null. onRoundMessage and the teardown check for
  // that, so a scene that could not start is left alone.
  if (link == nullptr || game_->textures() == nullptr || game_->playerState() == nullptr) return;
  context_ = std::make_unique<ScreenContext>(
      ScreenContext{*game_, game_->engine(), *game_->textures(), *game_->playerState(), link->facade(),
                    game_->replayer(), game_->audio(), game_->analytics()});
  ownId_ = ownId();
  context_->log(analytics_events::kInGameScene);
  if (Popup* popup = game_->popup()) popup->destroy();
  // Nothing of the menu's atlas shows in a round: releasing it before the round's own load keeps the peak
  // of memory to one screen's pictures (the menu builds it again when it comes back).
  context_->textures.destroyTexture(Atlas::MainMenu);
  // The parts below are built on *context_, and BonusBanner holds a pointer to a context, so the
  // context has to exist before them and outlive them.
  screen_ = std::make_unique<InGameScreen>(*context_, ui_);
  heartBarUI_ = std::make_unique<HeartBar>(*context_);
  bonusUIClass_ = std::make_unique<BonusBanner>(*context_);
  screen_->createBackGround(view());
  // Input is locked while the loading animation starts. The timer below lifts the lock after
  // kInputLockMs, whether or not the drawing has come.
  ui_.disableFlag = true;
  screen_->animationForLoadingDrawing(true);
  scope_->after(kInputLockMs, [this] { ui_.disableFlag = false; });

  // The pointer form of any_cast gives null instead of throwing when the parameters are empty or
  // of another type, so such an entry counts as one without a reconnect.
  const auto* entry = std::any_cast<RoundParams>(&params);
  if (entry != nullptr && entry->reconnect) {
    // The roads that come back with reconnect set have closed the connection in tearDownRound, so
    // a new one has to stand before startRoundScene sends its first request.
    link->procedure().connect(scope_->guard([this] { startRoundScene(); }));
  } else {
    startRoundScene();
  }
}

// Builds the round's interface and sets the listeners before fetchRoundDrawing asks for anything,
// so that the pushes following the join find a receiver.
void RoundScene::startRoundScene() {
  const Size v = context_->view();
  // The panel lies above the round's view and its leaderboards, which come and go in the view.
  friendsPanelGroup_ = game_->engine().stage().add<engine::Group>();
  atTheEndUser_ = false;
  // The heart labels are refreshed by polling the player state. The leaderboard's label shows 0
  // for an unknown balance, while the hint bar is handed the optional as it is. Both the header
  // and its text may be gone at any tick, hence the tests.
  updateHeartCount_ = scope_->repeat(kHeartRefreshMs, 0, [this] {
    const auto hearts = context_->player.hearts();
    if (ui_.isLeaderBoard && header_) {
      if (auto text = header_->heartCount.lock()) text->setText(std::to_string(hearts.value_or(0)));
    }
    if (screen_->hintBar().exists()) screen_->hintBar().setHeartCount(hearts);
  });
  screen_->createUI(view(), friendsPanelGroup_);
  screen_->friendsPanel().setResumeFunction(scope_->guard([this] { resumeFunction(); }));
  // A player without a user name gets the variant whose callback opens the login prompt;
  // createaLeaderBoard and buildFriendsRanking make the same choice.
  if (!context_->player.userName()) {
    screen_->friendsPanel().createGuessChat([this] { showLoginPrompt(); });
  } else {
    screen_->friendsPanel().createChatAndSearchFrndUI(friendsPanelGroup_);
  }
  // The bar starts right of the centre: in a view 1000 wide its x is 1000 / 2 + 400 = 900. It is
  // created hidden and then handed to the friends panel, and later to the leaderboard, through
  // getHeartBarTable.
  heartBarUI_->createHeartBar(*screen_->heartBarGroup().lock(), v.width / 2 + kHeartBarXFromCentre,
                              kHeartBarY);
  if (auto bar = heartBarUI_->group().lock()) bar->setVisible(false);
  screen_->friendsPanel().getHeartBarTable(*heartBarUI_);
  screen_->keyboard().createKeyBoardUI();
  resumeFunction();
  setCallbackForOnChat();
  fetchRoundDrawing();
  context_->replayer.startStop();
}

// Besides the start of the scene, the second callback of the login prompt calls this too, to set
// the round's listeners again.
void RoundScene::setCallbackForOnChat() {
  NetworkListeners listeners;
  listeners.onMessage = scope_->guard([this](const json& push) { onRoundMessage(push); });
  listeners.onDisconnect = scope_->guard([this] {
    // Tearing down removes the scene and this object with it, so the game pointer is copied to a
    // local first and nothing of the scene is used after the call.
    Game* game = game_;
    tearDownRound(Road::LostConnection);
    game->engine().scenes().gotoScene(std::string(scene_names::kRound), RoundParams{.reconnect = true});
  });
  context_->network.setCallbacks(std::move(listeners));
}

// Asks for the current drawing and keeps asking: each call takes a new number, drops the previous
// wait and starts another that calls this method again when no answer comes within
// kDrawingReplyWaitMs.
void RoundScene::fetchRoundDrawing() {
  const std::uint64_t ask = ++drawingAsks_;
  scope_->cancel(drawingWait_);
  drawingWait_ = scope_->after(kDrawingReplyWaitMs, [this] { fetchRoundDrawing(); });
  context_->network.request(routes::kTakeDrawingData, json{{"username", ownId()}},
                            scope_->guard([this, ask](const json& reply) {
                              // A slow answer to an ask that was made again counts once.
                              if (ask <= drawingAnswered_) return;
                              // Marks every ask sent so far as answered, not just this one. With
                              // asks 1 and 2 out, the answer to 1 sets this to 2, so the later
                              // answer to 2 is dropped; a retry sends ask 3, which passes.
                              drawingAnswered_ = drawingAsks_;
                              scope_->cancel(drawingWait_);
                              const auto link = text(reply, "link");
                              if (!link) {
                                // The wait has just been cancelled, so this timer is what keeps
                                // the asking alive when the reply names no drawing.
                                scope_->after(kDrawingRetryMs, [this] { fetchRoundDrawing(); });
                                return;
                              }
                              // This link stands for no archive, so there is nothing to download
                              // and the join follows at once.
                              if (*link == kLeaderLink) {
                                joinRound(reply);
                                return;
                              }
                              loadDrawing(*link, [this, reply](bool loaded) {
                                if (loaded) {
                                  joinRound(reply);
                                } else {
                                  // A drawing that cannot be loaded does not keep the player out:
                                  // the join follows after a pause, and the replayer keeps the
                                  // data it had.
                                  scope_->after(kDrawingRetryMs, [this, reply] { joinRound(reply); });
                                }
                              });
                            }));
}

// Downloads a drawing and hands its points to the replayer; a download, an archive or a file that fails
// counts as not loaded and logs nothing.
void RoundScene::loadDrawing(const std::string& link, const std::function<void(bool loaded)>& then) {
  context_->network.download(
      *scope_, link, std::string(kDrawingArchive),
      [this, then](std::size_t) {
        std::optional<std::string> first;
        // The callback overwrites `first` for each entry, so with several entries in the archive
        // the one reported last is read.
        context_->network.unzip(std::string(kDrawingArchive),
                                [&first](const std::string& entry) { first = entry; });
        std::optional<json> value;
        if (first && !first->empty()) value = context_->network.readJsonForTextFile(*first);
        std::optional<std::vector<DrawingPoint>> points;
        if (value) points = DrawingPoint::readAll(*value);
        // The replayer is given new points only when the whole chain succeeded; on a failure its
        // present data stays.
        if (points) context_->replayer.setData(std::move(*points));
        then(points.has_value());
      },
      [then] { then(false); });
}

// Refreshes ownId_ before comparing, because the join and the later checks of pushes use that
// copy. A reply for another id ends the join here.
void RoundScene::joinRound(const json& drawingReply) {
  ownId_ = ownId();
  if (playerId(drawingReply, "uid") != ownId_) return;
  joinChannel();
  context_->network.request(routes::kOtherUser, json{{"username", ownId_}},
                            scope_->guard([this](const json& reply) { onOtherUser(reply); }));
}

// The notice brings no reply of its own, so it is repeated every kChannelWaitMs until
// onRoundMessage sees a push of a kind that belongs to the channel and cancels the wait.
void RoundScene::joinChannel() {
  context_->network.notify(routes::kAddUserToChannel, json{{"username", ownId_}});
  scope_->cancel(channelWait_);
  channelWait_ = scope_->after(kChannelWaitMs, [this] { joinChannel(); });
}

// Decides what a player who has just joined sees. A reply with an "answer" leads to the
// leaderboard; one for this player without it leads into the running drawing, once the list of
// those who have guessed is known.
void RoundScene::onOtherUser(const json& other) {
  if (member(other, "answer") != nullptr) {
    roundGuessed_ = false;
    screen_->guessBackVisible();
    screen_->deletePreviousDrawing();
    // When the countdown is almost over the leaderboard is not worth building: the loading
    // animation stays until onRoundStart removes it.
    if (!atTheEndUser_) {
      screen_->removeAnimationLoadingDrawing();
      context_->network.notify(routes::kDemoFor, json{{"username", ownId_}});
      createaLeaderBoard();
    }
    return;
  }
  if (playerId(other, "users") != ownId_) return;
  context_->network.request(
      routes::kGetGuessedArray, json{{"username", ownId_}}, scope_->guard([this, other](const json& reply) {
        bool existingUserFlag = false;
        if (const json* guessed = member(reply, "guessedArray"); guessed != nullptr && guessed->is_array()) {
          for (const auto& entry : *guessed) {
            if (playerId(entry, "username") == ownId_) existingUserFlag = true;
          }
        }
        const auto answerFile = text(other, "answerFile");
        // A missing counter counts as 0, the value that onRoundStart passes for a drawing followed
        // from its beginning.
        const std::int64_t counter = wholeNumber(other, "counter").value_or(0);
        ui_.answerString = answerFile.value_or("");
        timerAssets_ = screen_->createDrawingTimerUI();
        timerRunning_ = true;
        // The player guessed this word before joining again: the drawing shows without the
        // guessing box and without hints, and roundGuessed_ keeps onRoundEnd from reporting the
        // word as not guessed.
        if (existingUserFlag) {
          screen_->removeAnimationLoadingDrawing();
          screen_->drawInstant(counter);
          context_->replayer.startStop();
          screen_->invisibleGuessingBox();
          ui_.guessedFlag = true;
          roundGuessed_ = true;
          return;
        }
        const json* bonus = member(other, "bonusRound");
        // Anything present that is neither null nor false counts as a bonus round here, so a text
        // or a number does too.
        const bool bonusRound = bonus != nullptr && !bonus->is_null() && *bonus != false;
        // The time left comes from progress pushes. Before the first one it is empty and no banner
        // shows; with 4.9 seconds left the banner is skipped as well, with 5 it shows.
        if (roundSecondsLeft_ && *roundSecondsLeft_ >= 5 && bonusRound) {
          bonusUIClass_->createBonusRoundUI(text(other, "roundType"), screen_->bonusGroup().lock().get());
          if (auto type = text(reply, "roundType")) context_->replayer.setRoundType(*type);
          scope_->after(kBonusShowMs, [this] { bonusUIClass_->clear(); });
        }
        screen_->removeAnimationLoadingDrawing();
        screen_->drawInstant(counter);
        context_->replayer.startStop();
        std::optional<HintRecord> hint;
        if (const json* h = member(other, "hint")) hint = HintRecord::read(*h);
        setupHints(answerFile, hint);
      }));
}

void RoundScene::setupHints(const std::optional<std::string>& answerFile,
                            const std::optional<HintRecord>& hint) {
  // Both parts are needed, since the letter is looked up in the answer. Without a usable index the
  // panels get position 0 and no letter, but still cat and desc. The drawing group has to exist,
  // as its handle is dereferenced directly.
  if (!answerFile || !hint) return;
  const auto letter = hint->charIndex ? letterHint(*answerFile, *hint->charIndex) : std::nullopt;
  screen_->hintBar().setupHintPanels(*screen_->drawingGrp().lock(), letter ? letter->position : 0,
                                     hint->cat.value_or(""), letter ? letter->letter : "",
                                     hint->desc.value_or(""));
}

// Fills the leaderboard, and first makes it when a join finds none. After a round end the board
// and its group already stand, so both creating branches are passed over and just the contents are
// added.
void RoundScene::createaLeaderBoard() {
  // With more than a second left the round is still running: 1.5 stops here, while 1 or an unknown
  // time goes on.
  if (roundSecondsLeft_ && *roundSecondsLeft_ > 1) return;
  ui_.disableFlag = false;
  // Cleared at the end of this method and set again by onReplayStart, so repeated calls between
  // two rounds do not build the contents twice.
  if (!leaderBoardPending_) return;
  screen_->clear();
  screen_->hintBar().removeHintPanels();
  screen_->guessBackVisible();
  // Puts the new board's group into the view and publishes it through ui_. `slide` says whether
  // the view also moves over to it, which the branch that merely replaces a lost group leaves out.
  const auto takeGroup = [this](bool slide) {
    leaderBoardGrp_ = leaderBoardUI_->leaderboardGroup();
    view().insert(leaderBoardUI_->leaderboardGroup());
    ui_.leaderBoardGroup = leaderBoardGrp_;
    ui_.isLeaderBoard = true;
    ui_.isLeaderBoardHeartFlag = true;
    if (!slide) return;
    if (ui_.drawingGrpFlag) {
      screen_->friendsPanel().drawingTransition(*leaderBoardGrp_.lock(), true);
    } else {
      screen_->keyboard().keyBoardTransition(false);
    }
    changeHeartBarAxis(true);
  };
  if (!leaderBoardUI_) {
    leaderBoardUI_ = newLeaderboard();
    takeGroup(true);
  }
  if (!leaderBoardGrp_.lock()) {
    leaderBoardUI_ = newLeaderboard();
    takeGroup(false);
  }
  // The celebration lasts 5000 ms, so one begun in the round's last seconds would still be running
  // here.
  screen_->effects().removeAnimation();
  // The temporary lock ends with this statement; the pointer stays good because the view holds the
  // group.
  auto* group = leaderBoardGrp_.lock().get();
  leaderBoardUI_->setBackground(group);
  leaderBoardUI_->createTitleAndSeparator(group);
  header_ = leaderBoardUI_->createHeartAndFriendRequest(
      group, context_->player.hearts().value_or(0),
      static_cast<std::int64_t>(context_->player.pendingFriendRequests()));
  leaderBoardUI_->getHeartBarTable(*heartBarUI_);
  if (auto icon = header_->requestIcon.lock()) {
    icon->setTouchListener([this](const engine::TouchEvent& e) {
      // The icon answers when a touch ends and more than 2 seconds of the countdown remain. Until
      // the first countdown push the time is unknown and the touch does nothing.
      if (e.phase == engine::TouchEvent::Phase::Ended && countdownSeconds_ && *countdownSeconds_ > 2) {
        screen_->friendsPanel().frndRequestFunction();
      }
      return true;
    });
  }
  bottom_ = leaderBoardUI_->createBottomArea(group, [this] { leaveToMainMenu(); });
  // By the time the delay is over, a replay start may have reset bottom_ or removed the button, so
  // both are tested.
  scope_->after(kReturnButtonDelayMs, [this] {
    if (!bottom_) return;
    if (auto button = bottom_->returnButton.lock()) button->setVisible(true);
  });
  // The login variant needs no ranking, so it is drawn at once; a named player's area waits for
  // buildFriendsRanking.
  if (!context_->player.userName()) {
    leaderBoardUI_->createFriendsRankArea(group, false, std::nullopt, [this] { showLoginPrompt(); }, {});
    frndRankAreaGrp_ = leaderBoardUI_->friendRankGroup();
  }
  leaderBoardPending_ = false;
}

// Each board is made here so that none lacks the way to the shop. showAd is added by onRoundEnd
// alone, so a board made on joining has none.
std::unique_ptr<LeaderboardScreen> RoundScene::newLeaderboard() {
  auto board = std::make_unique<LeaderboardScreen>(*context_);
  board->openShop = [this] { openShop(); };
  return board;
}

// The shop dialog is made at its first use and then kept for the life of the scene, unlike the
// login dialog, which is made anew for each prompt.
void RoundScene::openShop() {
  if (!shopDialog_) shopDialog_ = std::make_unique<PopUp>(*context_);
  shopDialog_->openShop();
}

// Moves the heart bar between its places in the round and on the leaderboard. The vertical step is
// relative, so each move to the leaderboard needs one back; onReplayStart makes the return move
// just when a leaderboard was up.
void RoundScene::changeHeartBarAxis(bool toLeaderboard) {
  auto bar = screen_->heartBarGroup().lock();
  if (!bar || !heartBarUI_->group().lock()) return;
  const Size v = context_->view();
  if (!toLeaderboard) {
    bar->setY(bar->y() + kHeartBarShift);
    // With both flags set the bar slides back through the friends panel's transition; otherwise it
    // jumps to x 0.
    if (ui_.isClosed && ui_.closeSlideFlag) {
      screen_->friendsPanel().heartBarTransition(*bar, false);
    } else {
      bar->setX(0);
      if (ui_.drawingGrpFlag) ui_.isClosed = true;
    }
    return;
  }
  bar->setY(bar->y() - kHeartBarShift);
  // In a view 1000 wide this gives -(0.57 * 1000 - 260) = -310 with drawingGrpFlag set, and -670
  // without it.
  bar->setX(ui_.drawingGrpFlag ? -(kHeartBarLeaderboardShrunk * v.width - kHeartBarLeaderboardShrunkRight)
                               : -kHeartBarLeaderboardFull * v.width);
}

// The ranks arrive by two ways, as a push and as the reply to the request in onRanking. Both
// callers test friendsRankPending_ first, and clearing it here makes the later one do nothing.
void RoundScene::buildFriendsRanking(const FriendsRanks& ranks) {
  auto* group = leaderBoardGrp_.lock().get();
  if (!context_->player.userName()) {
    leaderBoardUI_->createFriendsRankArea(group, false, std::nullopt, [this] { showLoginPrompt(); }, {});
  } else {
    leaderBoardUI_->createFriendsRankArea(group, true, ranks, {},
                                          [this] { screen_->friendsPanel().frndListFunction(); });
  }
  frndRankAreaGrp_ = leaderBoardUI_->friendRankGroup();
  friendsRankPending_ = false;
}

// The entrance for the round's pushes: it sorts the body into its kind, stops the repeated join
// when the kind shows that the channel is reached, and calls the handler.
void RoundScene::onRoundMessage(const json& body) {
  if (tornDown_ || !screen_) return;
  const RoundPush push = readRoundPush(body);
  // The kinds that only the round's channel hears: rankings may come to the player alone, after a join
  // between rounds.
  const bool ofTheChannel = std::visit(
      [](const auto& p) {
        using T = std::decay_t<decltype(p)>;
        // A new push kind that belongs to the channel has to be added here, or joinChannel keeps
        // repeating although such pushes arrive.
        return std::is_same_v<T, round_push::RoundStart> || std::is_same_v<T, round_push::Progress> ||
               std::is_same_v<T, round_push::RoundEnd> || std::is_same_v<T, round_push::ReplayStart> ||
               std::is_same_v<T, round_push::Countdown> || std::is_same_v<T, round_push::PublicChatLine>;
      },
      push);
  if (ofTheChannel) scope_->cancel(channelWait_);
  // The chain has no final else, so Ignored, and any kind added to RoundPush without a branch
  // here, passes without effect and without a compile error.
  std::visit(
      [this](const auto& p) {
        using T = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<T, round_push::RoundStart>) {
          onRoundStart(p);
        } else if constexpr (std::is_same_v<T, round_push::Progress>) {
          onProgress(p);
        } else if constexpr (std::is_same_v<T, round_push::RoundEnd>) {
          onRoundEnd(p);
        } else if constexpr (std::is_same_v<T, round_push::ReplayStart>) {
          onReplayStart();
        } else if constexpr (std::is_same_v<T, round_push::Verdict>) {
          onVerdict(p);
        } else if constexpr (std::is_same_v<T, round_push::Ranking>) {
          onRanking(p);
        } else if constexpr (std::is_same_v<T, round_push::FriendsRanking>) {
          if (p.user == ownId_ && friendsRankPending_ && leaderBoardUI_) buildFriendsRanking(p.ranks);
        } else if constexpr (std::is_same_v<T, round_push::Countdown>) {
          onCountdown(p);
        } else if constexpr (std::is_same_v<T, round_push::PublicChatLine>) {
          if (PublicChat* chat = screen_->publicChat())
            chat->addMessagesToPublicScrollView(p.msg, p.guessFlag);
        } else if constexpr (std::is_same_v<T, round_push::FriendListChange>) {
          onFriendListChange(p);
        } else if constexpr (std::is_same_v<T, round_push::PrivateMessage>) {
          if (p.uid == ownId_ && p.sndID && p.msg) {
            // A sender whose name is not known is shown by id.
            const auto name = screen_->friendsPanel().getUsernameData(*p.sndID).value_or(*p.sndID);
            screen_->friendsPanel().receivedMsgFromServer(*p.sndID, *p.msg, name);
          }
        } else if constexpr (std::is_same_v<T, round_push::FriendRequest>) {
          // A push without the list stores an empty one in place of the present requests.
          context_->player.setPendingFriends(p.pending.value_or(std::vector<std::string>{}));
          if (p.sndID) {
            // The id is copied into the task because the push is gone once this call returns, and
            // the queue may run the work later.
            queueTask(
                [this, id = *p.sndID] { screen_->friendsPanel().createFriendsUINew({id}, false, true); });
          }
        }
      },
      push);
}

// Starts following a new drawing from its beginning. The points were handed to the replayer
// earlier, by the countdown's prefetch or by the join; this push brings the answer, the hint and
// the bonus settings.
void RoundScene::onRoundStart(const round_push::RoundStart& push) {
  context_->log(analytics_events::kRoundStart);
  if (push.answerFile) ui_.answerString = *push.answerFile;
  screen_->removeAnimationLoadingDrawing();
  timerAssets_ = screen_->createDrawingTimerUI();
  screen_->drawInstant(0);
  // The text stays blank until the first progress push brings a time.
  if (auto timer = timerAssets_->timerText.lock()) timer->setText("");
  if (auto base = timerAssets_->timerBackGround.lock()) {
    if (auto* parent = base->parent()) parent->toFront(base.get());
  }
  timerRunning_ = true;
  if (push.bonusRound) {
    // The type is copied because `push` does not outlive this call. The second timer starts when
    // the banner appears, so the banner goes kBonusDelayMs plus kBonusShowMs after the round
    // start.
    scope_->after(kBonusDelayMs, [this, type = push.roundType] {
      bonusUIClass_->createBonusRoundUI(type, screen_->drawingGrp().lock().get());
      context_->replayer.setRoundType(type.value_or(""));
      scope_->after(kBonusShowMs, [this] { bonusUIClass_->clear(); });
    });
  }
  if (!screen_->hintBar().exists()) {
    setupHints(push.answerFile, push.hint);
  } else {
    // A bar that outlived the last round shows the hearts of now, not of its last refresh.
    screen_->hintBar().setHeartCount(context_->player.hearts());
  }
}

void RoundScene::onProgress(const round_push::Progress& push) {
  // Runs for every progress push, before the timer's tests, so the drawing advances even when the
  // time is missing or unchanged.
  screen_->createDrawingUI(push.first, push.last, push.total, push.de);
  if (push.allUserCount && push.guessedUserCount) {
    screen_->showGuessedCounter(*push.guessedUserCount, *push.allUserCount);
  }
  if (!timerRunning_ || !push.sec || !timerAssets_) return;
  const double t = *push.sec / kMsPerSecond;
  // The time comes in milliseconds, so 9000 is 9 seconds. A second push with 9000 stops here,
  // which keeps the pulse and the tick to one for each value.
  if (prevTime_ == t) return;
  prevTime_ = t;
  roundSecondsLeft_ = t;
  auto timer = timerAssets_->timerText.lock();
  if (timer) {
    timer->setText(secondsText(t));
    // The infinite height means that just the width can make the text shrink.
    timer->shrinkToFit({InGameScreen::kTimerDigitsWidth, std::numeric_limits<float>::infinity()});
    timer->setVisible(true);
    // The background comes to the front first and the text after it, so the digits end up on top.
    if (auto base = timerAssets_->timerBackGround.lock()) {
      if (auto* parent = base->parent()) parent->toFront(base.get());
    }
    if (auto* parent = timer->parent()) parent->toFront(timer.get());
  }
  // In the last second input is locked and no more hints can be bought.
  if (t <= 1) {
    ui_.disableFlag = true;
    if (screen_->hintBar().exists()) screen_->hintBar().disableHintButton();
  }
  if (t <= kTimerWarnSeconds) {
    if (timer) {
      // The digits shrink to half in 100 ms and grow back in 300 ms. The second step holds a weak
      // handle because the text may be removed during the first.
      scope_->transition(timer, {.xScale = kPulseScale,
                                 .yScale = kPulseScale,
                                 .timeMs = kPulseDownMs,
                                 .onComplete = [this, weak = engine::Handle<engine::Text>(timer)] {
                                   if (auto t2 = weak.lock()) {
                                     scope_->transition(t2, {.xScale = 1, .yScale = 1, .timeMs = kPulseUpMs});
                                   }
                                 }});
    }
    context_->play(Sound::Timer);
  }
  // Zero lies in the warning range too, so this sound joins the tick played just above.
  if (t == 0) context_->play(Sound::TimeUp);
}

void RoundScene::onRoundEnd(const round_push::RoundEnd& push) {
  context_->log(analytics_events::kDrawingEnded);
  context_->log(analytics_events::kRoundEnd);
  auto& prefs = game_->preferences();
  const auto saved = prefs.value(preference_keys::kRateGamesPlayed);
  // The preference is stored as JSON; a missing value, or one that is no whole number, counts as 0
  // games.
  const std::int64_t rated = saved ? json_fields::wholeNumber(*saved).value_or(0) : 0;
  prefs.save(preference_keys::kRateGamesPlayed, rated + 1);
  context_->player.setRateGamesPlayed(context_->player.rateGamesPlayed() + 1);
  // The counters above have already risen, so they count each round end push, even one that stops
  // here because more than a second is left.
  if (roundSecondsLeft_ && *roundSecondsLeft_ > 1) return;

  screen_->hideGuessedCounter();
  // Stays locked until createaLeaderBoard, at the end of this method, or a countdown above 1
  // second lifts it.
  ui_.disableFlag = true;
  context_->replayer.reset();
  context_->replayer.stop();
  screen_->effects().removeHintAnims();
  context_->player.updateConsecutiveGames();
  screen_->removeAnimationLoadingDrawing();
  auto& keyboard = screen_->keyboard();
  // The layout is noted while the keys still stand, so that a chat or a search gets its own back.
  keyboard.beforeSetKeyBoardToChat();
  screen_->removeKeyBoardComponents();
  keyboard.createKeyBoardUI(ui_.closeSlideFlag, true);
  keyboard.setKeyBoardToChat();
  screen_->deletePreviousDrawing();
  // A second round end while the leaderboard shows keeps that leaderboard.
  if (leaderBoardGrp_.lock()) return;

  // The board and its group are set up here, so that createaLeaderBoard finds both and adds just
  // the contents.
  leaderBoardUI_ = newLeaderboard();
  leaderBoardUI_->showAd = [this] { showAd(); };
  screen_->clear();
  screen_->hintBar().removeHintPanels();
  screen_->guessBackVisible();
  auto group = view().add<engine::Group>().lock();
  if (context_->wideIos()) group->setX(kIosShift);
  leaderBoardGrp_ = group;
  ui_.leaderBoardGroup = group;
  ui_.isLeaderBoard = true;
  ui_.isLeaderBoardHeartFlag = true;
  if (ui_.drawingGrpFlag) {
    screen_->friendsPanel().drawingTransition(*group, true, true);
  } else {
    keyboard.keyBoardTransition(false);
  }
  changeHeartBarAxis(true);
  // Built after updateConsecutiveGames has run, so that both requests below carry the updated
  // count.
  const json games{{"username", ownId_}, {"games", context_->player.consecutiveGames()}};
  if (!roundGuessed_) {
    // The second request is sent from the reply to the first, so the server has answered the
    // not-guessed count before the games are updated. After a right guess just the second one is
    // needed.
    context_->network.request(routes::kNotGuessedCounter, json(games),
                              scope_->guard([this, games](const json&) {
                                context_->network.request(routes::kUpdateGamesAndEverything, json(games));
                              }));
    context_->play(Sound::NotGuessed);
    screen_->wordNotGuessedUI(upper(push.rightAnswer.value_or("")));
    scope_->after(kNotGuessedMs, [this] {
      screen_->removeWrongGuessed();
      if (timerAssets_) {
        if (auto timer = timerAssets_->timerText.lock()) timer->setVisible(false);
      }
    });
  } else {
    context_->network.request(routes::kUpdateGamesAndEverything, json(games));
    if (timerAssets_) {
      if (auto timer = timerAssets_->timerText.lock()) timer->setVisible(false);
    }
  }
  createaLeaderBoard();
}

// Clears the way for the next drawing. When a leaderboard is up it is taken down and the view and
// the heart bar go back to their round positions; in either case the flags for the next
// leaderboard are set again.
void RoundScene::onReplayStart() {
  ui_.disableFlag = true;
  // Lets the next countdown fetch a drawing again.
  drawItLinkCalled_ = false;
  auto& replayer = context_->replayer;
  replayer.play();
  replayer.startStop();
  replayer.drawIt();
  replayer.isDrawing();
  if (leaderBoardGrp_.lock()) {
    if (leaderBoardUI_) leaderBoardUI_->clear();
    ui_.isLeaderBoardHeartFlag = false;
    roundGuessed_ = false;
    ui_.guessedFlag = false;
    // Uses the ids that onRanking noted, so the picture files of one leaderboard do not pile up
    // over the rounds.
    if (!lastTopGuessers_.empty()) deleteProfilePicDatabase(lastTopGuessers_);
    removeGroup(leaderBoardGrp_);
    leaderBoardUI_.reset();
    header_.reset();
    bottom_.reset();
    ui_.disableFlag = true;
    screen_->animationForLoadingDrawing(false);
    scope_->after(kInputLockMs, [this] { ui_.disableFlag = false; });
    screen_->visibleDrawingGroup(true);
    ui_.isLeaderBoard = false;
    removeGroup(frndRankAreaGrp_);
    ui_.leaderBoardGroup = {};
    auto drawing = screen_->drawingGrp().lock();
    // With both flags set nothing slides and isClosed is cleared; with drawingGrpFlag alone the
    // drawing makes the transition with false; with closeSlideFlag alone it makes the one with
    // true and isClosed is cleared; with neither nothing moves.
    if (ui_.drawingGrpFlag) {
      if (ui_.closeSlideFlag) {
        ui_.isClosed = false;
      } else if (drawing) {
        screen_->friendsPanel().drawingTransition(*drawing, false);
      }
    } else if (ui_.closeSlideFlag) {
      if (drawing) screen_->friendsPanel().drawingTransition(*drawing, true);
      ui_.isClosed = false;
    }
    // Has to follow the block above, because it reads isClosed. With both flags set it finds
    // isClosed false, puts the bar at x 0 and sets isClosed again.
    changeHeartBarAxis(false);
  }
  leaderBoardPending_ = true;
  friendsRankPending_ = true;
  if (timerAssets_) {
    if (auto timer = timerAssets_->timerText.lock()) timer->setVisible(true);
  }
  screen_->visibleDrawingGroup(false);
  scope_->after(kReplayLockMs, [this] { ui_.disableFlag = false; });
}

// Handles the answer to the player's own guess; verdicts on others are dropped, and a text other
// than the two known ones changes nothing.
void RoundScene::onVerdict(const round_push::Verdict& push) {
  if (push.username != ownId_) return;
  if (push.guessedAnswer == "guessed") {
    if (!ui_.closeSlideFlag) screen_->keyboard().keyBoardTransition(false);
    screen_->invisibleGuessingBox();
    // Whether a hint was bought this round, not the balance: hearts can arrive from elsewhere meanwhile.
    if (!screen_->hintBar().hintIsClicked()) {
      context_->network.notify(routes::kGuessedWithoutHint, json{{"uid", ownId_}});
    }
    // A right guess confirmed at 0 seconds, or before any time is known, still counts as guessed
    // below but brings no celebration and adds no hearts here.
    if (roundSecondsLeft_ && *roundSecondsLeft_ > 0) {
      context_->play(Sound::Guessed);
      std::optional<std::string> timeText;
      // 12345 gives "12s 345ms" and 5007 gives "5s 7ms", since the milliseconds are not padded.
      if (push.usedTime) timeText = fmt::format("{}s {}ms", *push.usedTime / 1000, *push.usedTime % 1000);
      screen_->effects().createAnimation(upper(push.rightAnswer.value_or("")), timeText, push.hearts,
                                         screen_->drawingGrp().lock().get());
      context_->log(analytics_events::kGuessed);
      // The hearts won are added to the local balance at once, and an unknown balance counts as 0.
      if (push.hearts) context_->player.setHearts(context_->player.hearts().value_or(0) + *push.hearts);
      greyOutHintButton();
    }
    roundGuessed_ = true;
    ui_.guessedFlag = true;
  } else if (push.guessedAnswer == "Wrong guessed") {
    roundGuessed_ = false;
    ui_.guessedFlag = false;
  }
}

void RoundScene::greyOutHintButton() {
  if (!screen_->hintBar().exists()) return;
  screen_->hintBar().disableHintButton();
  screen_->hintBar().greyOutHintButton();
}

// Draws the top ranking once for each board: a later push finds it created and stops. It then asks
// for the friends' ranks, which fill the area beside it.
void RoundScene::onRanking(const round_push::Ranking& push) {
  if (!leaderBoardUI_ || leaderBoardUI_->leaderBoardCreated()) return;
  if (push.list) {
    lastTopGuessers_.clear();
    for (const auto& record : *push.list) lastTopGuessers_.push_back(record.id);
  }
  leaderBoardUI_->createTopRankArea(leaderBoardGrp_.lock().get(),
                                    push.list.value_or(std::vector<RankRecord>{}), push.rank.value_or(0),
                                    push.max.value_or(0));
  context_->network.request(
      routes::kGetFriendsRank, json{{"uid", ownId_}}, scope_->guard([this](const json& reply) {
        // By the time of the reply a replay start may have removed the board, or a push may
        // already have filled the friends area.
        if (playerId(reply, "user") != ownId_ || !friendsRankPending_ || !leaderBoardUI_) {
          return;
        }
        FriendsRanks ranks;
        if (const json* online = member(reply, "friendsOnlineRank")) {
          ranks.online = RankRecord::readList(*online);
        }
        if (const json* offline = member(reply, "friendsOfflineRank")) {
          ranks.offline = RankRecord::readList(*offline);
        }
        buildFriendsRanking(ranks);
      }));
}

// Runs on each tick of the pause between rounds. Several steps hang on an exact number of seconds:
// 1000 ms gives exactly 1 and locks input, 1500 gives 1.5 and unlocks it, and 500 leaves the lock
// as it was.
void RoundScene::onCountdown(const round_push::Countdown& push) {
  if (!push.timer) return;
  const double seconds = *push.timer / kMsPerSecond;
  countdownSeconds_ = seconds;
  // onOtherUser reads this to leave the leaderboard out when a join falls so late; startRoundScene
  // clears it.
  if (seconds < kEndOfCountdownSeconds) atTheEndUser_ = true;
  if (seconds == 1) ui_.disableFlag = true;
  if (seconds > 1) ui_.disableFlag = false;
  if (seconds == 0) {
    ui_.disableFlag = true;
    // The handler captures the player state and not the scene, so it needs no guard from the scope
    // and does not depend on the scene still being there.
    context_->network.request(routes::kGetProfileData, json{{"uid", ownId_}},
                              [state = &context_->player](const json& reply) {
                                // A refusal never replaces the stored profile.
                                if (member(reply, "code") != nullptr) return;
                                if (auto profile = ProfileRecord::read(reply)) state->setProfile(profile);
                              });
  }
  if (seconds == kMaintenanceCheckSeconds) {
    const auto& settings = game_->settings();
    const auto url = fileStoreUrl(settings.fileStore, settings.isIos() ? ConnectProcedure::kStatusPathIos
                                                                       : ConnectProcedure::kStatusPath);
    // A request that fails, a status other than 200, or a file that cannot be read or has no
    // `test` set leaves the round running.
    context_->network.network().http().get(url, scope_->guard([this](const platform::HttpResponse& r) {
      if (r.error || r.status != kHttpOk) return;
      const auto status = StatusFile::read(r.body);
      if (!status || !status->test) return;
      scope_->after(kMaintenanceDelayMs, [this] { context_->network.showMaintenance(); });
    }));
  }
  // The test is a range and not one exact second, so after a failed fetch, which clears
  // drawItLinkCalled_, the next tick tries again.
  if (seconds <= kPrefetchFromSeconds && !drawItLinkCalled_ && push.link && *push.link != kLeaderLink) {
    prefetchNextDrawing(*push.link);
  }
  // The lines below belong to the leaderboard's bottom area; the steps above also matter without
  // one.
  if (!bottom_) return;
  const std::string line = std::string(kCountdownText) + secondsText(seconds);
  if (auto black = bottom_->countdownBlack.lock()) black->setText(line);
  if (auto red = bottom_->countdownRed.lock()) {
    red->setText(line);
    // The red line fades out and in again over 500 + 500 ms. The black one carries the same text,
    // so the countdown can be read meanwhile.
    scope_->transition(
        red,
        {.alpha = 0.0f, .timeMs = kBlinkMs, .onComplete = [this, weak = engine::Handle<engine::Text>(red)] {
           if (auto r = weak.lock()) scope_->transition(r, {.alpha = 1.0f, .timeMs = kBlinkMs});
         }});
  }
}

void RoundScene::prefetchNextDrawing(const std::string& link) {
  context_->replayer.setData({});
  // Set before the download starts, so that the ticks arriving meanwhile do not begin a second
  // one.
  drawItLinkCalled_ = true;
  context_->network.download(
      *scope_, link, std::string(kDrawingArchive),
      [this](std::size_t bytes) {
        // An archive below kMinDrawingBytes is turned down before it is unpacked; one of exactly
        // that size is accepted.
        if (bytes < kMinDrawingBytes) {
          drawItLinkCalled_ = false;
          context_->replayer.setData({});
          return;
        }
        std::optional<std::string> first;
        context_->network.unzip(std::string(kDrawingArchive),
                                [&first](const std::string& entry) { first = entry; });
        std::optional<json> value;
        if (first && !first->empty()) value = context_->network.readJsonForTextFile(*first);
        auto points = value ? DrawingPoint::readAll(*value) : std::nullopt;
        if (!points) {
          // Counts as a failed download: the next countdown tick tries again.
          drawItLinkCalled_ = false;
          return;
        }
        context_->log(analytics_events::kDrawingLoaded);
        context_->replayer.setData(std::move(*points));
      },
      [this] { drawItLinkCalled_ = false; });
}

void RoundScene::onFriendListChange(const round_push::FriendListChange& push) {
  using Kind = round_push::FriendListChange::Kind;
  if (push.uid != ownId_) return;
  auto& player = context_->player;
  // AddAsFriend hands the optional lists on as they came, while Block and Unfriend turn a missing
  // friends list into an empty one.
  switch (push.kind) {
    case Kind::AddAsFriend:
      player.setFriends(push.friends);
      player.setPendingFriends(push.pending);
      if (push.sndID) {
        queueTask(
            [this, id = *push.sndID] { screen_->friendsPanel().createFriendsUINew({id}, true, false); });
      }
      return;
    case Kind::Block:
    case Kind::Unfriend:
      player.setFriends(push.friends.value_or(std::vector<std::string>{}));
      if (push.sndID) queueTask([this, id = *push.sndID] { screen_->friendsPanel().unFriendNBlock(id); });
      return;
  }
}

// Runs friends panel work through the game's queue. done is called as soon as the work returns, so
// the work must not leave anything to finish later. Without a queue it is dropped.
void RoundScene::queueTask(std::function<void()> work) {
  TaskQueue* tasks = game_->tasks();
  if (tasks == nullptr) return;
  tasks->execute(scope_->guard([work = std::move(work)](const TaskQueue::Done& done) {
    work();
    done();
  }));
}

void RoundScene::deleteProfilePicDatabase(const std::vector<std::string>& ids) {
  const auto& folder = game_->engine().directories().temporary;
  for (const auto& id : ids) {
    std::error_code ec;
    // The overload with an error code does not throw for file system errors, so a picture that was
    // never stored or is already gone does not stop the loop.
    std::filesystem::remove(folder / picture_cache::fileFor(id, picture_cache::kRankingSuffix, false), ec);
  }
}

// Sets what happens when the app is suspended and comes back. A short break rejoins the friend
// channel and fetches the chat; a long one leaves the round and enters it again over a new
// connection.
void RoundScene::resumeFunction() {
  SystemEvents* events = game_->systemEvents();
  if (events == nullptr) return;
  events->setPause(scope_->guard([this] {
    context_->network.notify(routes::kRemoveFromFriendChannel, json{{"uid", ownId()}});
    pauseTime_ = std::floor(game_->engine().clock().wallMs() / kMsPerSecond);
  }));
  events->setResume(scope_->guard([this] {
    // Both times are cut to whole seconds before the subtraction, so a pause at 10.9 and a return
    // at 12.1 count as 2 seconds.
    const double elapsed = std::floor(game_->engine().clock().wallMs() / kMsPerSecond) - pauseTime_;
    if (elapsed < kLongSuspendSeconds) {
      const std::string id = ownId();
      context_->network.notify(routes::kAddToFriendChannel, json{{"uid", id}});
      context_->network.request(routes::kGetChat, json{{"uid", id}}, scope_->guard([this](const json& reply) {
        const json* chat = member(reply, "chat");
        if (chat == nullptr || !chat->is_array()) return;
        // Each entry is a list with the sender first and the messages after it: ["7", "hi",
        // "there"] delivers two messages from 7. Entries of another shape are skipped.
        for (const auto& entry : *chat) {
          if (!entry.is_array() || entry.empty()) continue;
          const auto sender = playerId(entry[0]);
          if (!sender) continue;
          for (std::size_t i = 1; i < entry.size(); ++i) {
            if (entry[i].is_string()) {
              screen_->friendsPanel().receivedMsgFromDatabase(*sender, entry[i].get<std::string>());
            }
          }
        }
      }));
      scope_->after(kHooksAgainMs, [this] { resumeFunction(); });
      return;
    }
    Game* game = game_;
    tearDownRound(Road::LongSuspend);
    game->engine().scenes().gotoScene(std::string(scene_names::kRound), RoundParams{.reconnect = true});
  }));
}

// Decides, after fetching fresh profile data, whether to show the prompt for a rating. With a
// threshold of 5 and an interval of 3, a player with 6 games sees it when the counter is 6 but not
// when it is 7.
void RoundScene::showAd() {
  context_->network.request(
      routes::kGetProfileData, json{{"uid", ownId_}}, scope_->guard([this](const json& reply) {
        auto& player = context_->player;
        const std::int64_t games = wholeNumber(reply, "games_played").value_or(player.gamesPlayed());
        const std::int64_t threshold = player.rateUsThreshold().value_or(kDefaultRateUsThreshold);
        const std::int64_t interval = player.rateUsInterval().value_or(kDefaultRateUsInterval);
        const std::int64_t counter = player.rateGamesPlayed();
        // An interval of 0 (or below) asks for no prompt.
        if (interval <= 0 || threshold > games || counter % interval != 0) return;
        // Any stored value under this key, whatever it is, keeps the prompt away.
        if (game_->preferences().value(preference_keys::kRateUs)) return;
        Popup* popup = game_->popup();
        if (popup == nullptr) return;
        PopupOptions options;
        options.rateUs = true;
        // The chat fields are hidden while the prompt is shown and come back when it reports that
        // it no longer is.
        popup->show(options, true, scope_->guard([this](bool shown) {
          screen_->friendsPanel().setChatFieldsVisible(!shown);
        }));
      }));
}

void RoundScene::showLoginPrompt() {
  context_->log("button_leaderBoard_login");
  // The scene holds the dialog, which lies above every scene, so that it goes when the round ends.
  loginDialog_ = std::make_unique<PopUp>(*context_);
  // The first callback leaves the round for the main menu; the second stays and sets the round's
  // system hooks and listeners again.
  loginDialog_->openLogin(scope_->guard([this] {
    loginDialog_->destroyPopUp();
    Game* game = game_;
    tearDownRound(Road::SignedIn);
    game->engine().scenes().gotoScene(std::string(scene_names::kMainMenu), MainMenuParams{.play = false});
  }),
                          scope_->guard([this] {
                            resumeFunction();
                            setCallbackForOnChat();
                          }));
}

void RoundScene::leaveToMainMenu() {
  screen_->effects().removeSpinnerAnimation();
  // The pointer is copied because the teardown removes the scene. The menu is entered with play
  // set, unlike after a login.
  Game* game = game_;
  tearDownRound(Road::ReturnButton);
  game->engine().scenes().gotoScene(std::string(scene_names::kMainMenu), MainMenuParams{.play = true});
}

void RoundScene::destroy() {
  // Does nothing after another road has released the round, including when the call comes from
  // that road's own removal of the scene.
  if (!tornDown_ && context_) tearDownRound(Road::Destroy);
}

// Every road out of the round releases the round in the same order; the roads differ in whether the
// replayer, the connection and the listener set go too. The scene itself is removed last of what needs it,
// so nothing of it is touched afterwards.
void RoundScene::tearDownRound(Road road) {
  if (tornDown_ || !context_) return;
  // Set before anything is released, so that a call arriving in the middle of the teardown returns
  // at once.
  tornDown_ = true;
  // These references are taken now because context_ goes with the scene, while the network and the
  // replayer are still needed after that.
  NetworkFacade& network = context_->network;
  DrawingReplayer& replayer = context_->replayer;
  Game& game = *game_;
  // The notice has to go out while the connection is still open; some roads close it further down.
  network.notify(routes::kRemoveFromChannel, json{{"uid", ownId()}});
  if (road != Road::ReturnButton) screen_->resetDraw();
  screen_->clear();
  screen_->clearForScene();
  screen_->removeAnimationLoadingDrawing();
  heartBarUI_->clear();
  screen_->removeDrawingAndKeyboard();
  removeGroup(friendsPanelGroup_);
  if (road == Road::ReturnButton) {
    screen_->friendsPanel().deletFriendsAndRequest();
    removeGroup(frndRankAreaGrp_);
  }
  if (leaderBoardUI_) leaderBoardUI_->clear();
  removeGroup(leaderBoardGrp_);
  // A dialog open over the round goes with it, whichever road it takes.
  if (loginDialog_) loginDialog_->destroyPopUp();
  if (shopDialog_) shopDialog_->destroyPopUp();
  screen_->resetLocalVariables();
  screen_->clearTexter();
  if (TaskQueue* tasks = game.tasks()) tasks->clear();
  // Every timer, hook and reply of the scene ends here, so nothing of this round runs from the next scene.
  scope_->reset();
  // The hooks sit in an object of the game that outlives the scene, so they are emptied here.
  if (SystemEvents* events = game.systemEvents()) {
    events->setPause({});
    events->setResume({});
  }
  // The return button and the login keep the connection, since the menu follows directly; the
  // other three roads close it.
  const bool closes = road == Road::LongSuspend || road == Road::LostConnection || road == Road::Destroy;
  // On the destroy road the scene is already being removed, so it is not removed again.
  if (road != Road::Destroy) game.engine().scenes().removeScene(std::string(scene_names::kRound));
  // `this` is gone from here on unless this is the destroy road.
  if (closes) network.justDisconnect();
  // After the return button the listener set stays in place, but its callbacks are guarded by the
  // scope that was reset above.
  if (road != Road::ReturnButton) network.setEmptyCallbacks();
  if (closes) {
    replayer.stop();
    replayer.reset();
  }
}

}  // namespace varnolo::game
