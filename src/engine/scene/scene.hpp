#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.hpp"

namespace varnolo::engine {

enum class ScenePhase { Will, Did };

// A scene of the game: its view and the four events of its life. The view belongs to the scene; the manager
// puts it on the stage while the scene shows.
class Scene {
 public:
  Scene() : view_(std::make_shared<Group>()) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  virtual ~Scene() = default;

  [[nodiscard]] Group& view() const { return *view_; }
  [[nodiscard]] const std::shared_ptr<Group>& viewPtr() const { return view_; }

  virtual void create(const std::any& params) { (void)params; }
  virtual void show(ScenePhase phase, const std::any& params) {
    (void)phase;
    (void)params;
  }
  virtual void hide(ScenePhase phase) { (void)phase; }
  virtual void destroy() {}

 private:
  std::shared_ptr<Group> view_;
};

// Named scenes: going to one creates it the first time (and again after it was removed), shows it and hides
// the one before, which stays made until it is removed.
class SceneManager {
 public:
  using Factory = std::function<std::unique_ptr<Scene>()>;
  using ErrorSink = std::function<void(std::exception_ptr)>;

  SceneManager(Group& layer, ErrorSink onError) : layer_(&layer), onError_(std::move(onError)) {}
  ~SceneManager();

  void add(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }
  // Whether a scene of that name was added, made or not.
  [[nodiscard]] bool has(const std::string& name) const { return factories_.contains(name); }
  // Goes to the scene. A call made while a scene event runs takes effect once that change is complete.
  void gotoScene(const std::string& name, std::any params = {});
  // Dispatches the scene's destroy event before returning; the next visit creates it afresh.
  void removeScene(const std::string& name);
  [[nodiscard]] const std::string& currentName() const { return current_; }
  [[nodiscard]] Scene* current() const;
  [[nodiscard]] Scene* find(const std::string& name) const;

 private:
  void change(const std::string& name, const std::any& params);
  void guarded(const std::function<void()>& f);

  Group* layer_;
  ErrorSink onError_;
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::unique_ptr<Scene>> made_;
  std::string current_;
  bool changing_ = false;
  std::vector<std::pair<std::string, std::any>> queued_;
};

}  // namespace varnolo::engine
