/*
 * Checks parseSettings, which turns the text of a settings file into either a GameSettings or a
 * SettingsError holding one line. The tests of accepted texts go through a helper that unwraps the
 * settings, while the table of faults reads the error side directly and compares the whole
 * message.
 */
#include "app/settings_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnolo::app {
namespace {

// A refused text is recorded as a failure with its message, and default settings are returned so
// that the caller's other checks still run. Calling std::get without the test would throw on an
// error. ADD_FAILURE fits here because the ASSERT macros need a function that returns void.
game::GameSettings parsed(std::string_view text) {
  auto result = parseSettings(text);
  if (const auto* error = std::get_if<SettingsError>(&result)) ADD_FAILURE() << error->line;
  return std::holds_alternative<game::GameSettings>(result) ? std::get<game::GameSettings>(result)
                                                            : game::GameSettings{};
}

TEST(SettingsFileTest, ReadsTheFullExample) {
  // The Android and iOS values of each pair differ, so a parser that mixes the two keys up fails.
  // platform, secure, probePort and simulator are set away from their defaults of Android, false,
  // 80 and false, so that ignoring one of them shows too.
  const auto s = parsed(R"({ "platform": "ios",
    "server": { "host": "game.example.com", "port": 700, "secure": true },
    "fileStore": { "url": "https://files.example.com/drawings/", "probePort": 8080 },
    "localAccounts": "http://files.example.com/local-accounts",
    "flurryKeyAndroid": "ABCDEFGHIJ0123456789", "flurryKeyIos": "ZYXWVUTSRQ9876543210",
    "storeUrlAndroid": "https://play.example.com/x", "storeUrlIos": "https://apps.example.com/y",
    "googleIosClientId": "ios-id", "googleWebClientId": "web-id", "facebookAppId": "1234",
    "admobAppIdAndroid": "app-a", "admobAppIdIos": "app-i",
    "admobRewardedUnitAndroid": "unit-a", "admobRewardedUnitIos": "unit-i", "simulator": true })");
  EXPECT_EQ(s.platform, game::Platform::Ios);
  // The server is optional and the next lines dereference it, hence ASSERT: with no server the
  // test has to stop here.
  ASSERT_TRUE(s.server);
  EXPECT_EQ(s.server->host, "game.example.com");
  EXPECT_EQ(s.server->port, 700);
  EXPECT_TRUE(s.server->secure);
  EXPECT_EQ(s.fileStore.url, "https://files.example.com/drawings/");
  EXPECT_EQ(s.fileStore.probePort, 8080);
  EXPECT_EQ(s.localAccounts, "http://files.example.com/local-accounts");
  EXPECT_EQ(s.flurryKeyAndroid, "ABCDEFGHIJ0123456789");
  EXPECT_EQ(s.flurryKeyIos, "ZYXWVUTSRQ9876543210");
  EXPECT_EQ(s.storeUrlAndroid, "https://play.example.com/x");
  EXPECT_EQ(s.storeUrlIos, "https://apps.example.com/y");
  EXPECT_EQ(s.googleIosClientId, "ios-id");
  EXPECT_EQ(s.googleWebClientId, "web-id");
  EXPECT_EQ(s.facebookAppId, "1234");
  EXPECT_EQ(s.admobAppIdAndroid, "app-a");
  EXPECT_EQ(s.admobAppIdIos, "app-i");
  EXPECT_EQ(s.admobRewardedUnitAndroid, "unit-a");
  EXPECT_EQ(s.admobRewardedUnitIos, "unit-i");
  EXPECT_TRUE(s.simulator);
}

TEST(SettingsFileTest, MissingKeysKeepTheirDefaults) {
  // The expected links come from a default-built GameSettings, so changing a default there needs
  // no change here.
  const game::GameSettings defaults;
  const auto empty = parsed("{}");
  EXPECT_EQ(empty.platform, game::Platform::Android);
  EXPECT_FALSE(empty.server) << "no server: the local one";
  EXPECT_EQ(empty.fileStore.url, defaults.fileStore.url);
  EXPECT_EQ(empty.fileStore.probePort, 80);
  // Just the length is checked, not the text. Twenty characters is also what the parser demands of
  // a key given in a file, as the fault table shows.
  EXPECT_EQ(empty.flurryKeyAndroid.size(), 20U);
  EXPECT_EQ(empty.flurryKeyIos.size(), 20U);
  EXPECT_FALSE(empty.simulator) << "a development build's setting, off unless asked for";
  EXPECT_FALSE(empty.localAccounts) << "no sign-in against a server named in the settings";

  // Defaults apply key by key inside an object too: giving probePort leaves the url as it was. The
  // ports 1 and 65535 are the two ends of the accepted range, whose outer neighbours 0 and 65536
  // are refused in the fault table.
  const auto partial =
      parsed(R"({ "server": { "host": "h", "port": 1 }, "fileStore": { "probePort": 65535 } })");
  ASSERT_TRUE(partial.server);
  EXPECT_FALSE(partial.server->secure);
  EXPECT_EQ(partial.server->port, 1);
  EXPECT_EQ(partial.fileStore.url, defaults.fileStore.url);
  EXPECT_EQ(partial.fileStore.probePort, 65535);

  // The host is the one key a server object cannot do without; the fault table has the refusal for
  // a server with just a port.
  const auto hostOnly = parsed(R"({ "server": { "host": "h" } })");
  ASSERT_TRUE(hostOnly.server);
  EXPECT_EQ(hostOnly.server->port, 700) << "the game server's port unless told otherwise";
  EXPECT_FALSE(hostOnly.server->secure);
}

