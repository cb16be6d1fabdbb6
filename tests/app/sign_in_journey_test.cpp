#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/local_account_picker.hpp"
#include "engine/engine.hpp"
#include "game/account/player_state.hpp"
#include "game/round/round_scene.hpp"
#include "game/scene_names.hpp"
#include "platform/desktop/desktop_network.hpp"
#include "platform/system_clock.hpp"
#include "server/local_server.hpp"
#include "support/test_game.hpp"

namespace varnolo {
namespace {

// Real seconds: short rounds, so that a guest can play one before signing in.
constexpr double kRoundSeconds = 10;
constexpr double kCountdownSeconds = 14;

constexpr std::string_view kAda = "Local account: Ada (social network)";
constexpr std::string_view kBruno = "Local account: Bruno (social network)";
constexpr std::string_view kChiara = "Local account: Chiara (game services)";

// Guests of the local server sign in through its local accounts, over real loopback sockets, with the picker
// a player sees: sign-ups from the menu and from a round, both sides of the progress conflict, a cancel and a
// refusal, the avatar chooser with a linked picture, and the exit question.
class SignInJourney : public ::testing::Test {
 protected:
  SignInJourney() : network_(platform::TlsOptions{}), random_(9) {
    std::string folder = (std::filesystem::temp_directory_path() / "varnolo-signin-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot make a folder");
    serverData_ = folder;
    std::filesystem::create_directories(VARNOLO_SHOTS_DIR);
    server_ = std::make_unique<server::LocalServer>(server::LocalServerOptions{
        .dataDir = serverData_,
        .clock = serverClock_,
        .random = random_,
        .round = server::RoundOptions{
            .roundSeconds = kRoundSeconds, .countdownSeconds = kCountdownSeconds, .bots = 1}});
  }
  ~SignInJourney() override {
    devices_.clear();
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(serverData_, ec);
  }

  // One device: its stores outlive the game, so that a restart finds what the last run left.
  struct Device {
    platform::MemoryPreferenceStore preferences;
    platform::MemoryCredentialStore credentials;
    std::unique_ptr<testing::TestGame> game;
    std::unique_ptr<app::LocalAccountPicker> picker;  // ends before the game's engine
    std::unique_ptr<testing::TestGame::VirtualLoop> loop;

    void stop() {
      loop.reset();
      picker.reset();
      game.reset();
    }
    [[nodiscard]] game::PlayerState& player() const { return *game->game().playerState(); }
  };

  Device& device() {
    devices_.push_back(std::make_unique<Device>());
    start(*devices_.back(), false);
    return *devices_.back();
  }
  void start(Device& d, bool draws) {
    game::GameSettings s;
    s.server = game::ServerAddress{"127.0.0.1", server_->wsPort(), false};
    s.fileStore = game::FileStore{server_->fileStoreUrl(), server_->httpPort()};
    d.game = std::make_unique<testing::TestGame>(
        testing::TestGame::Options{.draws = draws,
                                   .settings = std::move(s),
                                   .preferences = &d.preferences,
                                   .network = &network_,
                                   .credentials = &d.credentials,
                                   .eachFrame = [this] { server_->poll(); },
                                   .localSignIn = server_->localAccounts()});
    d.picker = std::make_unique<app::LocalAccountPicker>(d.game->engine());
    d.game->accountPicker = d.picker->picker();
    d.loop = std::make_unique<testing::TestGame::VirtualLoop>(*d.game);
  }
  void restart(Device& d, bool draws = false) {
    d.stop();
    start(d, draws);
  }

  // Every device runs while one plays its script, as phones side by side would.
  class AllDevices final : public tools::LoopDriver {
   public:
    explicit AllDevices(SignInJourney& journey) : journey_(&journey) {}
    void run(double ms) override {
      for (double t = 0; t < ms; t += engine::Engine::kFrameMs) {
        for (auto& d : journey_->devices_) {
          if (d->game) d->game->advance(std::min(engine::Engine::kFrameMs, ms - t));
        }
      }
    }

   private:
    SignInJourney* journey_;
  };

