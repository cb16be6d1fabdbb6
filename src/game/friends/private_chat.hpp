#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/texture_manager.hpp"
#include "game/screen_context.hpp"
#include "platform/geometry.hpp"

namespace varnolo::engine {
class ScrollView;
class TextField;
class Button;
}  // namespace varnolo::engine

namespace varnolo::game {

namespace private_chat_frames {
inline constexpr FrameRef kSendUp{Atlas::InGame, "sendup"};
inline constexpr FrameRef kSendDown{Atlas::InGame, "senddown"};
inline constexpr FrameRef kPointerRight{Atlas::InGame, "chatpointerright"};
inline constexpr FrameRef kPointerLeft{Atlas::InGame, "chatpointerleft"};
inline constexpr std::array kAll{kSendUp, kSendDown, kPointerRight, kPointerLeft};
}  // namespace private_chat_frames

// The wrapping of a chat message: a text of more than 14 characters without a space is cut into fixed
// pieces (at most 140 characters shown); any other text is word-wrapped at `width` characters. Pieces are cut
// at whole characters.
[[nodiscard]] std::vector<std::string> wrapChatText(std::string_view text, std::size_t width = 72);

// A friend's chat history as a friend row keeps it: the list in the preference store under the friend's id,
// newest 100, with a copy in memory that is written back after every change.
class ChatHistory {
 public:
  // Reads what is stored; stores an empty list when there is none and trims a longer one to 100.
  ChatHistory(PlayerState& player, std::string friendId);

  [[nodiscard]] const std::vector<ChatMessage>& messages() const { return messages_; }
  // Appends to what is stored and saves; the oldest go beyond 100.
  void append(const ChatMessage& message);
  // The copy becomes what is stored, when anything is.
  void reload();
  // Forgets the copy; the stored list stays.
  void forget() { messages_.clear(); }

 private:
  PlayerState* player_;
  std::string friendId_;
  std::vector<ChatMessage> messages_;
};

// The open private chat inside a friend row: the message view with its bubbles, the text field and the send
// button. Made when the chat window has opened and removed when it closes; each opening draws the whole
// history again.
class PrivateChat {
 public:
  static constexpr std::size_t kWrapWidth = 20;
  static constexpr float kTextSize = 35;
  static constexpr float kLinePitch = 40;
  static constexpr float kFirstBubbleY = 100;
  static constexpr float kBubbleGap = 20;

  struct Hooks {
    std::function<void()> onFieldTouched;            // the keyboard callback's "open"
    std::function<void(const std::string&)> onSend;  // the send button with the field's text
  };
  // Where the chat stands in the row's group: the opened window's box and the chat box's.
  struct Place {
    Rect window;
    Rect chatBox;
  };

  // Builds the views into `rowGroup`, just above `below` (the chat box under the text field).
  PrivateChat(const ScreenContext& context, engine::Group& rowGroup, const engine::DisplayObject& below,
              Place place, Hooks hooks);
  PrivateChat(const PrivateChat&) = delete;
  PrivateChat& operator=(const PrivateChat&) = delete;
  // Removes the views.
  ~PrivateChat();

  void displayPreviousChat(const std::vector<ChatMessage>& history);
  // The bubbles of a sent and a received message.
  void sendMessage(const std::string& text);
  void receiveMessage(const std::string& text);

  [[nodiscard]] engine::Handle<engine::TextField> textField() const;
  [[nodiscard]] engine::Handle<engine::ScrollView> messageView() const;
  [[nodiscard]] engine::Handle<engine::Button> sendButton() const;
  // Bubbles drawn so far, for whoever looks at the chat.
  [[nodiscard]] std::size_t bubbleCount() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace varnolo::game
