#include "protocol/gate_lookup.hpp"

#include <fmt/format.h>

#include <limits>

#include "protocol/data_messages.hpp"
#include "protocol/handshake.hpp"
#include "protocol/message_codec.hpp"
#include "protocol/package_codec.hpp"
#include "protocol/text_codec.hpp"

namespace varnolo::protocol {
namespace {

constexpr int kFound = 200;
// The gate answers one query a connection, so its id never changes.
constexpr std::uint64_t kQueryId = 4;
constexpr std::string_view kQueryRoute = "gate.gateHandler.queryEntry";
constexpr std::string_view kQueryUid = "quenvora";

}  // namespace

std::string gateQueryPackage() {
  const auto body = widen(nlohmann::json{{"uid", kQueryUid}}.dump());
  const auto message = encodeMessage({MessageType::kRequest, kQueryId, std::string(kQueryRoute), body});
  return encodePackage(PackageType::kData, message.bytes).value_or(std::string());
}

GateLookup::GateLookup(platform::Network& network, engine::Scheduler& scheduler,
                       engine::Transitions& transitions, const Echo& echo, std::string path)
    : echo_(echo),
      path_(std::move(path)),
      socket_(
          network, scheduler, transitions, echo,
          {.onOpen = [this] { onOpen(); },
           .onMessage = [this](std::string_view bytes, bool binary) { onFrame(bytes, binary); },
           .onClose = [this] { onEnded("Gate : disconnected from the gate server"); },
           .onError =
               [this](const std::string&) { onEnded("Gate : error occurred, could not retrieve host!"); }}) {}

void GateLookup::lookUp(const std::string& host, std::uint16_t port, Answer answer) {
  if (host.empty() || port == 0) {
    if (echo_) echo_(fmt::format("Gate : gate host/port not found! {} {}", host, port));
    return;
  }
  if (echo_) echo_("Gate : connecting to the gate server...");
  answer_ = std::move(answer);
  socket_.disconnect();
  socket_.connect({host, port, false, path_, {}});
}

void GateLookup::cancel() {
  answer_ = nullptr;
  socket_.disconnect();
}

void GateLookup::clean() {
  answer_ = nullptr;
  socket_.clean();
}

void GateLookup::onOpen() {
  if (echo_) echo_("Gate : connected to the gate server");
  socket_.send(handshakePackage(handshakeRecord()));
}

void GateLookup::onEnded(std::string_view line) {
  if (echo_) echo_(line);
  if (!answer_) return;
  auto answer = std::move(answer_);
  answer_ = nullptr;
  answer(std::nullopt);
}

void GateLookup::onFrame(std::string_view bytes, bool binary) {
  if (!binary) return;
  for (const auto& package : splitFrame(bytes)) {
    if (package.type == static_cast<std::uint8_t>(PackageType::kHandshake)) {
      if (readHandshakeReply(package.body).verdict != HandshakeReply::Verdict::kAccepted) return;
      socket_.send(encodePackage(PackageType::kHandshakeAck).value_or(std::string()));
      socket_.send(gateQueryPackage());
    } else if (package.type == static_cast<std::uint8_t>(PackageType::kData)) {
      if (!readReply(package.body)) return;
    }
  }
}

bool GateLookup::readReply(std::string_view body) {
  const auto message = decodeMessage(body);
  if (!message) return true;
  const auto reply = nlohmann::json::parse(message->body, nullptr, false);
  if (reply.is_discarded() || !reply.is_object()) return true;
  const auto code = reply.find("code");
  if (code == reply.end() || !code->is_number() || *code != kFound) return true;
  if (echo_) echo_("Gate : host found!");
  std::optional<HostAddress> address;
  const auto host = reply.find("host");
  const auto port = reply.find("port");
  // An address of the wrong type counts as absent, and so the lookup failed.
  if (host != reply.end() && host->is_string() && port != reply.end() && port->is_number_integer() &&
      *port > 0 && *port <= std::numeric_limits<std::uint16_t>::max()) {
    address = HostAddress{host->get<std::string>(), port->get<std::uint16_t>()};
  }
  socket_.disconnect();
  auto answer = std::move(answer_);
  answer_ = nullptr;
  if (answer) answer(std::move(address));
  // The answer may have started the next connection; this gate frame is done.
  return false;
}

}  // namespace varnolo::protocol
