/*
 * Checks the order in which the scene manager creates, shows, hides and destroys scenes. Each
 * registered factory makes a scene that writes its name and the call to one shared log, and the
 * tests compare that log after `gotoScene` and `removeScene`. An optional callback runs inside
 * `create`, which lets a test look at or change the manager in the middle of a change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.hpp"

namespace varnolo::engine {
namespace {

class RecordingScene : public Scene {
 public:
  RecordingScene(std::string name, std::vector<std::string>& log, std::function<void()> onCreate = {})
      : name_(std::move(name)), log_(&log), onCreate_(std::move(onCreate)) {}
  void create(const std::any&) override {
    log_->push_back(name_ + ":create");
    // Runs after the entry is logged, so whatever the callback sets off appears behind this
    // scene's own create.
    if (onCreate_) onCreate_();
  }
  void show(ScenePhase p, const std::any&) override {
    log_->push_back(name_ + (p == ScenePhase::Will ? ":show-will" : ":show-did"));
  }
  void hide(ScenePhase p) override {
    log_->push_back(name_ + (p == ScenePhase::Will ? ":hide-will" : ":hide-did"));
  }
  void destroy() override { log_->push_back(name_ + ":destroy"); }

 private:
  std::string name_;
  std::vector<std::string>* log_;
  std::function<void()> onCreate_;
};

class SceneManagerTest : public testing::EngineFixture {
 protected:
  // The factory keeps copies of the name and callback because it can run more than once: a scene
  // removed and visited again is built anew.
  void add(const std::string& name, std::function<void()> onCreate = {}) {
    engine().scenes().add(
        name, [this, name, onCreate] { return std::make_unique<RecordingScene>(name, log, onCreate); });
  }
  std::vector<std::string> log;
};

TEST_F(SceneManagerTest, GoingBetweenScenesCreatesOnceAndHidesTheOther) {
  add("a");
  add("b");
  auto& scenes = engine().scenes();
  scenes.gotoScene("a");
  scenes.gotoScene("b");
  scenes.gotoScene("a");
  // The two scenes' calls interleave: the old one hears hide-will before the new one is created,
  // and hide-did only after the new one's show-will. The second visit to "a" has no create.
  EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:show-will", "a:show-did", "a:hide-will", "b:create",
                                           "b:show-will", "a:hide-did", "b:show-did", "b:hide-will",
                                           "a:show-will", "b:hide-did", "a:show-did"}));
  EXPECT_EQ(scenes.currentName(), "a");
  EXPECT_EQ(engine().sceneLayer().count(), 1u);
}

TEST_F(SceneManagerTest, ASceneBeingCreatedIsTheCurrentOneAlready) {
  std::string seen;
  add("a");
  add("b", [this, &seen] { seen = engine().scenes().currentName(); });
  engine().scenes().gotoScene("a");
  engine().scenes().gotoScene("b");
  EXPECT_EQ(seen, "b");
}

TEST_F(SceneManagerTest, RemovalDispatchesDestroyBeforeReturningAndTheNextVisitCreatesAfresh) {
  add("a");
  add("b");
  auto& scenes = engine().scenes();
  scenes.gotoScene("a");
  scenes.gotoScene("b");
  log.clear();
  scenes.removeScene("a");
  EXPECT_EQ(log, (std::vector<std::string>{"a:destroy"}));
  scenes.gotoScene("a");
  // Entry 0 is "a:destroy" and entry 1 is "b:hide-will", so the new create is the third.
  EXPECT_EQ(log[2], "a:create");
  // Removing the current scene leaves none current.
  scenes.removeScene("a");
  EXPECT_EQ(scenes.currentName(), "");
  EXPECT_EQ(engine().sceneLayer().count(), 0u);
}

TEST_F(SceneManagerTest, GoingToAnotherSceneFromInsideCreateWaitsForTheChangeToComplete) {
  auto& scenes = engine().scenes();
  add("b");
  // The request is made during "a:create", yet "a" still gets both show calls before its
  // hide-will. The nested change is held back and not run inside the first.
  add("a", [&scenes] { scenes.gotoScene("b"); });
  scenes.gotoScene("a");
  EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:show-will", "a:show-did", "a:hide-will", "b:create",
                                           "b:show-will", "a:hide-did", "b:show-did"}));
  EXPECT_EQ(scenes.currentName(), "b");
}

}  // namespace
}  // namespace varnolo::engine
