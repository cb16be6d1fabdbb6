#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace varnolo::game {

// What the friends' picture prefetch asks of the network and the picture cache. The screens differ in how
// their replies are guarded and in what counts as a cached picture; the prefetch itself is the same.
struct FriendPictureNetwork {
  std::function<bool()> isConnected;
  // The picture-link request; its reply may never come.
  std::function<void(nlohmann::json body, std::function<void(const nlohmann::json& reply)> reply)> request;
  // Fetches `url` into the temporary file `fileName`; `ended` (which may be empty) runs once it ended, well
  // or not.
  std::function<void(const std::string& url, const std::string& fileName, std::function<void()> ended)>
      download;
  // Whether the temporary file holds a usable picture.
  std::function<bool(const std::string& fileName)> present;
};

// What a caller that waits for the prefetch hears; every member is optional.
struct FriendPictureHooks {
  // The reply arrived: the downloads it started, and whether some friend has no picture at all.
  std::function<void(std::size_t downloads, bool someWithoutPicture)> replied;
  // One of those downloads ended, well or not.
  std::function<void()> downloadEnded;
};

// A friend's cached picture: the id's safe file name followed by "fpic".
[[nodiscard]] std::string friendPictureFile(const std::string& playerId);

// Asks for the links of the friends whose picture is not cached, in list order, and downloads them. False
// when nothing was asked: no friend misses a picture, or there is no connection (the request would be
// dropped and never answered).
bool prefetchFriendsPics(const FriendPictureNetwork& network, const std::vector<std::string>& friends,
                         FriendPictureHooks hooks = {});

// Asks for the picture links of `ids` in one request and downloads every entry of the reply that has a
// picture, all at once, each under the id that the entry names.
void downloadFriendsPics(const FriendPictureNetwork& network, const std::vector<std::string>& ids,
                         FriendPictureHooks hooks = {});

}  // namespace varnolo::game
