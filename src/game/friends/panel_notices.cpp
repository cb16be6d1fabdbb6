#include "game/friends/panel_notices.hpp"

namespace varnolo::game {

UnreadBadge::UnreadBadge(const ScreenContext& context, const RoundUiState& state)
    : context_(&context), state_(&state) {}

UnreadBadge::~UnreadBadge() = default;

void UnreadBadge::createMainNotification() {}
void UnreadBadge::showMainNotification() {}
void UnreadBadge::hideMainNotification() {}
void UnreadBadge::add() {
  ++wholeTxtCnt_;
  showMainNotification();
}
void UnreadBadge::hideShowingZero() {}
void UnreadBadge::toFront() {}
void UnreadBadge::remove() {}
bool UnreadBadge::shown() const {
  return false;
}
std::string UnreadBadge::text() const {
  return {};
}

OutsideBubbles::OutsideBubbles(const ScreenContext& context, engine::Handle<engine::Group> panelGroup,
                               Vec2 anchor)
    : context_(&context),
      panelGroup_(std::move(panelGroup)),
      anchor_(anchor),
      scope_(context.engine.makeScope()) {}

OutsideBubbles::~OutsideBubbles() = default;

void OutsideBubbles::show(const std::string& text, const std::string& name, const std::string& senderId,
                          std::int64_t avatar) {
  (void)text;
  (void)name;
  (void)senderId;
  (void)avatar;
}
std::string OutsideBubbles::bubbleText(const std::string& message) {
  return message;
}
float OutsideBubbles::bubbleWidth(const std::string& message) {
  (void)message;
  return 0;
}
void OutsideBubbles::removeOldest() {}

}  // namespace varnolo::game
