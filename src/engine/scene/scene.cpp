/*
 * Switches a layer between named scenes, making each from its factory on first need and keeping it
 * in made_ until it is removed. Requests go through a queue that the outermost gotoScene empties,
 * so changes never nest. Scene events run through guarded, which hands what they throw to the
 * error sink and lets the change go on.
 */
#include "engine/scene/scene.hpp"

#include <stdexcept>

namespace varnolo::engine {

// Only takes the views off the layer, without hide or destroy events; the layer must still exist
// here.
SceneManager::~SceneManager() {
  for (auto& [name, scene] : made_) layer_->remove(scene->viewPtr().get());
}

Scene* SceneManager::current() const {
  return find(current_);
}

Scene* SceneManager::find(const std::string& name) const {
  const auto it = made_.find(name);
  return it == made_.end() ? nullptr : it->second.get();
}

void SceneManager::guarded(const std::function<void()>& f) {
  try {
    f();
  } catch (...) {
    onError_(std::current_exception());
  }
}

void SceneManager::gotoScene(const std::string& name, std::any params) {
  if (!factories_.contains(name)) throw std::invalid_argument("no scene named " + name);
  queued_.emplace_back(name, std::move(params));
  // A call from inside a scene event stops here; the loop of the outer call picks its request up.
  if (changing_) return;
  changing_ = true;
  while (!queued_.empty()) {
    // Taken out of the queue first, because events run by change may append to it and move its
    // elements.
    auto [next, nextParams] = std::move(queued_.front());
    queued_.erase(queued_.begin());
    change(next, nextParams);
  }
  changing_ = false;
}

void SceneManager::change(const std::string& name, const std::any& params) {
  Scene* previous = current();
  // Going to the scene already showing skips both hide events but runs both show phases again with
  // the new params.
  if (previous != nullptr && current_ != name) guarded([&] { previous->hide(ScenePhase::Will); });
  Scene* next = find(name);
  // The scene being made is the current one already, as its create sees it.
  current_ = name;
  if (next == nullptr) {
    auto made = factories_.at(name)();
    next = made.get();
    made_[name] = std::move(made);
    guarded([&] { next->create(params); });
  }
  if (previous != nullptr && previous != next) layer_->remove(previous->viewPtr().get());
  layer_->insert(next->viewPtr());
  guarded([&] { next->show(ScenePhase::Will, params); });
  if (previous != nullptr && previous != next) guarded([&] { previous->hide(ScenePhase::Did); });
  guarded([&] { next->show(ScenePhase::Did, params); });
}

void SceneManager::removeScene(const std::string& name) {
  const auto it = made_.find(name);
  if (it == made_.end()) return;
  // Held here so that the scene outlives its map entry until its destroy event has run.
  std::unique_ptr<Scene> scene = std::move(it->second);
  made_.erase(it);
  if (current_ == name) {
    guarded([&] { scene->hide(ScenePhase::Will); });
    guarded([&] { scene->hide(ScenePhase::Did); });
    current_.clear();
  }
  layer_->remove(scene->viewPtr().get());
  guarded([&] { scene->destroy(); });
}

}  // namespace varnolo::engine
