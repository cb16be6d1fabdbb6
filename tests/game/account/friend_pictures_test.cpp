/*
 * Checks which friend pictures are asked for and which are fetched. Recorder stands in for the
 * network: it keeps the request and its reply callback, so the test plays the server by calling
 * reply, and it notes downloads without finishing them. A picture is stored under the friend's id
 * followed by "fpic".
 */
#include "game/account/friend_pictures.hpp"

#include <gtest/gtest.h>

#include <set>

namespace varnolo::game {
namespace {

using nlohmann::json;

// A network that keeps the request and the downloads until the test looks at them.
struct Recorder {
  bool connected = true;
  std::set<std::string> cached;
  std::vector<json> requests;
  std::function<void(const json&)> reply;
  std::vector<std::pair<std::string, std::string>> downloads;  // address, file

  // The functions hold a pointer to the Recorder, so it has to outlive their use, and a change to
  // connected or cached takes effect at once.
  FriendPictureNetwork network() {
    return {[this] { return connected; },
            [this](json body, std::function<void(const json&)> answer) {
              requests.push_back(std::move(body));
              reply = std::move(answer);
            },
            [this](const std::string& url, const std::string& file, const std::function<void()>&) {
              downloads.emplace_back(url, file);
            },
            [this](const std::string& file) { return cached.count(file) > 0; }};
  }
};

TEST(FriendPictures, AsksOnlyForTheMissingPicturesInListOrder) {
  Recorder r;
  // The file of friend b is here, which leaves c and a, still in the order of the list.
  r.cached = {"bfpic"};
  EXPECT_TRUE(prefetchFriendsPics(r.network(), {"c", "b", "a"}));
  ASSERT_EQ(r.requests.size(), 1u);
  EXPECT_EQ(r.requests[0], (json{{"userArray", {"c", "a"}}}));
}

TEST(FriendPictures, AsksNothingWithoutFriendsAMissingPictureOrAConnection) {
  Recorder r;
  r.cached = {"afpic"};
  EXPECT_FALSE(prefetchFriendsPics(r.network(), {}));
  EXPECT_FALSE(prefetchFriendsPics(r.network(), {"a"}));
  r.connected = false;
  EXPECT_FALSE(prefetchFriendsPics(r.network(), {"b"}));
  EXPECT_TRUE(r.requests.empty());
}

TEST(FriendPictures, DownloadsEveryEntryWithAPictureUnderTheIdItNames) {
  Recorder r;
  std::size_t started = 0;
  bool without = false;
  downloadFriendsPics(r.network(), {"a", "b", "c"},
                      {[&](std::size_t n, bool someWithout) {
                         started = n;
                         without = someWithout;
                       },
                       {}});
  // Six entries, three with a real address: a, z and ../x are fetched, so started is 3. The words
  // "defualt" and "pic By String" and the missing member of d count as no picture, which sets
  // without.
  r.reply(json::array({{{"uid", "a"}, {"pic", "http://p.test/a.png"}},
                       {{"uid", "b"}, {"pic", "defualt"}},
                       {{"uid", "c"}, {"pic", "pic By String"}},
                       {{"uid", "d"}},
                       {{"uid", "z"}, {"pic", "http://p.test/z.png"}},
                       {{"uid", "../x"}, {"pic", "http://p.test/x.png"}}}));
  ASSERT_EQ(r.downloads.size(), 3u);
  EXPECT_EQ(r.downloads[0], (std::pair<std::string, std::string>{"http://p.test/a.png", "afpic"}));
  // Not asked for, still fetched: the reply is not compared with the request.
  EXPECT_EQ(r.downloads[1].second, "zfpic");
  // An id that is no plain name still gives a plain file name.
  EXPECT_EQ(r.downloads[2].second.find('/'), std::string::npos);
  EXPECT_EQ(started, 3u);
  EXPECT_TRUE(without);
}

}  // namespace
}  // namespace varnolo::game
