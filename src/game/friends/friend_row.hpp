#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "game/foundation/texture_manager.hpp"
#include "game/friends/friend_entry.hpp"
#include "game/screen_context.hpp"
#include "platform/geometry.hpp"

namespace varnolo::engine {
class TextField;
}  // namespace varnolo::engine

namespace varnolo::game {

class ChatHistory;
class PrivateChat;
struct ChatMessage;

namespace friend_row_frames {
inline constexpr FrameRef kTab{Atlas::InGame, "Playertab"};
inline constexpr FrameRef kChatWindow{Atlas::InGame, "chatwindow"};
inline constexpr FrameRef kChatBox{Atlas::InGame, "chatbox"};
inline constexpr FrameRef kCrown{Atlas::InGame, "crown"};
inline constexpr FrameRef kFrame{Atlas::InGame, "playerframedefault"};
inline constexpr FrameRef kMenuButton{Atlas::InGame, "menubutton"};
inline constexpr FrameRef kMenuBase{Atlas::InGame, "menubase"};
inline constexpr FrameRef kUnfriendUp{Atlas::InGame, "unfriendup"};
inline constexpr FrameRef kUnfriendDown{Atlas::InGame, "unfrienddown"};
inline constexpr FrameRef kBlockUp{Atlas::InGame, "blockup"};
inline constexpr FrameRef kBlockDown{Atlas::InGame, "blockdown"};
inline constexpr FrameRef kHeartUp{Atlas::InGame, "heartsendup"};
inline constexpr FrameRef kHeartDown{Atlas::InGame, "heartsenddown"};
inline constexpr std::array kAll{kTab,        kChatWindow, kChatBox,    kCrown,        kFrame,
                                 kMenuButton, kMenuBase,   kUnfriendUp, kUnfriendDown, kBlockUp,
                                 kBlockDown,  kHeartUp,    kHeartDown};
}  // namespace friend_row_frames

// What a friend row's chat tells the game keyboard.
enum class ChatKeyboardAction { Open, Close, Clear };

// What a friend row asks of the panel around it. Every member may be empty.
struct FriendRowCallbacks {
  // After the server accepted an unfriend or a block.
  std::function<void(const std::string& uid)> remove;
  // The chat has closed: with the id when a message was sent in it.
  std::function<void(const std::optional<std::string>& uid)> reorder;
  // The chat starts to open: the friend rows below make room.
  std::function<void(const std::string& uid)> pushDown;
  // A tap on the tab while this chat is closed: every other chat closes.
  std::function<void(const std::string& uid)> closeAll;
  // When the chat opens and when it has closed.
  std::function<void(const std::string& uid, bool toTop, bool noScroll)> scroll;
  std::function<void(const std::string& uid, ChatKeyboardAction action)> keyboard;
  // The heart button's release: where the hearts-sent animation plays (the row's group, at `at`).
  std::function<void(const std::string& uid, engine::Handle<engine::Group> group, Vec2 at)> heart;
};

// A friend's row of the friends panel: the tab with the avatar, crown, name, unread badge and heart button;
// a tap opens the private chat in a window that grows below the tab, with the unfriend and block menu. While
// the chat is open the row holds the task queue, so pushed friend-list changes wait until it closes.
class FriendRow : public PanelRow, public std::enable_shared_from_this<FriendRow> {
 public:
  static constexpr double kMoveMs = 50;
  static constexpr double kTapGuardMs = 100;
  static constexpr float kCollapsedHeight = 50;

  // Builds the row and its group, which the list then places.
  static std::shared_ptr<FriendRow> make(const ScreenContext& context, FriendEntry entry,
                                         FriendRowCallbacks callbacks);
  FriendRow(const ScreenContext& context, FriendEntry entry, FriendRowCallbacks callbacks);
  ~FriendRow() override;

  [[nodiscard]] const FriendEntry& entry() const override { return entry_; }
  [[nodiscard]] engine::Handle<engine::Group> group() const override;
  [[nodiscard]] bool isRequest() const override { return false; }
  void remove() override;

  // The unread badge.
  void showInsideNotif();
  void hideInsideNotif();
  [[nodiscard]] int unreadCount() const;

  // The tab's `chatOpen` (true from the start of an opening to the start of a closing), and whether the
  // chat's views exist.
  [[nodiscard]] bool chatOpen() const;
  [[nodiscard]] bool chatViewsOpen() const;
  // The chat window's open height; the rows below an open chat move down by this less 80.
  [[nodiscard]] float openHeight() const;
  // A message was sent in the chat now closing.
  [[nodiscard]] bool sentMsg() const;
  void clearSentMsg();
  // 1 the letter avatar, 2 the social picture.
  [[nodiscard]] std::int64_t currentAvatar() const { return entry_.avatar; }

  // The closing that others run (every other chat closes): the chat collapses without the keyboard's
  // "close", without scrolling and without an event, and the hold on the task queue ends.
  void closeFromOutside();
  // Removes the message view, the text field and the send button, those present.
  void removeDynamicAssets();

  // A message that arrived: its bubble (only while the chat's views exist) and its place in the history.
  void receiveMessage(const std::string& text);
  void appendToHistory(const ChatMessage& message);
  [[nodiscard]] const ChatHistory& history() const;

  // The open chat's text field; empty while the chat is closed.
  [[nodiscard]] engine::Handle<engine::TextField> chatTextBox() const;
  // The unsent text, kept while the chat is closed.
  [[nodiscard]] const std::string& previousMsg() const;
  void setPreviousMsg(std::string text);
  // The open chat's text field shows or hides (another screen covers the panel).
  void setChatFieldVisible(bool visible);

  // The tap on the tab, as the player makes it.
  void tapTab();

  // The open chat, for whoever looks at it; null while its views do not exist.
  [[nodiscard]] const PrivateChat* chat() const;
  // Whether the unfriend and block menu shows.
  [[nodiscard]] bool menuOpen() const;
  // The touch on the menu button, and the releases of the unfriend and block buttons, as the player makes
  // them.
  void touchMenu();
  void tapUnfriend();
  void tapBlock();

 private:
  struct Parts;
  void showPicture();
  void openChat();
  void windowOpened();
  void closeChat();
  void windowClosed();
  // Hides and shrinks the chat, whatever closes it; `collapsed` runs once the window has shrunk.
  void collapse(const std::function<void()>& collapsed);
  // Guards taps for a while after an opening or closing, then takes or releases the queue.
  void doneStep(bool closed);
  void takeHold();
  void releaseHold();
  void keyboard(ChatKeyboardAction action);
  // The send button with the field's text.
  void send(const std::string& text);
  void showMenu(bool shown);
  void confirmRemoval(bool block);
  void requestRemoval(bool block);

  FriendEntry entry_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace varnolo::game
