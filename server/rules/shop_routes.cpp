/*
 * Answers the two shop requests against the player store. The answer method sorts out the route,
 * the player and the frame id first, so purchase and choose start from a known player and a frame
 * id in range. Both work on their own copy of the player, and a refused request leaves the store
 * as it was because put is reached only after the checks pass.
 */
#include "server/rules/shop_routes.hpp"

#include <algorithm>
#include <cstddef>

#include "server/rules/request_fields.hpp"
#include "server/rules/routes.hpp"

namespace varnolo::server {
namespace {

using nlohmann::json;

json refusal(int code, std::string_view why) {
  return {{"code", code}, {"error", why}};
}

bool owns(const Player& player, int frame) {
  return std::find(player.frames.begin(), player.frames.end(), frame) != player.frames.end();
}

json outcome(bool success, const Player& player) {
  // The game decodes the owned frames from JSON text.
  return {{"success", success}, {"frames", json(player.frames).dump()}, {"hearts", player.hearts}};
}

}  // namespace

ShopRoutes::ShopRoutes(PlayerStore& players) : players_(players) {}

std::optional<json> ShopRoutes::answer(const std::optional<std::string>& uid, std::string_view route,
                                       const json& body) {
  using namespace routes;
  if (route != kPurchaseFrames && route != kUpdateCurrentFrame) return std::nullopt;
  const Player* player = uid ? players_.find(*uid) : nullptr;
  if (player == nullptr) return refusal(kNotEntered, "not entered");
  // The uid can be dereferenced here because a player was found with it. A body without a uid text
  // passes as the connection's own.
  if (const auto named = textField(body, "uid"); named && *named != *uid) {
    return refusal(kNotYours, "a request for another player");
  }
  const auto frame = integerField(body, "id");
  if (!frame || *frame < 1 || *frame > kFrames) return refusal(kBadRequest, "no frame 1 to 8");
  if (route == kPurchaseFrames) return purchase(*player, static_cast<int>(*frame));
  return choose(*player, static_cast<int>(*frame));
}

json ShopRoutes::purchase(Player player, int frame) {
  if (owns(player, frame)) return outcome(true, player);
  const int price = kPrices.at(static_cast<std::size_t>(frame));
  // With 50 hearts, frame 3 at 60 answers false and leaves 50; frame 2 at 40 leaves 10.
  if (player.hearts < price) return outcome(false, player);
  player.hearts -= price;
  player.frames.push_back(frame);
  std::sort(player.frames.begin(), player.frames.end());
  // The reply is built before the player is moved into the store.
  json reply = outcome(true, player);
  players_.put(std::move(player));
  return reply;
}

json ShopRoutes::choose(Player player, int frame) {
  if (!owns(player, frame)) return refusal(kNotOwned, "a frame the player does not own");
  player.currentFrame = frame;
  players_.put(std::move(player));
  return json::object();
}

}  // namespace varnolo::server