  void play(Device& who, const std::string& script) {
    std::ostringstream out, errors;
    AllDevices loop(*this);
    tools::ScriptDriver driver(
        who.game->engine(), loop,
        [&who](const Bitmap& shot, const std::string& file) {
          return who.game->images().writePng(shot, std::filesystem::path(VARNOLO_SHOTS_DIR) / file);
        },
        out);
    std::istringstream in(script);
    ASSERT_TRUE(driver.runAll(in, "sign-in journey", errors)) << errors.str();
  }
  bool runUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds * 1000; t += engine::Engine::kFrameMs) {
      if (done()) return true;
      for (auto& d : devices_) {
        if (d->game) d->game->advance(engine::Engine::kFrameMs);
      }
    }
    return done();
  }
  static bool onLeaderboard(Device& who) {
    auto* round = dynamic_cast<game::RoundScene*>(
        who.game->engine().scenes().find(std::string(game::scene_names::kRound)));
    return round != nullptr && round->leaderboard() != nullptr;
  }
  // From the menu's badge, through the picker, to the named account's check.
  static std::string signInFromBadge(std::string_view account, std::string_view button = "loginfbup") {
    return "wait Playup\nsleep 2500\ntap playerframemenu\nwait " + std::string(button) + "\ntap " +
           std::string(button) + "\nwait Sign in with a local account\ntap " + std::string(account) + "\n";
  }
  // The user-name entry, once the check found no account.
  static std::string chooseName(const std::string& name) {
    return "wait chooseusernametxt\ntap textbox\ntype " + name + "\ntap okayup\n";
  }

  platform::desktop::DesktopNetwork network_;
  platform::SystemClock serverClock_;
  platform::Random random_;
  std::filesystem::path serverData_;
  std::unique_ptr<server::LocalServer> server_;
  std::vector<std::unique_ptr<Device>> devices_;
};

TEST_F(SignInJourney, AGuestSignsUpFromTheMenuAndIsStillSignedInAfterARestart) {
  Device& a = device();
  restart(a, true);
  play(a, "wait Playup\n");
  const auto guestId = a.player().localId();
  ASSERT_TRUE(guestId && guestId->rfind("guest", 0) == 0);
  play(a,
       "wait Playup\nsleep 2500\ntap playerframemenu\nwait loginfbup\nshot sign-in.png\ntap loginfbup\n"
       "wait Sign in with a local account\nshot sign-in-picker.png\ntap " +
           std::string(kAda) +
           "\nwait chooseusernametxt\ntap textbox\ntype Ad\ntap okayup\nsleep 300\n"
           "shot sign-in-name-too-short.png\ntap textbox\ntype a_Draws\ntap okayup\nwait Ada_Draws\n"
           "shot sign-in-done.png\n");
  EXPECT_EQ(a.player().userName(), "Ada_Draws");
  ASSERT_TRUE(a.player().localId());
  EXPECT_NE(a.player().localId(), guestId);
  EXPECT_EQ(a.player().loginType(), "f");

  restart(a);
  play(a, "wait Playup\nwait Ada_Draws\n");
  EXPECT_EQ(a.player().userName(), "Ada_Draws");
}

TEST_F(SignInJourney, ATakenNameIsRefusedAndAnotherIsAccepted) {
  Device& a = device();
  play(a, signInFromBadge(kAda) + chooseName("Painter_1") + "wait Painter_1\n");
  Device& b = device();
  restart(b, true);
  play(b, signInFromBadge(kBruno) + chooseName("painter_1") + "sleep 1500\nshot sign-in-name-taken.png\n");
  EXPECT_FALSE(b.player().userName());
  play(b, "tap textbox\ntype 2\ntap okayup\nwait painter_12\n");
  EXPECT_EQ(b.player().userName(), "painter_12");
}

TEST_F(SignInJourney, AGuestSignsUpFromTheLeaderboardOfARound) {
  Device& a = device();
  restart(a, true);
  play(a, "wait Playup\nsleep 2500\ntap Playup\nwait timerbase\n");
  ASSERT_TRUE(runUntil([&] { return onLeaderboard(a); }, 2 * (kRoundSeconds + kCountdownSeconds) + 10));
  play(a,
       "sleep 6000\nshot round-leaderboard-guest.png\ntap loginsignup\nwait loginfbup\ntap "
       "logingoogleup\nwait Sign in with a local account\n"
       "tap " +
           std::string(kChiara) + "\n" + chooseName("Round_Player") + "wait Playup\nwait Round_Player\n");
  EXPECT_EQ(a.game->engine().scenes().currentName(), game::scene_names::kMainMenu);
  EXPECT_EQ(a.player().userName(), "Round_Player");
}

