#include "game/friends/friend_row.hpp"

#include "engine/widgets/text_field.hpp"
#include "game/friends/private_chat.hpp"

namespace varnolo::game {

struct FriendRow::Parts {
  std::string previousMsg;
};

std::shared_ptr<FriendRow> FriendRow::make(const ScreenContext& context, FriendEntry entry,
                                           FriendRowCallbacks callbacks) {
  return std::make_shared<FriendRow>(context, std::move(entry), std::move(callbacks));
}

FriendRow::FriendRow(const ScreenContext& context, FriendEntry entry, FriendRowCallbacks callbacks)
    : entry_(std::move(entry)), parts_(std::make_unique<Parts>()) {
  (void)context;
  (void)callbacks;
}

FriendRow::~FriendRow() = default;

engine::Handle<engine::Group> FriendRow::group() const {
  return {};
}

void FriendRow::remove() {}
void FriendRow::showInsideNotif() {}
void FriendRow::hideInsideNotif() {}
int FriendRow::unreadCount() const {
  return 0;
}
bool FriendRow::chatOpen() const {
  return false;
}
bool FriendRow::chatViewsOpen() const {
  return false;
}
float FriendRow::openHeight() const {
  return 0;
}
bool FriendRow::sentMsg() const {
  return false;
}
void FriendRow::clearSentMsg() {}
void FriendRow::closeFromOutside() {}
void FriendRow::removeDynamicAssets() {}
void FriendRow::receiveMessage(const std::string& text) {
  (void)text;
}
void FriendRow::appendToHistory(const ChatMessage& message) {
  (void)message;
}
const ChatHistory& FriendRow::history() const {
  throw std::logic_error("no history yet");
}
engine::Handle<engine::TextField> FriendRow::chatTextBox() const {
  return {};
}
const std::string& FriendRow::previousMsg() const {
  return parts_->previousMsg;
}
void FriendRow::setPreviousMsg(std::string text) {
  parts_->previousMsg = std::move(text);
}
void FriendRow::setChatFieldVisible(bool visible) {
  (void)visible;
}
void FriendRow::tapTab() {}

}  // namespace varnolo::game
