/*
 * Reads a JSON document into the game's settings, or gives one error line that says what is wrong.
 * Tables pair each key with a function that checks and stores its value, and one generic walk
 * looks up the keys it meets: unknown ones are refused, absent ones keep their defaults. The first
 * bad value throws a fault that carries the dotted key name and is caught in `parseSettings`, so
 * half-read settings are not returned. Reading from a file merely loads the text and takes the
 * same path.
 */
#include "app/settings_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>

namespace varnolo::app {
namespace {

using nlohmann::json;

constexpr std::int64_t kLowestPort = 1;
// Kept as 64-bit numbers, so that the value one past the highest port, 65536, can still be held
// and compared before anything is narrowed to 16 bits.
constexpr std::int64_t kHighestPort = std::numeric_limits<std::uint16_t>::max();
constexpr std::size_t kFlurryKeyLength = 20;

// Raised inside the reader with the finished error line; caught once at the top.
struct Fault {
  std::string line;
};

// Being `noreturn`, it may stand at the end of a function that must give a value, as in
// `platform`, with no return after it.
[[noreturn]] void fail(std::string line) {
  throw Fault{"settings: " + std::move(line)};
}

// One key of an object: its name and how its value is read into the settings. `path` is the dotted name of
// the key, which errors quote.
template <class Target>
struct Field {
  const char* key;
  // A plain function pointer is enough, as the lambdas in the tables capture nothing. This also
  // lets the tables be `constexpr`.
  void (*read)(const json& value, const std::string& path, Target& target);
};

template <class Target>
void readObject(const json& object, const std::string& path, std::span<const Field<Target>> fields,
                Target& target) {
  if (!object.is_object()) fail(fmt::format("'{}' must be an object", path));
  // The library keeps an object's keys sorted, so with several mistakes the one reported is the
  // first by key name, not the first in the file.
  for (const auto& [key, value] : object.items()) {
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&key = key](const Field<Target>& f) { return key == f.key; });
    // At the top level the path is empty and the key stands alone, as in "server"; one level down
    // it becomes "server.port".
    const std::string keyPath = path.empty() ? key : fmt::format("{}.{}", path, key);
    if (field == fields.end()) fail(fmt::format("unknown key '{}'", keyPath));
    field->read(value, keyPath, target);
  }
}

// Finds keys that are not there, which `readObject` cannot notice because it visits only those
// present.
void require(const json& object, const std::string& path, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    if (!object.contains(key)) fail(fmt::format("'{}.{}' is missing", path, key));
  }
}

std::string text(const json& value, const std::string& path) {
  if (!value.is_string()) fail(fmt::format("'{}' must be a text", path));
  return value.get<std::string>();
}

std::string nonEmptyText(const json& value, const std::string& path) {
  std::string out = text(value, path);
  if (out.empty()) fail(fmt::format("'{}' must not be empty", path));
  return out;
}

std::string link(const json& value, const std::string& path) {
  std::string out = text(value, path);
  if (!out.starts_with("https://") && !out.starts_with("http://")) {
    fail(fmt::format("'{}' must be a link starting with https:// or http://", path));
  }
  return out;
}

std::string flurryKey(const json& value, const std::string& path) {
  std::string out = text(value, path);
  // The length is compared first, then each character against plain ASCII ranges, so the result
  // does not depend on the locale.
  const bool shaped = out.size() == kFlurryKeyLength && std::all_of(out.begin(), out.end(), [](char c) {
                        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
                      });
  if (!shaped) fail(fmt::format("'{}' must be {} upper-case letters and digits", path, kFlurryKeyLength));
  return out;
}

bool flag(const json& value, const std::string& path) {
  if (!value.is_boolean()) fail(fmt::format("'{}' must be true or false", path));
  return value.get<bool>();
}

std::uint16_t port(const json& value, const std::string& path) {
  std::optional<std::int64_t> number;
  if (value.is_number_unsigned()) {
    // Anything above 65535 becomes 65536, which the range check below refuses. A huge unsigned
    // number therefore never goes through the signed conversion, where it could wrap.
    number = value.get<std::uint64_t>() > static_cast<std::uint64_t>(kHighestPort)
                 ? kHighestPort + 1
                 : static_cast<std::int64_t>(value.get<std::uint64_t>());
  } else if (value.is_number_integer()) {
    // The parser stores whole numbers without a minus sign as unsigned, so a parsed value that
    // gets here is negative, and the range check refuses it.
    number = value.get<std::int64_t>();
  }
  // A fraction, a text or even 8080.0 matches neither branch above and leaves `number` empty, so
  // it gets the same message as a port out of range.
  if (!number || *number < kLowestPort || *number > kHighestPort) {
    fail(fmt::format("'{}' must be a whole number from {} to {}", path, kLowestPort, kHighestPort));
  }
  return static_cast<std::uint16_t>(*number);
}

game::Platform platform(const json& value, const std::string& path) {
  // Comparing the JSON value itself needs no type check first: a number or an object is simply
  // unequal and ends in the error below.
  if (value == "android") return game::Platform::Android;
  if (value == "ios") return game::Platform::Ios;
  fail(fmt::format("'{}' must be \"android\" or \"ios\"", path));
}

