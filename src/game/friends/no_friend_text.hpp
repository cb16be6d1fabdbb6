#pragma once

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/text/text.hpp"
#include "game/screen_context.hpp"

namespace varnolo::engine {
class ScrollView;
}  // namespace varnolo::engine

namespace varnolo::game {

// The panel's "Search and add friends to start chatting." over the empty friends list. A panel makes it at
// most once: a first try without the list's scroll view makes nothing and is not tried again.
class NoFriendText {
 public:
  explicit NoFriendText(const ScreenContext& context) : context_(&context) {}

  // Makes the text in `group`, centred on `list`, unless this panel has tried before.
  void create(const engine::ScrollView* list, engine::Group* group);
  void show() { setVisible(true); }
  void hide() { setVisible(false); }
  [[nodiscard]] bool tried() const { return tried_; }
  [[nodiscard]] engine::Handle<engine::Text> text() const { return text_; }
  // The text went with the panel's group.
  void drop() { text_ = {}; }

 private:
  void setVisible(bool visible);

  const ScreenContext* context_;
  engine::Handle<engine::Text> text_;
  bool tried_ = false;
};

}  // namespace varnolo::game
