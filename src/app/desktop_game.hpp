#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/local_account_picker.hpp"
#include "app/local_video_screen.hpp"
#include "engine/engine.hpp"
#include "engine/text/fonts.hpp"
#include "game/game.hpp"
#include "game/network/server_link.hpp"
#include "platform/audio.hpp"
#include "platform/desktop/desktop_network.hpp"
#include "platform/desktop/desktop_system_ui.hpp"
#include "platform/desktop/sdl_font_rasterizer.hpp"
#include "platform/desktop/sdl_image_codec.hpp"
#include "platform/desktop/sdl_window.hpp"
#include "platform/files.hpp"
#include "platform/random.hpp"
#include "platform/standin/local_rewarded_video.hpp"
#include "platform/standin/local_sign_in.hpp"
#include "platform/standin/recording_analytics.hpp"
#include "platform/standin/standin_push.hpp"
#include "server/local_server.hpp"

namespace varnolo::app {

// A fault that stops the program before the game starts; its message is one line for the player.
struct StartupError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ProgramOptions {
  std::optional<std::filesystem::path> settingsFile;
  std::optional<std::filesystem::path> dataDir;
  bool hiddenWindow = false;
  // The window's size at start, which sets the content area's proportions as a phone's screen would.
  int windowWidth = 1280;
  int windowHeight = 720;
};

// Reads "WIDTHxHEIGHT" into the options; false for anything else or a size outside 320 to 8192.
bool parseWindowSize(std::string_view text, ProgramOptions& options);

// Everything the game needs on the desktop, made in order and ended in reverse: the settings, the folders,
// the window and its devices, the stores, the stand-ins of the phone-only services, the engine and the game.
class DesktopGame {
 public:
  DesktopGame(const ProgramOptions& options, platform::Clock& clock);
  DesktopGame(const DesktopGame&) = delete;
  DesktopGame& operator=(const DesktopGame&) = delete;
  ~DesktopGame();

  [[nodiscard]] platform::desktop::SdlWindow& window() const { return *window_; }
  [[nodiscard]] engine::Engine& engine() const { return *engine_; }
  [[nodiscard]] game::Game& game() const { return *game_; }
  [[nodiscard]] platform::ImageCodec& images() { return images_; }
  [[nodiscard]] platform::Network& network() const { return *network_; }
  [[nodiscard]] game::ServerLink& serverLink() const { return *serverLink_; }
  // Runs what the network, the local server and the stand-ins have ready; the loop calls it every turn.
  // What a callback throws there reaches the engine's error listener.
  void pollServices();

 private:
  // Asks a local server started alone for its accounts and offers them to the sign-in stand-ins.
  void fetchOfferedAccounts(const std::string& link);

  platform::Clock* clock_;
  platform::DiskFileSystem files_;  // before the settings, which it reads
  game::GameSettings settings_;
  platform::Directories directories_;
  std::unique_ptr<server::LocalServer> localServer_;
  std::unique_ptr<platform::desktop::DesktopNetwork> network_;
  std::unique_ptr<platform::desktop::SdlWindow> window_;
  platform::desktop::SdlImageCodec images_;
  platform::desktop::SdlFontRasterizer rasterizer_;
  std::unique_ptr<engine::Fonts> fonts_;
  std::unique_ptr<platform::Audio> audio_;
  std::unique_ptr<platform::PreferenceStore> preferences_;
  std::unique_ptr<platform::CredentialStore> credentials_;
  platform::Random random_;
  platform::StandinPush push_;
  platform::desktop::DesktopSystemUi systemUi_;
  platform::RecordingAnalytics firebase_;
  platform::RecordingAnalytics facebook_;
  platform::RecordingAnalytics flurry_;
  std::unique_ptr<engine::Engine> engine_;
  // With a local server, the game's own or one whose settings name its accounts: its accounts stand in for
  // social sign-in. Both outlive the game.
  std::unique_ptr<LocalAccountPicker> accountPicker_;
  std::unique_ptr<platform::LocalSignIn> localSignIn_;
  std::optional<platform::TransferId> accountsFetch_;  // while the accounts are on their way
  // With the local server only: a plainly labelled stand-in plays the rewarded videos. Both outlive the game.
  std::unique_ptr<LocalVideoScreen> videoScreen_;
  std::unique_ptr<platform::LocalRewardedVideo> localVideo_;
  std::unique_ptr<game::Game> game_;
  std::unique_ptr<game::ServerLink> serverLink_;
};

}  // namespace varnolo::app
