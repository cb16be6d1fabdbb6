#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/image.hpp"
#include "engine/text/text.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "game/leaderboard/leaderboard_screen.hpp"
#include "game/network/routes.hpp"
#include "game/round/screen_fixture.hpp"
#include "script-driver/script_driver.hpp"

namespace varnolo::game::testing {

using nlohmann::json;

// One leaderboard on a whole game whose fake client has joined as "player-1". Tests build what they need,
// answer the look-ups and read the rows off the display tree.
class LeaderboardTest : public ::testing::Test {
 protected:
  // A guest has no user name.
  explicit LeaderboardTest(bool signedIn = true) : loop_(f.net.game) {
    if (signedIn) f.net.state.setUserName("Me");
    board = std::make_unique<LeaderboardScreen>(*f.context);
    f.stage().insert(board->leaderboardGroup());
  }

  [[nodiscard]] engine::Group* group() const { return board->leaderboardGroup().get(); }
  [[nodiscard]] PlayerState& player() { return f.net.state; }

  // The list views of the two panels: the friends one stands in the left half.
  [[nodiscard]] engine::ScrollView* listView(bool friends) const {
    for (const auto& child : allUnder(*group())) {
      auto* view = dynamic_cast<engine::ScrollView*>(child);
      if (view != nullptr && (view->x() < f.context->view().width / 2) == friends) return view;
    }
    return nullptr;
  }
  // The rows of a list, top to bottom (the dots between rows are images, not rows).
  [[nodiscard]] std::vector<engine::Group*> rows(bool friends) const {
    std::vector<engine::Group*> out;
    engine::ScrollView* view = listView(friends);
    if (view == nullptr) return out;
    for (const auto& child : view->content().children()) {
      if (auto* row = dynamic_cast<engine::Group*>(child.get())) out.push_back(row);
    }
    return out;
  }

  // Every object under `root`, depth first.
  static std::vector<engine::DisplayObject*> allUnder(const engine::Group& root) {
    std::vector<engine::DisplayObject*> out;
    for (const auto& child : root.children()) {
      out.push_back(child.get());
      if (auto* g = dynamic_cast<engine::Group*>(child.get())) {
        const auto below = allUnder(*g);
        out.insert(out.end(), below.begin(), below.end());
      }
    }
    return out;
  }
  // Labels of the objects under `root` that are not hidden; buttons count as their up frame.
  static std::vector<std::string> shown(const engine::Group& root) {
    std::vector<std::string> out;
    for (const auto& child : root.children()) {
      if (!child->visible()) continue;
      if (dynamic_cast<engine::Button*>(child.get()) != nullptr) {
        out.push_back(child->label());
        continue;
      }
      if (auto* g = dynamic_cast<engine::Group*>(child.get())) {
        const auto below = shown(*g);
        out.insert(out.end(), below.begin(), below.end());
      } else if (!child->label().empty()) {
        out.push_back(child->label());
      }
    }
    return out;
  }
  static bool has(const std::vector<std::string>& labels, const std::string& label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
  }
  static engine::DisplayObject* find(const engine::Group& root, const std::string& label) {
    for (auto* object : allUnder(root)) {
      if (object->label() == label) return object;
    }
    return nullptr;
  }

  // A tap through the real hit testing, at the object's centre.
  void tap(const engine::DisplayObject& object) {
    const Rect box = object.contentBounds();
    run("tap " + std::to_string(box.x + box.width / 2) + " " + std::to_string(box.y + box.height / 2));
  }
  void run(const std::string& line) {
    std::ostringstream out;
    tools::ScriptDriver driver(f.engine(), loop_, {}, out);
    driver.run(line);
  }

  [[nodiscard]] std::vector<std::string> events() const {
    std::vector<std::string> names;
    for (const auto& e : f.net.game.firebase_.events()) names.push_back(e.name);
    return names;
  }
  [[nodiscard]] long logged(const std::string& event) const {
    const auto all = events();
    return std::count(all.begin(), all.end(), event);
  }
  [[nodiscard]] std::size_t sent(std::string_view route) const { return f.client().sentOn(route).size(); }
  [[nodiscard]] json lastBody(std::string_view route) const { return f.client().sentOn(route).back(); }

  // Look-up replies in the server's shape.
  static json entries(const std::vector<std::string>& ids, const char* field, const json& value) {
    json reply = json::array();
    for (const auto& id : ids) reply.push_back({{"uid", id}, {field, value}});
    return reply;
  }
  static json namesOf(const std::vector<std::string>& ids) {
    json reply = json::array();
    for (const auto& id : ids) reply.push_back({{"uid", id}, {"username", "name-" + id}});
    return reply;
  }
  // Answers the four look-ups of one friends page, or the five of the global ranking, with plain values.
  void answerPage(const std::vector<std::string>& ids) {
    f.client().answer(routes::kGetUsernames, namesOf(ids));
    f.client().answer(routes::kGetProgressBundle, entries(ids, "prog", 0));
    f.client().answer(routes::kGetUserFrames, entries(ids, "current_frame", 1));
    f.client().answer(routes::kGetUserAvatar, entries(ids, "current_avatar", 1));
  }
  void answerGlobal(const std::vector<std::string>& ids) {
    answerPage(ids);
    f.client().answer(routes::kGetUserProfilePic, json::array());
  }

  ScreenFixture f;
  ::varnolo::testing::TestGame::VirtualLoop loop_;
  std::unique_ptr<LeaderboardScreen> board;
};

}  // namespace varnolo::game::testing
