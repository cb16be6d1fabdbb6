/*
 * Fills the cache of friends' pictures: finds the ids without a usable file, asks for their links
 * in one request, and starts a download for each real address in the reply. All access to network
 * and cache goes through the functions the caller supplies, and progress is reported through its
 * hooks.
 */
#include "game/account/friend_pictures.hpp"

#include "game/account/avatars.hpp"
#include "game/account/entry_records.hpp"
#include "game/foundation/player_keys.hpp"

namespace varnolo::game {

std::string friendPictureFile(const std::string& playerId) {
  return player_keys::fileName(playerId, picture_cache::kFriendSuffix);
}

bool prefetchFriendsPics(const FriendPictureNetwork& network, const std::vector<std::string>& friends,
                         FriendPictureHooks hooks) {
  std::vector<std::string> missing;
  for (const auto& id : friends) {
    if (!network.present(friendPictureFile(id))) missing.push_back(id);
  }
  // On false no hook ever runs, so a caller must not wait for one.
  if (missing.empty() || !network.isConnected()) return false;
  downloadFriendsPics(network, missing, std::move(hooks));
  return true;
}

void downloadFriendsPics(const FriendPictureNetwork& network, const std::vector<std::string>& ids,
                         FriendPictureHooks hooks) {
  // The reply outlives this call; it keeps its own copy of the network's functions.
  network.request(nlohmann::json{{"userArray", ids}},
                  [download = network.download, hooks = std::move(hooks)](const nlohmann::json& reply) {
                    std::vector<ProfilePicEntry> pictures;
                    bool someWithout = false;
                    for (auto& entry : readProfilePics(reply)) {
                      // An entry that lacks `pic` is skipped without setting someWithout; only the
                      // server's "no picture" texts set it.
                      if (!entry.pic) continue;
                      if (isNoPicture(*entry.pic)) {
                        someWithout = true;
                      } else {
                        pictures.push_back(std::move(entry));
                      }
                    }
                    // Reported before the first download starts, so the caller knows the count
                    // before any downloadEnded. One address, one "defualt" and one entry without
                    // `pic` give replied(1, true).
                    if (hooks.replied) hooks.replied(pictures.size(), someWithout);
                    for (const auto& entry : pictures) {
                      download(*entry.pic, friendPictureFile(entry.uid), hooks.downloadEnded);
                    }
                  });
}

}  // namespace varnolo::game
