/*
 * Builds the byte packages a client sends and reads back the frames a server answers with, so
 * tests can drive the server rules with plain strings. The request and notify builders assemble a
 * message and pass it, like the handshake, through clientPackage, which adds the four-byte header.
 * In the other direction responseBody leaves the framing to readServerPackage before it looks at
 * the id and the JSON. An in-memory file system and a counting secret source keep stored data and
 * secrets predictable.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/files.hpp"
#include "server/rules/secrets.hpp"
#include "server/rules/wire.hpp"

namespace varnolo::testing {

// What a client sends, written by the client's rules: a 7-bit-group length and widened texts.
inline std::string clientPackage(server::PackageType type, std::string_view body = {}) {
  std::string out;
  out.push_back(static_cast<char>(type));
  // Three groups of seven bits, highest first, each with its top bit clear: a body of 300 bytes is
  // written as 0, 2, 44, since 2 * 128 + 44 = 300. Higher bits are dropped, so a body must stay
  // under 2,097,152 bytes.
  out.push_back(static_cast<char>((body.size() >> 14) & 0x7F));
  out.push_back(static_cast<char>((body.size() >> 7) & 0x7F));
  out.push_back(static_cast<char>(body.size() & 0x7F));
  return out.append(body);
}

inline std::string clientHandshake() {
  const nlohmann::json handshake = {
      {"sys", {{"type", "js-websocket"}, {"version", "0.0.1"}, {"rsa", nlohmann::json::object()}}},
      {"user", nlohmann::json::object()}};
  return clientPackage(server::PackageType::Handshake, server::widen(handshake.dump()));
}

// A request with a one-byte id (the client issues 1 to 126) and a widened JSON or raw protobuf body.
inline std::string clientRequest(int id, std::string_view route, std::string_view body,
                                 bool widenBody = true) {
  std::string message;
  // The type sits above the lowest bit, which the shift leaves at zero.
  message.push_back(static_cast<char>(server::MessageType::Request) << 1);
  message.push_back(static_cast<char>(id));
  const std::string wideRoute = server::widen(route);
  // One byte holds the length, counted after widening, so the widened route may take at most 255
  // bytes.
  message.push_back(static_cast<char>(wideRoute.size()));
  message += wideRoute;
  message += widenBody ? server::widen(body) : std::string(body);
  return clientPackage(server::PackageType::Data, message);
}

inline std::string clientJsonRequest(int id, std::string_view route, const nlohmann::json& body) {
  return clientRequest(id, route, body.dump());
}

inline std::string clientJsonNotify(std::string_view route, const nlohmann::json& body) {
  std::string message;
  // No id follows the type, unlike in a request: the route length comes next.
  message.push_back(static_cast<char>(server::MessageType::Notify) << 1);
  const std::string wideRoute = server::widen(route);
  message.push_back(static_cast<char>(wideRoute.size()));
  message += wideRoute;
  message += server::widen(body.dump());
  return clientPackage(server::PackageType::Data, message);
}

// The server's frame, read back: its type and body, after checking the 24-bit length.
struct ServerPackage {
  int type = 0;
  std::string body;
};
inline std::optional<ServerPackage> readServerPackage(std::string_view frame) {
  if (frame.size() < 4) return std::nullopt;
  // Through unsigned char first, since a negative char would spread its sign over the higher bits
  // of the length.
  const auto byte = [&](std::size_t i) {
    return static_cast<std::size_t>(static_cast<unsigned char>(frame[i]));
  };
  // The server uses whole bytes where the client uses seven-bit groups: 300 arrives as 0, 1, 44.
  const std::size_t length = (byte(1) << 16) | (byte(2) << 8) | byte(3);
  // Missing and surplus bytes are both refused, so a frame must hold exactly one package.
  if (frame.size() != 4 + length) return std::nullopt;
  return ServerPackage{static_cast<int>(byte(0)), std::string(frame.substr(4))};
}

// The JSON body of a response package with a one-byte id.
inline nlohmann::json responseBody(std::string_view frame, int expectedId) {
  const auto package = readServerPackage(frame);
  // A wrong type, a short body or another id gives null, while text that is not JSON gives a
  // discarded value, because parse is told not to throw.
  if (!package || package->type != 4 || package->body.size() < 2 || package->body[0] != 0x04 ||
      package->body[1] != static_cast<char>(expectedId)) {
    return nlohmann::json();
  }
  return nlohmann::json::parse(package->body.substr(2), nullptr, false);
}

// Files in memory; a test can make writes fail.
class MemoryFiles final : public platform::FileSystem {
 public:
  std::optional<std::string> read(const std::filesystem::path& file) override {
    const auto found = files.find(file);
    return found == files.end() ? std::nullopt : std::optional(found->second);
  }
  bool writeAtomically(const std::filesystem::path& file, std::string_view data) override {
    // A failed write leaves the earlier content as it was.
    if (failWrites) return false;
    files[file] = std::string(data);
    return true;
  }
  bool remove(const std::filesystem::path& file) override { return files.erase(file) > 0; }
  bool exists(const std::filesystem::path& file) override { return files.contains(file); }

  std::map<std::filesystem::path, std::string> files;
  bool failWrites = false;
};

// Secrets "secret-1", "secret-2", ...
class CountingSecrets final : public server::SecretSource {
 public:
  std::string next() override { return "secret-" + std::to_string(++count); }
  int count = 0;
};

}  // namespace varnolo::testing
