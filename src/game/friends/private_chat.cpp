#include "game/friends/private_chat.hpp"

#include "engine/widgets/button.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "engine/widgets/text_field.hpp"

namespace varnolo::game {

std::vector<std::string> wrapChatText(std::string_view text, std::size_t width) {
  (void)width;
  return {std::string(text)};
}

ChatHistory::ChatHistory(PlayerState& player, std::string friendId)
    : player_(&player), friendId_(std::move(friendId)) {}

void ChatHistory::append(const ChatMessage& message) {
  messages_.push_back(message);
}

struct PrivateChat::Parts {};

PrivateChat::PrivateChat(const ScreenContext& context, engine::Group& rowGroup,
                         const engine::DisplayObject& below, Place place, Hooks hooks)
    : parts_(std::make_unique<Parts>()) {
  (void)context;
  (void)rowGroup;
  (void)below;
  (void)place;
  (void)hooks;
}

PrivateChat::~PrivateChat() = default;

void PrivateChat::displayPreviousChat(const std::vector<ChatMessage>& history) {
  (void)history;
}
void PrivateChat::sendMessage(const std::string& text) {
  (void)text;
}
void PrivateChat::receiveMessage(const std::string& text) {
  (void)text;
}
engine::Handle<engine::TextField> PrivateChat::textField() const {
  return {};
}
engine::Handle<engine::ScrollView> PrivateChat::messageView() const {
  return {};
}
engine::Handle<engine::Button> PrivateChat::sendButton() const {
  return {};
}
std::size_t PrivateChat::bubbleCount() const {
  return 0;
}

}  // namespace varnolo::game
