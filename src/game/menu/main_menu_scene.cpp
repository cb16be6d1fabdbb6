/*
 * Runs the main menu from entry to the start of a round: `create` builds the widgets, starts two
 * refresh timers, asks the server for profile and progress and installs the lobby listeners.
 * Replies and pushes go into the player state, from which labels such as the statistics are then
 * filled. Callbacks wrapped by `scope_` fall silent when `destroy` resets it. A lost connection
 * leads through `reconnectFromMenu`, which hides the play button, connects again and restores the
 * listeners. Play goes through `startGame` to `leaveForRound`, which tears the menu down before
 * the scenes change.
 */
#include "game/menu/main_menu_scene.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/foundation/json_fields.hpp"

#include "engine/engine.hpp"
#include "game/account/player_state.hpp"
#include "game/dialogs/pop_up.hpp"
#include "game/foundation/analytics.hpp"
#include "game/foundation/popup.hpp"
#include "game/foundation/preferences.hpp"
#include "game/foundation/system_events.hpp"
#include "game/game.hpp"
#include "game/hearts/heart_bar.hpp"
#include "game/hearts/heart_gifting.hpp"
#include "game/hearts/reward_video_button.hpp"
#include "game/menu/avatar_swaps.hpp"
#include "game/network/connect_procedure.hpp"
#include "game/network/file_store.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"
#include "game/network/server_link.hpp"
#include "game/round/drawing_replayer.hpp"
#include "game/scene_names.hpp"

