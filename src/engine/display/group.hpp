#pragma once

#include <memory>
#include <vector>

#include "engine/display/display_object.hpp"

namespace varnolo::engine {

// A group owns its children and draws them in order, the last on top. Its origin is its own (0, 0): the
// anchor does not move a group's children.
class Group : public DisplayObject {
 public:
  Group() = default;
  ~Group() override;

  // Makes a child on top of the others.
  template <class T, class... Args>
  Handle<T> add(Args&&... args) {
    auto child = std::make_shared<T>(std::forward<Args>(args)...);
    insert(child);
    return Handle<T>(child);
  }
  // Moves `child` into this group, on top (out of its old group, if any).
  template <class T>
  Handle<T> insert(const std::shared_ptr<T>& child) {
    insertAt(children_.size(), child);
    return Handle<T>(child);
  }
  void insertAt(std::size_t index, const std::shared_ptr<DisplayObject>& child);
  void remove(const DisplayObject* child);
  void clear();
  void toFront(const DisplayObject* child);
  void toBack(const DisplayObject* child);

  [[nodiscard]] std::size_t count() const { return children_.size(); }
  [[nodiscard]] const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
  [[nodiscard]] std::size_t indexOf(const DisplayObject* child) const;

  [[nodiscard]] Size size() const override;
  [[nodiscard]] Rect localBounds() const override;
  [[nodiscard]] bool hits(Vec2 content) const override;
  void draw(RenderContext& context, const Affine& toTarget, Color color) const override;

 protected:
  // Whether `child` is left out of this frame's drawing: a group that knows what cannot be seen says so.
  [[nodiscard]] virtual bool culls(const DisplayObject& child) const {
    (void)child;
    return false;
  }

 private:
  std::vector<std::shared_ptr<DisplayObject>> children_;
};

}  // namespace varnolo::engine
