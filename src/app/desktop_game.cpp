#include "app/desktop_game.hpp"

#include <charconv>

#include <fmt/format.h>

#include <iostream>

#include "app/offered_accounts.hpp"
#include "app/settings_file.hpp"
#include "platform/desktop/credential_store.hpp"
#include "platform/desktop/directories.hpp"
#include "platform/desktop/sdl_audio.hpp"
#include "platform/desktop/sqlite_preference_store.hpp"
#include "platform/standin/silent_audio.hpp"

namespace varnolo::app {
namespace {

game::GameSettings loadSettings(platform::FileSystem& files,
                                const std::optional<std::filesystem::path>& file) {
  if (!file) return {};
  auto result = readSettingsFile(files, *file);
  if (auto* error = std::get_if<SettingsError>(&result)) throw StartupError(error->line);
  return std::get<game::GameSettings>(std::move(result));
}

void say(std::string_view line) {
  std::cerr << "varnolo: " << line << '\n';
}

// "host:port" of a link, for the player to tell one server from another.
std::string serverOf(std::string_view link) {
  if (const auto scheme = link.find("://"); scheme != std::string_view::npos) link.remove_prefix(scheme + 3);
  return std::string(link.substr(0, link.find('/')));
}

// The secrets of a game given its own folder stay in that folder, so that two games on one machine are two
// players; the desktop keyring holds one set for the user.
std::unique_ptr<platform::CredentialStore> openCredentials(const ProgramOptions& options,
                                                           const std::filesystem::path& documents) {
  if (!options.dataDir) return platform::desktop::openCredentialStore(documents);
  auto sealed = std::make_unique<platform::desktop::SealedFileCredentialStore>(documents);
  if (sealed->problem()) say(*sealed->problem());
  return sealed;
}

}  // namespace

DesktopGame::DesktopGame(const ProgramOptions& options, platform::Clock& clock)
    : clock_(&clock),
      settings_(loadSettings(files_, options.settingsFile)),
      directories_(platform::desktop::resolveDirectories(options.dataDir)),
      random_(static_cast<std::uint64_t>(clock.wallMs())),
      push_(random_),
      firebase_("firebase"),
      facebook_("facebook"),
      flurry_("flurry") {
  if (!settings_.server) {
    // No game server named: the game plays against its own server on loopback, with the stand-ins on.
    try {
      localServer_ = std::make_unique<server::LocalServer>(server::LocalServerOptions{
          .dataDir = directories_.documents / "local-server", .clock = clock, .random = random_});
    } catch (const std::exception& e) {
      throw StartupError(std::string("the local server cannot start: ") + e.what());
    }
    settings_.server = game::ServerAddress{localServer_->host(), localServer_->wsPort(), false};
    settings_.fileStore = game::FileStore{localServer_->fileStoreUrl(), localServer_->httpPort()};
  }
  try {
    network_ = std::make_unique<platform::desktop::DesktopNetwork>(platform::TlsOptions{});
  } catch (const std::exception& e) {
    throw StartupError(e.what());
  }
  try {
    platform::desktop::SdlWindow::Options windowOptions;
    windowOptions.hidden = options.hiddenWindow;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    window_ = platform::desktop::SdlWindow::open(windowOptions);
  } catch (const std::exception& e) {
    throw StartupError(e.what());
  }
  fonts_ = std::make_unique<engine::Fonts>(rasterizer_, directories_.resources / "data" / "fonts");
  audio_ = platform::desktop::SdlAudio::open();
  if (!audio_) {
    say("no audio device: the game runs silent");
    audio_ = std::make_unique<platform::SilentAudio>();
  }
  auto preferences =
      std::make_unique<platform::desktop::SqlitePreferenceStore>(directories_.documents, clock);
  if (preferences->diagnostic()) say(*preferences->diagnostic());
  preferences_ = std::move(preferences);
  credentials_ = openCredentials(options, directories_.documents);

  // The window takes typed text only while a field of the game has the keyboard.
  const auto textInput = [window = window_.get()](bool on) {
    if (on) {
      window->startTextInput();
    } else {
      window->stopTextInput();
    }
  };
  engine_ = std::make_unique<engine::Engine>(engine::EngineDevices{
      clock, window_->graphics(), images_, files_, directories_, fonts_.get(), textInput});
  // Against any other server there is no social sign-in and no advertising on the desktop: a sign-in fails
  // cleanly and no video can be shown. A local server started alone brings its accounts, not its videos.
  platform::SignInServices signIn{};
  if (localServer_) {
    accountPicker_ = std::make_unique<LocalAccountPicker>(*engine_, "Offered by this game's own server");
    localSignIn_ =
        std::make_unique<platform::LocalSignIn>(localServer_->issueLocalAccounts(), accountPicker_->picker());
    signIn = localSignIn_->services();
  } else if (settings_.localAccounts) {
    // A local server started alone offers its accounts on its HTTP port; until they come, or when they never
    // do, a sign-in fails as against any other server.
    accountPicker_ = std::make_unique<LocalAccountPicker>(
        *engine_, "Offered by the server at " + serverOf(*settings_.localAccounts));
    localSignIn_ = std::make_unique<platform::LocalSignIn>(accountPicker_->picker());
    signIn = localSignIn_->services();
    fetchOfferedAccounts(*settings_.localAccounts);
  }
  if (localServer_) {
    videoScreen_ = std::make_unique<LocalVideoScreen>(*engine_);
    localVideo_ = std::make_unique<platform::LocalRewardedVideo>(videoScreen_->screen());
  }
  game_ = std::make_unique<game::Game>(
      game::GameDevices{*engine_, *audio_, *preferences_, *credentials_, push_, systemUi_, random_,
                        game::AnalyticsServices{&firebase_, &facebook_, &flurry_}, settings_,
                        game::Logger::standardOutput(), signIn, localVideo_.get()});
  serverLink_ =
      std::make_unique<game::ServerLink>(*game_, *network_, *credentials_,
                                         protocol::ClientOptions{.host = settings_.server->host,
                                                                 .port = settings_.server->port,
                                                                 .secure = settings_.server->secure});
  (void)clock_;
}

void DesktopGame::fetchOfferedAccounts(const std::string& link) {
  accountsFetch_ = network_->http().get(link, [this, link](const platform::HttpResponse& response) {
    accountsFetch_.reset();
    auto accounts = response.ok() ? OfferedAccounts::read(response.body) : std::nullopt;
    if (!accounts || accounts->empty()) {
      say(fmt::format("no local accounts at {}: signing in will fail", link));
      return;
    }
    localSignIn_->offer(*accounts);
  });
}

void DesktopGame::pollServices() {
  // Replies, pushes, transfers and the stand-ins' answers call into the game from these polls, outside the
  // engine's own dispatch: what they throw goes to the game's recovery like any other error, and one
  // service that throws does not hold back the others' turn.
  engine_->runReporting([this] { push_.poll(); });
  engine_->runReporting([this] { network_->poll(); });
  if (localServer_) engine_->runReporting([this] { localServer_->poll(); });
  if (localSignIn_) engine_->runReporting([this] { localSignIn_->poll(); });
  if (localVideo_) engine_->runReporting([this] { localVideo_->poll(); });
}

DesktopGame::~DesktopGame() {
  if (accountsFetch_) network_->http().cancel(*accountsFetch_);
  serverLink_.reset();
  game_.reset();
  localVideo_.reset();
  videoScreen_.reset();
  localSignIn_.reset();
  accountPicker_.reset();
  engine_.reset();
}

bool parseWindowSize(std::string_view text, ProgramOptions& options) {
  constexpr int kSmallest = 320;
  constexpr int kLargest = 8192;
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  int width = 0;
  int height = 0;
  const auto w = std::from_chars(text.data(), text.data() + x, width);
  const auto h = std::from_chars(text.data() + x + 1, text.data() + text.size(), height);
  if (w.ec != std::errc{} || w.ptr != text.data() + x || h.ec != std::errc{} ||
      h.ptr != text.data() + text.size()) {
    return false;
  }
  if (width < kSmallest || height < kSmallest || width > kLargest || height > kLargest) return false;
  options.windowWidth = width;
  options.windowHeight = height;
  return true;
}

}  // namespace varnolo::app