TEST_F(SignInJourney, AnAccountWithFewerGamesIsKeptOrReplacedAsThePlayerChooses) {
  Device& owner = device();
  play(owner, signInFromBadge(kBruno) + chooseName("Bruno_B") + "wait Bruno_B\n");
  const auto accountId = owner.player().localId();
  owner.stop();

  // Two guests play a round each, so that their devices have more games than the account; the next start
  // brings the count down from the server.
  Device& keeper = device();
  Device& replacer = device();
  play(keeper, "wait Playup\nsleep 2500\ntap Playup\nwait timerbase\n");
  play(replacer, "wait Playup\nsleep 2500\ntap Playup\nwait timerbase\n");
  ASSERT_TRUE(runUntil([&] { return onLeaderboard(keeper) && onLeaderboard(replacer); },
                       2 * (kRoundSeconds + kCountdownSeconds) + 10));
  play(keeper, "sleep 3000\n");  // the round's end reaches the server
  restart(keeper);
  restart(replacer, true);
  const auto games = [](const Device& d) {
    return d.player().profile().value_or(game::ProfileRecord{}).gamesPlayed.value_or(-1);
  };
  play(keeper, "wait Playup\n");
  play(replacer, "wait Playup\n");
  ASSERT_EQ(games(keeper), 1);
  ASSERT_EQ(games(replacer), 1);

  play(keeper, signInFromBadge(kBruno) + "wait loadoldup\ntap loadoldup\nwait Bruno_B\n");
  EXPECT_EQ(keeper.player().localId(), accountId);
  EXPECT_EQ(games(keeper), 0);

  play(replacer, signInFromBadge(kBruno) +
                     "wait loadnewup\nshot sign-in-conflict.png\ntap loadnewup\nwait okayrup\ntap textbox\n"
                     "type confirmed\ntap okayrup\nsleep 500\nshot sign-in-replace-wrong.png\ntap cancelup\n"
                     "wait loadnewup\ntap loadnewup\nwait okayrup\ntap textbox\ntype CONFIRM\n"
                     "shot sign-in-replace.png\ntap okayrup\nwait Bruno_B\n");
  EXPECT_EQ(replacer.player().localId(), accountId);
  EXPECT_EQ(games(replacer), 1);
}

TEST_F(SignInJourney, ACancelOrARefusalLosesNothing) {
  Device& a = device();
  play(a, "wait Playup\nsleep 2500\n");
  const auto guestId = a.player().localId();
  const auto hearts = a.player().hearts();
  const auto secret = a.credentials.load("SEC_ID");

  play(a, signInFromBadge(kAda).substr(0, signInFromBadge(kAda).rfind("tap ")) +
              "tap Cancel\nwait closeup\n" + "tap closeup\nsleep 500\n");
  EXPECT_EQ(a.player().localId(), guestId);
  EXPECT_FALSE(a.player().userName());

  a.game->localSignIn()->social().failNext();
  play(a,
       "tap playerframemenu\nwait loginfbup\ntap loginfbup\nwait closeup\nsleep 500\ntap closeup\n"
       "sleep 500\n");
  EXPECT_EQ(a.player().localId(), guestId);
  EXPECT_EQ(a.player().hearts(), hearts);
  EXPECT_EQ(a.credentials.load("SEC_ID"), secret);
  EXPECT_FALSE(a.player().userName());
}

TEST_F(SignInJourney, ASignedInPlayerLinksAPictureAndSwitchesAvatars) {
  Device& a = device();
  restart(a, true);
  play(a, signInFromBadge(kChiara, "logingoogleup") + chooseName("Chiara_C") + "wait Chiara_C\nsleep 500\n" +
              "tap playerframemenu\nwait Choose Avatar\nshot chooser-no-picture.png\n");
  // The right slot offers the picture, which a game-services account has not: the social link opens.
  play(a,
       "tap selectavatarup\nwait connectfbup\nshot social-link.png\ntap connectfbup\n"
       "wait Sign in with a local account\ntap " +
           std::string(kAda) + "\nwait Choose Avatar\nsleep 1500\nshot chooser-picture.png\n");
  EXPECT_EQ(a.player().currentProfile(), 2);
  EXPECT_TRUE(a.player().profileLink());
  EXPECT_EQ(a.player().userName(), "Chiara_C");
  play(a, "tap selectavatarup\nsleep 500\n");
  EXPECT_EQ(a.player().currentProfile(), 1);
  play(a, "tap closewindowup\nsleep 300\nshot badge-letter.png\n");
}

TEST_F(SignInJourney, EscapeOnTheMenuAsksOnceWhetherToExit) {
  Device& a = device();
  restart(a, true);
  play(a,
       "wait Playup\nsleep 2500\nkey back\nwait Are you sure you want to exit the game?\nkey back\n"
       "sleep 300\nshot exit-question.png\n");
  std::ostringstream dump;
  tools::ScriptDriver driver(
      a.game->engine(), *a.loop, [](const Bitmap&, const std::string&) { return true; }, dump);
  std::istringstream in("dump\n");
  std::ostringstream errors;
  ASSERT_TRUE(driver.runAll(in, "dump", errors));
  const std::string shown = dump.str();
  std::size_t questions = 0;
  for (auto at = shown.find("Are you sure"); at != std::string::npos;
       at = shown.find("Are you sure", at + 1)) {
    ++questions;
  }
  EXPECT_EQ(questions, 1u);
  play(a,
       "tap noup\nsleep 300\nkey back\nwait Are you sure you want to exit the game?\ntap yesup\nsleep 300\n");
  EXPECT_EQ(a.game->systemUi_.exits, 1);
}

}  // namespace
}  // namespace varnolo