constexpr Field<game::ServerAddress> kServerFields[] = {
    {"host",
     [](const json& v, const std::string& p, game::ServerAddress& s) { s.host = nonEmptyText(v, p); }},
    {"port", [](const json& v, const std::string& p, game::ServerAddress& s) { s.port = port(v, p); }},
    {"secure", [](const json& v, const std::string& p, game::ServerAddress& s) { s.secure = flag(v, p); }},
};

constexpr Field<game::FileStore> kFileStoreFields[] = {
    {"url", [](const json& v, const std::string& p, game::FileStore& f) { f.url = link(v, p); }},
    {"probePort", [](const json& v, const std::string& p, game::FileStore& f) { f.probePort = port(v, p); }},
};

// The top-level keys; a new setting is one more line here.
using game::GameSettings;
constexpr Field<GameSettings> kSettingsFields[] = {
    {"platform", [](const json& v, const std::string& p, GameSettings& s) { s.platform = platform(v, p); }},
    {"server",
     [](const json& v, const std::string& p, GameSettings& s) {
       // Read into a fresh address and stored once it is complete, so its fields start from their
       // defaults.
       game::ServerAddress server;
       readObject(v, p, std::span<const Field<game::ServerAddress>>(kServerFields), server);
       // Comes after `readObject`, which has by then made sure that `v` is an object; otherwise a
       // value of the wrong type would be reported as a missing host. Port and secure may be left
       // out.
       require(v, p, {"host"});
       s.server = server;
     }},
    {"fileStore",
     [](const json& v, const std::string& p, GameSettings& s) {
       // Filled in place with no required keys, so an empty object changes nothing.
       readObject(v, p, std::span<const Field<game::FileStore>>(kFileStoreFields), s.fileStore);
     }},
    {"localAccounts",
     [](const json& v, const std::string& p, GameSettings& s) { s.localAccounts = link(v, p); }},
    {"flurryKeyAndroid",
     [](const json& v, const std::string& p, GameSettings& s) { s.flurryKeyAndroid = flurryKey(v, p); }},
    {"flurryKeyIos",
     [](const json& v, const std::string& p, GameSettings& s) { s.flurryKeyIos = flurryKey(v, p); }},
    {"storeUrlAndroid",
     [](const json& v, const std::string& p, GameSettings& s) { s.storeUrlAndroid = link(v, p); }},
    {"storeUrlIos", [](const json& v, const std::string& p, GameSettings& s) { s.storeUrlIos = link(v, p); }},
    {"googleIosClientId",
     [](const json& v, const std::string& p, GameSettings& s) { s.googleIosClientId = nonEmptyText(v, p); }},
    {"googleWebClientId",
     [](const json& v, const std::string& p, GameSettings& s) { s.googleWebClientId = nonEmptyText(v, p); }},
    {"facebookAppId",
     [](const json& v, const std::string& p, GameSettings& s) { s.facebookAppId = nonEmptyText(v, p); }},
    {"admobAppIdAndroid",
     [](const json& v, const std::string& p, GameSettings& s) { s.admobAppIdAndroid = nonEmptyText(v, p); }},
    {"admobAppIdIos",
     [](const json& v, const std::string& p, GameSettings& s) { s.admobAppIdIos = nonEmptyText(v, p); }},
    {"admobRewardedUnitAndroid", [](const json& v, const std::string& p,
                                    GameSettings& s) { s.admobRewardedUnitAndroid = nonEmptyText(v, p); }},
    {"admobRewardedUnitIos", [](const json& v, const std::string& p,
                                GameSettings& s) { s.admobRewardedUnitIos = nonEmptyText(v, p); }},
    {"simulator", [](const json& v, const std::string& p, GameSettings& s) { s.simulator = flag(v, p); }},
};

std::size_t lineOf(std::string_view text, std::size_t byte) {
  // nlohmann counts the byte it stopped at from 1.
  const std::size_t end = std::min(text.size(), byte == 0 ? 0 : byte - 1);
  return 1 + static_cast<std::size_t>(
                 std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

}  // namespace

SettingsResult parseSettings(std::string_view text) {
  json document;
  try {
    // Parsed with exceptions on, because the error object carries the position that the message
    // needs.
    document = json::parse(text);
  } catch (const json::parse_error& error) {
    return SettingsError{fmt::format("settings: not valid JSON at line {}", lineOf(text, error.byte))};
  } catch (const json::out_of_range&) {
    // A number too large for a double is refused by the parser without a position.
    return SettingsError{"settings: not valid JSON: a number is out of range"};
  }
  // Checked here because the root has no key name: `readObject` would complain about an object
  // called ''.
  if (!document.is_object()) return SettingsError{"settings: the file must hold one JSON object"};
  try {
    game::GameSettings settings;
    readObject(document, "", std::span<const Field<game::GameSettings>>(kSettingsFields), settings);
    return settings;
  } catch (const Fault& fault) {
    return SettingsError{fault.line};
  }
}

SettingsResult readSettingsFile(platform::FileSystem& files, const std::filesystem::path& file) {
  const auto text = files.read(file);
  // An unreadable file is reported in the same form as a bad setting, so a caller handles one kind
  // of error.
  if (!text) return SettingsError{fmt::format("settings: cannot read {}", file.string())};
  return parseSettings(*text);
}

}  // namespace varnolo::app