TEST(SettingsFileTest, EachFaultIsOneLineNamingIt) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each text holds a single fault, so the expected line does not depend on the order in which
  // keys are checked. The port rows guard against converting before checking the range: cut to 16
  // bits, 65536 would become 0 and 18446744073709551615, the largest unsigned 64-bit number, would
  // become the acceptable 65535, while 70.5 would turn into 70. A null counts as a wrong type and
  // not as a key left out, and an empty text is refused instead of falling back to the default.
  const std::vector<Case> cases = {
      {R"({ "serverr": {} })", "settings: unknown key 'serverr'"},
      {R"({ "server": { "host": "h", "port": 7, "tls": true } })", "settings: unknown key 'server.tls'"},
      {R"({ "fileStore": { "link": "https://x/" } })", "settings: unknown key 'fileStore.link'"},
      {R"({ "server": { "host": "h", "port": 0 } })",
       "settings: 'server.port' must be a whole number from 1 to 65535"},
      {R"({ "server": { "host": "h", "port": 65536 } })",
       "settings: 'server.port' must be a whole number from 1 to 65535"},
      {R"({ "server": { "host": "h", "port": 70.5 } })",
       "settings: 'server.port' must be a whole number from 1 to 65535"},
      {R"({ "server": { "host": "h", "port": "700" } })",
       "settings: 'server.port' must be a whole number from 1 to 65535"},
      {R"({ "server": { "host": "h", "port": 18446744073709551615 } })",
       "settings: 'server.port' must be a whole number from 1 to 65535"},
      {R"({ "fileStore": { "probePort": -1 } })",
       "settings: 'fileStore.probePort' must be a whole number from 1 to 65535"},
      {R"({ "server": { "port": 700 } })", "settings: 'server.host' is missing"},
      {R"({ "server": { "host": "", "port": 1 } })", "settings: 'server.host' must not be empty"},
      {R"({ "server": { "host": 5, "port": 1 } })", "settings: 'server.host' must be a text"},
      {R"({ "server": { "host": "h", "port": 1, "secure": "no" } })",
       "settings: 'server.secure' must be true or false"},
      {R"({ "server": [] })", "settings: 'server' must be an object"},
      {R"({ "platform": "win" })", R"(settings: 'platform' must be "android" or "ios")"},
      {R"({ "platform": 1 })", R"(settings: 'platform' must be "android" or "ios")"},
      {R"({ "fileStore": { "url": "files.example.com" } })",
       "settings: 'fileStore.url' must be a link starting with https:// or http://"},
      {R"({ "storeUrlIos": null })", "settings: 'storeUrlIos' must be a text"},
      {R"({ "localAccounts": "ftp://h/local-accounts" })",
       "settings: 'localAccounts' must be a link starting with https:// or http://"},
      {R"({ "localAccounts": true })", "settings: 'localAccounts' must be a text"},
      {R"({ "flurryKeyIos": "abcdefghij0123456789" })",
       "settings: 'flurryKeyIos' must be 20 upper-case letters and digits"},
      {R"({ "flurryKeyAndroid": "ABC" })",
       "settings: 'flurryKeyAndroid' must be 20 upper-case letters and digits"},
      {R"({ "googleWebClientId": "" })", "settings: 'googleWebClientId' must not be empty"},
      {R"({ "facebookAppId": 1234 })", "settings: 'facebookAppId' must be a text"},
      {R"({ "admobRewardedUnitIos": "" })", "settings: 'admobRewardedUnitIos' must not be empty"},
      {R"({ "simulator": 1 })", "settings: 'simulator' must be true or false"},
      {"[1, 2]", "settings: the file must hold one JSON object"},
      {"{\n  \"platform\": \"ios\",\n  \"server\": { \"host\": \"h\" \"port\": 1 }\n}",
       "settings: not valid JSON at line 3"},
      {"{ \"platform\": \"ios\" ", "settings: not valid JSON at line 1"},
      {"", "settings: not valid JSON at line 1"},
      // A number past what a double holds is a fault of the file, not of the reader.
      {"{ \"fileStore\": { \"probePort\": 1e999 } }", "settings: not valid JSON: a number is out of range"},
  };
  for (const auto& c : cases) {
    // parseSettings is called directly, because the helper above would report the expected error
    // as a failure.
    const auto result = parseSettings(c.text);
    const auto* error = std::get_if<SettingsError>(&result);
    // Stops at the first text that is wrongly accepted, since the next line reads through the
    // pointer. Printing the text tells which row it was.
    ASSERT_NE(error, nullptr) << c.text;
    EXPECT_EQ(error->line, c.error) << c.text;
  }
}

}  // namespace
}  // namespace varnolo::app
