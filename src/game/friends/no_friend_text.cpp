/*
 * Puts one hint over the empty list and later reaches it only through a handle, so showing or
 * hiding does nothing once the text is gone.
 */
#include "game/friends/no_friend_text.hpp"

#include <string>
#include <string_view>

#include "engine/widgets/scroll_view.hpp"

namespace varnolo::game {

namespace {

constexpr std::string_view kNoFriendText = "Search and add friends to start chatting.";
constexpr float kTextSize = 45;
constexpr float kInset = 50;
constexpr Color kInk = Color::rgb(0x4a3526);

}  // namespace

void NoFriendText::create(const engine::ScrollView* list, engine::Group* group) {
  if (tried_) return;
  tried_ = true;
  if (list == nullptr || group == nullptr) return;
  auto style = context_->style(FontKey::Normal, kTextSize, kInk);
  // A list 600 wide wraps the text at 550, which leaves 25 clear at either side.
  style.wrapWidth = list->width() - kInset;
  auto text = group->add<engine::Text>(context_->fonts(), std::string(kNoFriendText), style);
  text->setPosition(list->x(), list->y());
  text_ = text;
}

void NoFriendText::setVisible(bool visible) {
  if (auto* text = text_.get()) text->setVisible(visible);
}

}  // namespace varnolo::game
