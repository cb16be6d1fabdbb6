#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace varnolo::game {

enum class Platform { Android, Ios };

// Whether this is a development build (assertions on); a release build ignores the development settings.
#ifdef NDEBUG
inline constexpr bool kDevelopmentBuild = false;
#else
inline constexpr bool kDevelopmentBuild = true;
#endif

// Where the game server listens: port 700 and a plain connection unless the settings say otherwise.
struct ServerAddress {
  std::string host;
  std::uint16_t port = 700;
  bool secure = false;
};

// The file store that serves drawings and pictures, and the port that tells whether it can be reached.
struct FileStore {
  std::string url = "https://files.example.com/";
  std::uint16_t probePort = 80;
};

// What the game is started with. New identifiers join as members with their defaults, and the settings file
// reader names them once.
struct GameSettings {
  Platform platform = Platform::Android;
  std::optional<ServerAddress> server;  // none: the local server on loopback, with the stand-ins on
  FileStore fileStore;
  // Where a separately started local server offers its accounts for signing in; none: no sign-in against a
  // server named here.
  std::optional<std::string> localAccounts;
  // Analytics keys: 20 upper-case letters and digits each.
  std::string flurryKeyAndroid = "VARNOLOANDROID000001";
  std::string flurryKeyIos = "VARNOLOIOS0000000001";
  std::string storeUrlAndroid = "https://play.google.com/store/apps/details?id=com.varnolo.game";
  std::string storeUrlIos = "https://apps.apple.com/app/id0000000000";
  // The Google sign-in's client ids: the iOS app's own, and the web client that server codes are issued for.
  std::string googleIosClientId = "varnolo-ios-client-id";
  std::string googleWebClientId = "varnolo-web-client-id";
  // The social network's application id, which its SDK starts with on a phone.
  std::string facebookAppId = "0000000000000000";
  // The advertising SDK's application ids and rewarded-video ad units, per platform.
  std::string admobAppIdAndroid = "ca-app-pub-0000000000000000~0000000000";
  std::string admobAppIdIos = "ca-app-pub-0000000000000000~0000000001";
  std::string admobRewardedUnitAndroid = "ca-app-pub-0000000000000000/0000000000";
  std::string admobRewardedUnitIos = "ca-app-pub-0000000000000000/0000000001";
  // A development build on the desktop simulator (ignored by a release build): a press of the rewarded-video
  // button counts as a video watched to the end, with no video shown.
  bool simulator = false;

  [[nodiscard]] bool isIos() const { return platform == Platform::Ios; }
};

}  // namespace varnolo::game
