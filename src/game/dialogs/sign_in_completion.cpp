/*
 * Copies an accepted reply into the player's store and hands the account's identity to the network
 * layer. Login and sign-up share the steps for the own picture, friends, hearts and identity, and
 * test each optional part of the reply before using it. Login also depends on which side signed in
 * and which progress was chosen, and it works out the gift hearts' refill time. In both, the
 * hearts are written after the profile and the identity is handed over last.
 */
#include "game/dialogs/sign_in_completion.hpp"

#include <cmath>
#include <memory>

#include "engine/engine.hpp"
#include "game/account/avatars.hpp"
#include "game/account/friend_pictures.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/analytics.hpp"
#include "game/game.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"

namespace varnolo::game {
namespace {

constexpr double kMsPerSecond = 1000;

// The own picture: its download needs no answer, so a scope of the moment is enough to start it.
void fetchOwnPicture(const ScreenContext& context, const std::string& link) {
  const auto scope = context.engine.makeScope();
  context.network.download(*scope, link, std::string(picture_cache::kOwnPicture), {});
  // The link is stored as soon as the download has been asked for, whether or not it succeeds.
  context.player.setProfileLink(link);
}

void storeFriends(const ScreenContext& context, const AuthReply& reply) {
  if (!reply.friends) return;
  context.player.setFriends(reply.friends->friends);
  // The store's engine and network outlive any dialog, and the prefetch's reply must too.
  engine::Engine* engine = &context.engine;
  NetworkFacade* network = &context.network;
  // Shared by the copies of the download function below, so the scope lasts as long as any copy of
  // it does.
  auto scope = std::shared_ptr<engine::Scope>(engine->makeScope());
  FriendPictureNetwork pictures{
      [network] { return network->isConnected(); },
      [network](nlohmann::json body, std::function<void(const nlohmann::json&)> answer) {
        network->request(routes::kGetUserProfilePic, std::move(body), std::move(answer));
      },
      [network, scope](const std::string& url, const std::string& file,
                       const std::function<void()>& /*ended*/) { network->download(*scope, url, file, {}); },
      [engine](const std::string& file) { return picturePresent(*engine, file); }};
  // Reads the list back from the store, so `setFriends` has to come first.
  prefetchFriendsPics(pictures, context.player.friends());
}

void storeHearts(const ScreenContext& context, const AuthReply& reply) {
  if (!reply.profile) return;
  context.player.setHearts(reply.profile->hearts);
  context.player.setHeartsReceived(reply.profile->heartsReceived);
  context.player.setHeartsSent(reply.profile->heartsSent);
}

void handIdentity(const ScreenContext& context, const AuthReply& reply) {
  context.network.setUid(reply.uid);
  if (reply.secid) context.network.setSecId(*reply.secid);
}

}  // namespace

// With the refill 90,500 ms ahead the result is 90.5 rounded to 91; with 400 ms left it is already
// 0. A `timeMs` of zero stands for hearts never given and skips the sum.
std::int64_t giftRefillSeconds(std::int64_t timeMs, double nowMs) {
  if (timeMs == 0) return 0;
  const double end = static_cast<double>(timeMs) + PlayerState::kHeartRefillMs;
  return end < nowMs ? 0 : std::llround((end - nowMs) / kMsPerSecond);
}

void applyLogin(const ScreenContext& context, const AuthReply& reply, SignInSide side,
                ProgressChoice choice) {
  PlayerState& player = context.player;
  // A Google login passes over the picture and the login type, even when the reply carries them.
  if (side == SignInSide::SocialNetwork) {
    if (reply.profile && reply.profile->pic) fetchOwnPicture(context, *reply.profile->pic);
    if (reply.loginType) player.setLoginType(reply.loginType);
  }
  if (context.analytics != nullptr && reply.username) context.analytics->username(*reply.username);
  player.setUserName(reply.username);
  player.setLocalId(reply.uid);
  // When the device's progress is to replace the account's, the account's must not be written over
  // it here.
  if (side == SignInSide::SocialNetwork && choice == ProgressChoice::KeepAccount && reply.progress) {
    player.saveProgress(*reply.progress);
  }
  if (reply.profile) {
    player.setProfile(reply.profile);
    player.setCurrentFrame(reply.profile->currentFrame);
    // Frames that did not decode keep the list the store had.
    player.setOwnedFrames(reply.profile->frames);
  }
  storeFriends(context, reply);
  if (reply.giftHeart) {
    player.setGiftHeartsLeft(reply.giftHeart->heartCount);
    // Without a time in the reply the store's refill time is left alone, though the heart count
    // above is still set.
    if (reply.giftHeart->timeMs) {
      player.setHeartRefillSeconds(
          giftRefillSeconds(*reply.giftHeart->timeMs, context.engine.clock().wallMs()));
    }
  }
  storeHearts(context, reply);
  handIdentity(context, reply);
}

// Unlike a login, a sign-up sets neither the owned frames nor the refill time here, and it saves
// no progress.
void applySignup(const ScreenContext& context, const AuthReply& reply, const std::string& name) {
  PlayerState& player = context.player;
  context.log("action_SignUp_Success");
  if (reply.profile && reply.profile->pic) fetchOwnPicture(context, *reply.profile->pic);
  if (reply.loginType) {
    player.setLoginType(reply.loginType);
    // Any login type other than "f" is logged as a Google sign-up.
    context.log(*reply.loginType == "f" ? "action_facebook_SignUp_Success" : "action_google_SignUp_Success");
  }
  player.setUserName(name);
  player.setLocalId(reply.uid);
  if (reply.profile) {
    player.setProfile(reply.profile);
    player.setCurrentFrame(reply.profile->currentFrame);
  }
  storeFriends(context, reply);
  if (reply.giftHeart) player.setGiftHeartsLeft(reply.giftHeart->heartCount);
  storeHearts(context, reply);
  handIdentity(context, reply);
}

}  // namespace varnolo::game