namespace varnolo::game {

namespace {

using nlohmann::json;

constexpr Color kInk = Color::rgb(0x2a1c12);
constexpr std::int64_t kMsPerSecond = 1000;

using json_fields::isTrue;
using json_fields::member;

// A null pointer stands for a field the object lacks. This helper and the two below accept it, so
// the result of `member` can be passed straight in.
std::optional<std::int64_t> wholeNumber(const json* value) {
  return value == nullptr ? std::nullopt : json_fields::wholeNumber(*value);
}

std::optional<std::string> playerId(const json* value) {
  return value == nullptr ? std::nullopt : json_fields::playerId(*value);
}

std::optional<std::vector<std::string>> idsOf(const json* value) {
  return value == nullptr ? std::nullopt : readPlayerIds(*value);
}

// A reply that carries `code` is the server's refusal.
bool refused(const json& reply) {
  // Only the presence of the field counts; its value is not looked at.
  return member(reply, "code") != nullptr;
}

std::string count(std::optional<std::int64_t> value) {
  return std::to_string(value.value_or(0));
}

// 850 ms reads "0s 850ms".
std::string fastestGuessText(std::optional<std::int64_t> ms) {
  if (!ms) return "0";
  // The milliseconds are not padded, since the units keep the parts apart: 3005 gives "3s 5ms".
  return std::to_string(*ms / kMsPerSecond) + "s " + std::to_string(*ms % kMsPerSecond) + "ms";
}

void setText(const engine::Handle<engine::Text>& text, std::string value) {
  // A label that is gone is skipped, so timers and late replies may call this without checking
  // what is still on screen.
  if (auto t = text.lock()) t->setText(std::move(value));
}

}  // namespace

// Tries the forms of a push in a fixed order: the hearts flag, then the three known names, then
// the two remaining flags. The first match decides the kind, and a push that matches nothing keeps
// `Kind::None`, which `onLobbyMessage` ignores.
LobbyPush LobbyPush::read(const json& push) {
  LobbyPush p;
  if (isTrue(push, "sendedHearts")) {
    p.kind = Kind::SentHearts;
    p.hearts = wholeNumber(member(push, "hearts"));
    return p;
  }
  // The same field has two shapes. For "addAsfriend" and "blockFriend" it is an object with lists
  // inside, while for "unfriend" and a friend request it is the id list itself.
  const json* lists = member(push, "pendingFrnds");
  // The string check must come before `get_ref`, which throws on a value of another type.
  if (const json* name = member(push, "name"); name != nullptr && name->is_string()) {
    const auto& text = name->get_ref<const std::string&>();
    if (text == "addAsfriend") {
      p.kind = Kind::AddAsFriend;
      p.friends = idsOf(lists != nullptr ? member(*lists, "friends") : nullptr);
      p.pending = idsOf(lists != nullptr ? member(*lists, "pendingFrnds") : nullptr);
    } else if (text == "blockFriend") {
      p.kind = Kind::BlockFriend;
      p.friends = idsOf(lists != nullptr ? member(*lists, "friends") : nullptr);
    } else if (text == "unfriend") {
      p.kind = Kind::Unfriend;
      p.friends = idsOf(lists);
    }
    // A name that is none of the three falls through to the flags below instead of ending the
    // read.
    if (p.kind != Kind::None) {
      p.uid = playerId(member(push, "uid"));
      return p;
    }
  }
  if (isTrue(push, "friendRequest")) {
    p.kind = Kind::FriendRequest;
    p.pending = idsOf(lists);
  } else if (isTrue(push, "sendMessage")) {
    p.kind = Kind::PrivateMessage;
  }
  return p;
}

// Makes nothing but the scope; the view and the other widgets exist only after `create`, which is
// why several methods test `view_` first.
MainMenuScene::MainMenuScene(const ScreenContext& context, ConnectRun connect, SocialSignIn signIn)
    : context_(context),
      connect_(std::move(connect)),
      signIn_(std::move(signIn)),
      scope_(context.engine.makeScope()) {}

std::unique_ptr<MainMenuScene> MainMenuScene::make(Game& game) {
  ServerLink* link = game.serverLink();
  // These three are dereferenced below without further checks, so a game that is not set up far
  // enough is stopped here with an exception.
  if (link == nullptr || game.playerState() == nullptr || game.textures() == nullptr) {
    throw std::logic_error("the main menu needs the server link, the player state and the textures");
  }
  const ScreenContext context{game,           game.engine(),   *game.textures(), *game.playerState(),
                              link->facade(), game.replayer(), game.audio(),     game.analytics()};
  return std::make_unique<MainMenuScene>(
      context, [link](std::function<void()> done) { link->procedure().connect(std::move(done)); },
      [link](AuthHandler::CheckResult result, AuthHandler::Failure failure) {
        link->auth().facebook(std::move(result), std::move(failure));
      });
}

MainMenuScene::~MainMenuScene() {
  // The game's key listener must not reach a menu that is gone.
  if (exitOpener_) context_.game.attachExitDialog(nullptr);
}

const BadgeRecord& MainMenuScene::badge() const {
  // Static, so that the reference returned before `create` stays valid after the call.
  static const BadgeRecord kNone;
  return view_ ? view_->badge().record() : kNone;
}

// Keeps only a pointer to the context, which therefore has to live at least as long as the opener.
MainMenuScene::ExitOpener::ExitOpener(const ScreenContext& context) : context_(&context) {}

MainMenuScene::ExitOpener::~ExitOpener() = default;

void MainMenuScene::ExitOpener::openExitDialog(const platform::KeyEvent& key) {
  // Each key event gets a new dialog, and the assignment releases the one opened before.
  dialog_ = std::make_unique<PopUp>(*context_);
  dialog_->openExit(key);
}

// Runs after something else has used the listeners and system hooks: the badge gets it as a hook,
// and both outcomes of the login dialog call it. It installs complete sets again, so running it
// twice in a row does no harm.
void MainMenuScene::giveMenuBack() {
  registerLobbyCallbacks();
  installSystemHooks();
}

// Order matters here. The view comes first because later steps place their widgets in it, the
// badge gets its hooks before its profile area is built, and the touch listener needs the badge
// group that building it yields.
void MainMenuScene::create(const std::any& params) {
  Game& game = context_.game;
  context_.log("action_MainMenuScene");
  game.backToExit = true;
  playBtnFlag_ = true;
  // What the menu builds below loads its atlases afresh.
  context_.textures.destroyAllTextures();
  context_.replayer.stop();
  context_.replayer.reset();
  installSystemHooks();

  view_ = std::make_unique<MainMenuView>(context_);
  heartBar_ = std::make_unique<HeartBar>(context_);
  rewardButton_ = std::make_unique<RewardVideoButton>(context_);
  // A gift's reply shows the new heart total at once.
  gifting_ = std::make_unique<HeartGifting>(context_, scope_->guard([this](std::int64_t hearts) {
    // The counter is created further down. The callback reads the member when a reply arrives, so
    // it finds the label made by then.
    setText(heartCounter_.heartCount, std::to_string(hearts));
  }));
  view_->pages().clearPreviousGuesserPic();

  view_->setBackground(view());
  view_->createGameTitle(view());
  // Hearts are refreshed here as well as by their own timer below; the top guessers are downloaded
  // again on each run.
  topGuessersTimer_ = scope_->repeat(kTopGuessersRefreshMs, 0, [this] {
    showHeartCount();
    refreshTopGuessers();
  });

  const Size size = context_.view();
  heartBar_->createHeartBar(view(), size.width * kBarX, size.height * kBarY);
  // Created hidden: the bar's group exists from the start so that gifts can use it, but entering
  // the menu does not show it.
  if (auto bar = heartBar_->group().lock()) bar->setVisible(false);

  auto open = scope_->guard([this] { openShop(); });
  view_->shopButtonUI(view(), size.width - kShopFromRight, size.height * kShopY, open);
  heartCounter_ = view_->heartBtnUI(view(), size.width * kHeartX, size.height * kHeartY, open);
  heartCountTimer_ = scope_->repeat(kHeartCountMs, 0, [this] { showHeartCount(); });

  rewardButton_->rewardButtonUI(view(), size.width - kRewardFromRight, size.height * kRewardY);
  // A stored refill time of 0 means the refill is due: the countdown still has to run out.
  if (context_.player.heartRefillSeconds()) createTimerForHeartsLocally();

  stats_ = view_->pages().createScrollArea(
      view(), scope_->guard([this](const TopGuesserHeart& tap) { sendLoveBtn(tap); }));
  if (!params.has_value()) context_.play(Sound::MainMenuStart);
  view_->createPlayButton(view(), scope_->guard([this] { startGame(); }));

  view_->badge().setHooks({signIn_, scope_->guard([this] { giveMenuBack(); })});
  view_->badge().createProfileArea(view());
  badgeGroup_ = view_->badge().group();
  if (auto group = badgeGroup_.lock()) {
    // Every phase is logged; only a beginning acts.
    group->setTouchListener([alive = scope_->token(), this](const engine::TouchEvent& event) {
      // The token is tested before anything touches `this`, because the listener hangs on the
      // group and could be called after the scene's scope has ended. An unhandled touch is
      // reported by returning false.
      if (alive.expired()) return false;
      context_.log("button_mainMenu_login");
      onBadgeTouch(event);
      return true;
    });
  }

  // Both requests return at once and their replies fill the menu later, so nothing below may count
  // on fresh data.
  fetchProgressData();
  fetchProfileData();
  registerLobbyCallbacks();
  claimPendingReward();

  Preferences& preferences = game.preferences();
  const auto stored = preferences.value(preference_keys::kGamesCount);
  // A missing or mistyped value counts as 0, so the first visit stores 1.
  const auto games = stored ? wholeNumber(&*stored) : std::nullopt;
  preferences.save(preference_keys::kGamesCount, games.value_or(0) + 1);

  exitOpener_ = std::make_unique<ExitOpener>(context_);
  // The game receives a raw pointer, while ownership stays with `exitOpener_`; this is why
  // `destroy` and the destructor detach it.
  game.attachExitDialog(exitOpener_.get());
}

// Calls `beforeRemove` first, while the widgets and the scope still work, and resets the scope
// last. The heart count timer is cancelled here and not in `beforeRemove`.
void MainMenuScene::destroy() {
  beforeRemove();
  scope_->cancel(topGuessersTimer_);
  scope_->cancel(heartCountTimer_);
  if (view_) view_->removeAnimation();
  if (indicatorSpinner_) indicatorSpinner_->stop();
  // Detached before the reset below frees the opener, so the game never holds a pointer to a
  // deleted object.
  if (exitOpener_) context_.game.attachExitDialog(nullptr);
  exitOpener_.reset();
  // Nothing the menu started may call back into it once it is gone.
  scope_->reset();
}

void MainMenuScene::beforeRemove() {
  // The view, heart bar and reward button are made together at the start of `create`, so this one
  // test covers all three.
  if (!view_) return;
  view_->setPlayButtonShown(false);
  view_->badge().clear();
  view_->clearAnimation();
  view_->clearShine();
  heartBar_->clearTimer();
  view_->clear();
  heartBar_->clear();
  rewardButton_->clearTimer();
  scope_->cancel(topGuessersTimer_);
}

void MainMenuScene::installSystemHooks() {
  SystemEvents* events = context_.game.systemEvents();
  // Without system events there is nothing to hook into, and the menu runs on without suspend
  // handling.
  if (events == nullptr) return;
  events->setResume([] {});
  // Suspending drops the connection and empties the callbacks. They stay empty until
  // `registerLobbyCallbacks` or another owner sets new ones.
  events->setPause(scope_->guard([network = &context_.network] {
    network->justDisconnect();
    network->setEmptyCallbacks();
  }));
}

void MainMenuScene::showHeartCount() {
  const auto& hearts = context_.player.hearts();
  // A total that is not known yet shows as "0".
  setText(heartCounter_.heartCount, hearts ? std::to_string(*hearts) : std::string("0"));
}

void MainMenuScene::claimPendingReward() {
  const auto watched = context_.game.preferences().value(preference_keys::kAdWatched);
  // A missing value, another type, zero or a negative number all mean that no reward is waiting.
  // The check runs on entry and again after each successful reconnect.
  if (watched && watched->is_number() && watched->get<double>() > 0) rewardButton_->reward();
}

// Shows what the player state holds at the moment and asks the server for nothing. It runs after a
// profile reply, a reconnect, a sign-in and the closing of the shop.
void MainMenuScene::refreshProfileStats() {
  PlayerState& player = context_.player;
  // Without a profile an empty record is used, so the labels read "0" instead of keeping the
  // values of an earlier player.
  const ProfileRecord profile = player.profile().value_or(ProfileRecord{});
  const auto friends = static_cast<std::int64_t>(player.friends().size());
  if (stats_) {
    setText(stats_->bestRank, count(profile.bestRank));
    setText(stats_->fastestGuess, fastestGuessText(profile.fastestGuessMs));
    setText(stats_->gamesPlayed, count(profile.gamesPlayed));
    setText(stats_->consecutiveGames, count(profile.consecutiveGames));
    setText(stats_->heartsSent, count(profile.heartsSent));
    setText(stats_->heartsReceived, count(profile.heartsReceived));
    setText(stats_->correctGuesses, count(profile.wordsGuessed));
    setText(stats_->friends, std::to_string(friends));
  }
  if (Analytics* analytics = context_.analytics) {
    analytics->correctGuess(profile.correctGuesses.value_or(0));
    analytics->gamesPlayed(profile.gamesPlayed.value_or(0));
    analytics->consecutiveGames(profile.consecutiveGames.value_or(0));
    analytics->friendsCount(friends);
  }
  auto group = badgeGroup_.lock();
  // Labels and analytics are done by now; only the name and frame on the badge need the group.
  if (!group || !view_) return;
  BadgeRecord& badge = view_->badge().record();
  setText(badge.userName, player.userName().value_or("Guest"));
  auto frame = swapFrame(context_.textures, badge.profileFrame, PlayerState::frameName(player.currentFrame()),
                         group.get());
  // The new frame has to be remembered. `swapFrame` removes the old one from its group and returns
  // nothing for an image without a group, so the next change would otherwise have no effect.
  if (frame) badge.profileFrame = frame;
}

void MainMenuScene::fetchProfileData() {
  const auto& id = context_.player.localId();
  // Without an id there is nobody to ask about.
  if (!id) return;
  context_.network.request(routes::kGetProfileData, json{{"uid", *id}},
                           scope_->guard([this](const json& reply) {
                             // A refusal leaves the stored profile and the labels as they were.
                             if (refused(reply)) return;
                             context_.player.setProfile(ProfileRecord::read(reply));
                             refreshProfileStats();
                           }));
}

void MainMenuScene::fetchProgressData() {
  const auto& id = context_.player.localId();
  if (!id) return;
  context_.network.request(
      routes::kGetProgressData, json{{"uid", *id}}, scope_->guard([this](const json& reply) {
        const json* details = member(reply, "details");
        if (refused(reply) || details == nullptr) return;
        const auto progress = ProgressRecord::read(*details);
        // Details that do not read as progress end the handling here, before anything is stored.
        if (!progress) return;
        context_.player.saveProgress(*progress);
        // Without both numbers the last known state of the challenge stays as it was.
        const json* max = member(*details, "max");
        const json* present = member(*details, "present");
        if (max != nullptr && present != nullptr && max->is_number() && present->is_number()) {
          const double goal = max->get<double>();
          // Capped at the goal: with a goal of 10, a present value of 12 counts as 10 and sets the
          // week flag, while 7 stays 7 and clears it.
          const double reached = std::min(present->get<double>(), goal);
          Preferences& preferences = context_.game.preferences();
          // The JSON values are stored as they came rather than the doubles computed above, so
          // whole numbers stay whole numbers in the preferences.
          preferences.save(preference_keys::kAchieve,
                           json{{"TotalAchievements", *max},
                                {"CompletedAchievements", present->get<double>() > goal ? *max : *present}});
          preferences.save(preference_keys::kWeekFlag, reached >= goal);
        }
        // Comes after the preferences are saved, and runs also when the two numbers were missing.
        view_->badge().createCrownDisplay();
      }));
}

// Downloads the ranking file, reads it back, stores the result in the player state and builds the
// scroll area again.
void MainMenuScene::refreshTopGuessers() {
  const std::string file(ConnectProcedure::kLeaderboardFile);
  context_.network.download(
      *scope_, fileStoreUrl(context_.game.settings().fileStore, ConnectProcedure::kLeaderboardPath), file,
      [this, file](std::size_t) {
        // A file that cannot be read leaves the earlier top guessers in place, and the area below
        // is then rebuilt from those.
        if (auto value = context_.network.readJsonForTextFile(file)) {
          context_.player.setTopGuessers(readTopGuessers(*value));
        }
        view_->pages().createScrollArea(
            view(), scope_->guard([this](const TopGuesserHeart& tap) { sendLoveBtn(tap); }));
      });
}

// Replaces the whole listener set. Any procedure that installs its own listeners, such as
// connecting or signing in, has to be followed by this call, or pushes and disconnects no longer
// reach the menu.
void MainMenuScene::registerLobbyCallbacks() {
  NetworkListeners listeners;
  listeners.onMessage = scope_->guard([this](const json& push) { onLobbyMessage(push); });
  listeners.onJoinLobby = [](const EntryReply&) {};
  listeners.onDisconnect = scope_->guard([this] { reconnectFromMenu(); });
  context_.network.setCallbacks(std::move(listeners));
}

void MainMenuScene::onLobbyMessage(const json& push) {
  PlayerState& player = context_.player;
  const LobbyPush p = LobbyPush::read(push);
  const auto& own = player.localId();
  // False when either id is missing, so a push without a `uid` never changes the friends list
  // through the named kinds.
  const bool forMe = p.uid && own && *p.uid == *own;
  switch (p.kind) {
    case LobbyPush::Kind::SentHearts:
      // A push without a total keeps the one the store has.
      if (p.hearts) player.setHearts(p.hearts);
      return;
    case LobbyPush::Kind::AddAsFriend:
      // The push may be about another player, whose lists must not overwrite the local ones.
      if (!forMe) return;
      player.setFriends(p.friends);
      player.setPendingFriends(p.pending);
      return;
    case LobbyPush::Kind::BlockFriend:
    case LobbyPush::Kind::Unfriend:
      if (forMe) player.setFriends(p.friends);
      return;
    case LobbyPush::Kind::FriendRequest:
      // There is no `forMe` test here because `LobbyPush::read` fills `uid` only for the three
      // named kinds.
      player.setPendingFriends(p.pending);
      return;
    case LobbyPush::Kind::PrivateMessage:
      // A message that is not accepted changes neither the unread marks nor the chat.
      if (auto message = acceptPrivateMessage(push, own)) {
        player.addUnread(message->uid);
        player.appendChat(*message);
      }
      return;
    case LobbyPush::Kind::None:
      return;
  }
}

void MainMenuScene::reconnectFromMenu(std::function<void()> continuation) {
  // The indicator is built only when none is up, so a second disconnect during a reconnect does
  // not stack another text and spinner on the first.
  if (!indicator_) {
    const Size size = context_.view();
    auto group = view().add<engine::Group>();
    indicatorSpinner_ = std::make_unique<Spinner>(context_.engine);
    // Spinner and text share one group, so a single shift moves both and a single removal takes
    // both away.
    indicatorSpinner_->create(group.get(), size.width / 2 - kReconnectSpinnerLeft,
                              size.height - kReconnectAboveBottom);
    auto text = group->add<engine::Text>(context_.fonts(), std::string(kReconnecting),
                                         context_.style(FontKey::Bold, kReconnectTextSize, kInk));
    text->setPosition(size.width / 2 + kReconnectTextRight, size.height - kReconnectAboveBottom);
    group->setX(-kReconnectShiftLeft);
    indicator_ = group;
  }
  view_->setPlayButtonShown(false);
  // Runs once the connection is back. Each step tolerates having run before, since two reconnects
  // can overlap: the spinner may be null and the handle empty.
  connect_(scope_->guard([this, continuation = std::move(continuation)] {
    refreshProfileStats();
    if (indicatorSpinner_) indicatorSpinner_->stop();
    indicatorSpinner_.reset();
    if (auto group = indicator_.lock()) group->removeFromParent();
    indicator_ = {};
    claimPendingReward();
    view_->setPlayButtonShown(true);
    playBtnFlag_ = true;
    if (Popup* popup = context_.game.popup()) popup->destroy();
    // The connect procedure installed listeners of its own.
    registerLobbyCallbacks();
    // Kept last on purpose. When it is `startGame`, it returns at once unless `playBtnFlag_` is
    // set again, and the round should start only with the listeners restored.
    if (continuation) continuation();
  }));
}

void MainMenuScene::startGame() {
  // The flag drops with the first accepted tap, so further taps do nothing while the probe runs. A
  // finished reconnect or a new `create` raises it.
  if (!playBtnFlag_) return;
  context_.log("button_play");
  playBtnFlag_ = false;
  // Reconnects and then starts over from the top, probe included. Both ways of failing below use
  // it, so the attempt repeats until the file store answers and the network is connected.
  const auto again = [this] { reconnectFromMenu([this] { startGame(); }); };
  context_.network.probeFileStore(
      *scope_,
      [this, again] {
        // The file store answering says nothing about the server connection, so that is tested
        // separately.
        if (!context_.network.isConnected()) {
          again();
          return;
        }
        leaveForRound();
      },
      again);
}

// Takes down the same parts as `beforeRemove`, but first stores the remaining refill time and
// finally changes the scene.
void MainMenuScene::leaveForRound() {
  view_->setPlayButtonShown(false);
  view_->badge().clear();
  view_->clearAnimation();
  // Only a countdown that has ticked knows the time left; before that the store keeps its own.
  if (const auto left = heartBar_->getTheRemainTime()) context_.player.setHeartRefillSeconds(*left);
  view_->clear();
  view_->clearShine();
  heartBar_->clearTimer();
  heartBar_->clear();
  rewardButton_->clearTimer();
  scope_->cancel(topGuessersTimer_);
  // Removing the scene ends this object, so it happens on the next turn, outside every step of the scene.
  auto& scenes = context_.engine.scenes();
  scope_->after(0, [&scenes] {
    scenes.removeScene(std::string(scene_names::kMainMenu));
    scenes.gotoScene(std::string(scene_names::kRound));
  });
}

void MainMenuScene::openShop() {
  // Held as a member because the dialog has to outlive this call; assigning it also releases an
  // earlier dialog, so the menu keeps one at a time.
  popUp_ = std::make_unique<PopUp>(context_);
  popUp_->openShop(scope_->guard([this] {
    // A bought or chosen frame shows on the badge.
    refreshProfileStats();
    if (popUp_) popUp_->destroyPopUp();
    context_.game.backToExit = true;
  }));
}

void MainMenuScene::onBadgeTouch(const engine::TouchEvent& event) {
  // Moves and releases of the same touch end here; otherwise one tap would open the dialog several
  // times.
  if (event.phase != engine::TouchEvent::Phase::Began) return;
  // Making the dialog turns the back key's exit question off, also when the chooser opens instead.
  popUp_ = std::make_unique<PopUp>(context_);
  // A user name means the player has signed up, so the badge handles the tap; a guest gets the
  // login dialog.
  if (context_.player.userName()) {
    view_->badge().checkLoginType(view());
    return;
  }
  // Signing in replaces the listener set and the suspend and resume hooks; both ways out restore them.
  popUp_->openLogin(scope_->guard([this] {
    refreshProfileStats();
    heartBar_->resetHeartBar();
    view_->pages().createCenterArea();
    view_->badge().showLetterAvatar();
    // The crown of the earlier player goes at once; the new player's progress decides on a new one.
    view_->removeCrown();
    fetchProgressData();
    if (popUp_) popUp_->destroyPopUp();
    context_.game.backToExit = true;
    giveMenuBack();
  }),
                    scope_->guard([this] { giveMenuBack(); }));
}

void MainMenuScene::sendLoveBtn(const TopGuesserHeart& tap) {
  // The tap carries the row's own position, and the offset moves the flying hearts relative to it.
  // The heart bar must exist, as it is passed by reference.
  gifting_->sendLoveBtn(HeartGifting::Tap{tap.receiver, tap.list, tap.rowFrame + kHeartAnimationOffset,
                                          "button_topGuesser_Sendheart"},
                        *heartBar_);
}

void MainMenuScene::createTimerForHeartsLocally(std::function<void()> onRefilled) {
  // Clears a running countdown before starting the next, so the bar does not count with two timers
  // at once.
  heartBar_->clearTimer();
  heartBar_->startTimerForNoHearts(std::move(onRefilled));
}

}  // namespace varnolo::game
