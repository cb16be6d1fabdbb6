#include "game/friends/private_chat.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "engine/text/text.hpp"
#include "engine/text/utf8.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "engine/widgets/text_field.hpp"
#include "engine/widgets/text_focus.hpp"

namespace varnolo::game {

namespace {

// A text without a space and longer than this is cut into the fixed pieces below.
constexpr std::size_t kCutThreshold = 14;
// The last character of each fixed piece, counted from 1; nothing after the last is shown.
constexpr std::array<std::size_t, 10> kPieceEnds{14, 29, 44, 59, 75, 90, 105, 120, 135, 140};

bool isWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The code point of one UTF-8 sequence; 0 for anything that is not a whole one.
char32_t codePoint(std::string_view bytes) {
  constexpr unsigned char kTwo = 0xC0, kThree = 0xE0, kFour = 0xF0;
  constexpr unsigned char kLow5 = 0x1F, kLow4 = 0x0F, kLow3 = 0x07, kLow6 = 0x3F;
  if (bytes.empty()) return 0;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 1;
  char32_t value = lead;
  if (lead >= kFour) {
    length = 4;
    value = lead & kLow3;
  } else if (lead >= kThree) {
    length = 3;
    value = lead & kLow4;
  } else if (lead >= kTwo) {
    length = 2;
    value = lead & kLow5;
  }
  if (bytes.size() != length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    value = (value << 6U) | (static_cast<unsigned char>(bytes[i]) & kLow6);
  }
  return value;
}

// Code points that belong to the character before them: variation selectors, the joiner of emoji sequences
// and skin tones.
constexpr char32_t kJoiner = 0x200D;
bool extendsPrevious(char32_t c) {
  constexpr char32_t kTextSelector = 0xFE0E, kEmojiSelector = 0xFE0F;
  constexpr char32_t kFirstTone = 0x1F3FB, kLastTone = 0x1F3FF;
  return c == kTextSelector || c == kEmojiSelector || c == kJoiner || (c >= kFirstTone && c <= kLastTone);
}

// The characters of a UTF-8 text as the chat counts them: one code point with whatever extends it (so an
// emoji sequence is never split); a stray byte counts as a character of its own.
std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  bool joined = false;  // the character before ended with a joiner
  while (i < text.size()) {
    std::size_t end = i + 1;
    while (end < text.size() && engine::utf8::isContinuation(text[end])) ++end;
    const std::string_view sequence = text.substr(i, end - i);
    const char32_t c = codePoint(sequence);
    if (!out.empty() && (joined || extendsPrevious(c))) {
      const std::string_view& last = out.back();
      out.back() =
          text.substr(static_cast<std::size_t>(last.data() - text.data()), end - (last.data() - text.data()));
    } else {
      out.push_back(sequence);
    }
    joined = c == kJoiner;
    i = end;
  }
  return out;
}

bool isWhiteSpace(std::string_view character) {
  return character.size() == 1 && isWhiteSpace(character[0]);
}

std::string join(const std::vector<std::string_view>& chars, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to && i < chars.size(); ++i) out += chars[i];
  return out;
}

// A line break before every word that would take its line past `width` characters, counted from the line's
// first character through the word's last; the white space before such a word becomes that one break.
std::string wordWrap(const std::vector<std::string_view>& chars, std::size_t width) {
  std::string out;
  std::size_t lineStart = 0;
  std::size_t i = 0;
  // The first word stays where it is, wherever it ends.
  while (i < chars.size() && !isWhiteSpace(chars[i])) out += chars[i++];
  while (i < chars.size()) {
    const std::size_t spaceStart = i;
    while (i < chars.size() && isWhiteSpace(chars[i])) ++i;
    const std::size_t wordStart = i;
    while (i < chars.size() && !isWhiteSpace(chars[i])) ++i;
    if (wordStart == i) {
      out += join(chars, spaceStart, i);  // white space at the end
      break;
    }
    if (i - lineStart > width) {
      lineStart = wordStart;
      out += '\n';
    } else {
      out += join(chars, spaceStart, wordStart);
    }
    out += join(chars, wordStart, i);
  }
  return out;
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      return lines;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

std::vector<std::string> wrapChatText(std::string_view text, std::size_t width) {
  const auto chars = characters(text);
  const std::string_view core = trimmed(text);
  if (characters(core).size() > kCutThreshold && core.find(' ') == std::string_view::npos) {
    std::string pieces;
    std::size_t from = 0;
    for (const std::size_t end : kPieceEnds) {
      if (from != 0) pieces += '\n';
      pieces += join(chars, from, end);
      from = end;
    }
    return splitLines(trimmed(pieces));
  }
  return splitLines(wordWrap(chars, width));
}

ChatHistory::ChatHistory(PlayerState& player, std::string friendId)
    : player_(&player), friendId_(std::move(friendId)) {
  if (!player_->chatHistoryStored(friendId_)) {
    player_->saveChatHistory(friendId_, {});
    return;
  }
  messages_ = player_->chatHistory(friendId_);
  if (messages_.size() > PlayerState::kChatHistoryLimit) {
    player_->saveChatHistory(friendId_, messages_);
    messages_ = player_->chatHistory(friendId_);
  }
}

void ChatHistory::append(const ChatMessage& message) {
  // Other writers (the lobby, the connection) append to the same stored list, so the copy starts from it.
  reload();
  ChatMessage kept = message;
  kept.uid = friendId_;
  messages_.push_back(std::move(kept));
  player_->saveChatHistory(friendId_, messages_);
  if (messages_.size() > PlayerState::kChatHistoryLimit) {
    messages_.erase(messages_.begin(),
                    messages_.end() - static_cast<std::ptrdiff_t>(PlayerState::kChatHistoryLimit));
  }
}

void ChatHistory::reload() {
  if (player_->chatHistoryStored(friendId_)) messages_ = player_->chatHistory(friendId_);
}

namespace {

// The message view stands in the opened window: its height is the window's less this.
constexpr float kViewHeightLess = 165;
constexpr float kViewBottomPadding = 50;
// The text field sits on the chat box, a little above its centre, and narrower.
constexpr float kFieldAbove = 3;
constexpr float kFieldNarrower = 20;
constexpr float kSendRightOfBox = 70;

constexpr float kBubbleExtraWidth = 120;
constexpr float kBubbleExtraHeight = 20;
constexpr float kBubbleRadius = 20;
constexpr float kPointerBelowTop = 20;
constexpr float kSentPointerInset = 50;
constexpr float kSentTextInset = 80;
constexpr float kReceivedLeft = -20;
constexpr float kReceivedPointerLeft = 20;
constexpr float kReceivedTextInset = 70;
// After a bubble the view scrolls on to show it and this much more.
constexpr float kScrollMargin = 100;

constexpr Color kSentFill = Color::rgb(0xfff1b5);
constexpr Color kReceivedFill = Color::rgb(0xf4b63f);
constexpr Color kTextInk = Color::rgb(0x4a2c14);

}  // namespace

struct PrivateChat::Parts {
  const ScreenContext* context = nullptr;
  // Shared with the field's and the button's listeners, which may run while the views are being removed.
  std::shared_ptr<Hooks> hooks;
  Place place;
  engine::Handle<engine::ScrollView> view;
  engine::Handle<engine::TextField> field;
  engine::Handle<engine::Button> send;
  // Keeps the scrolled extent at least the window's height, and the padding below the last bubble.
  engine::Handle<engine::RectShape> extent;
  // Each bubble is one group of the view's content, which leaves out of the frame those it cannot show.
  std::size_t bubbles = 0;
  float chkPntY = kFirstBubbleY;
  float viewHeight = 0;

  void drawBubble(const std::string& text, bool sent);
};

PrivateChat::PrivateChat(const ScreenContext& context, engine::Group& rowGroup,
                         const engine::DisplayObject& below, Place place, Hooks hooks)
    : parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  p.context = &context;
  p.hooks = std::make_shared<Hooks>(std::move(hooks));
  const std::weak_ptr<Hooks> weakHooks = p.hooks;
  p.place = place;
  std::size_t at = std::min(rowGroup.indexOf(&below) + 1, rowGroup.count());

  const Rect& window = place.window;
  p.viewHeight = std::max(0.f, window.height - kViewHeightLess);
  engine::ScrollViewOptions options;
  options.size = {window.width, p.viewHeight};
  options.horizontal = false;
  auto view = engine::ScrollView::make(context.engine, options);
  view->setPosition(window.x + window.width / 2, window.y + p.viewHeight / 2);
  rowGroup.insertAt(at++, view);
  p.view = view;
  auto extent = view->content().add<engine::RectShape>(Size{window.width, window.height});
  extent->setAnchor(0, 0);
  extent->setAlpha(0);
  p.extent = extent;

  const Rect& box = place.chatBox;
  engine::TextFieldOptions fieldOptions;
  fieldOptions.size = {std::max(0.f, box.width - kFieldNarrower), box.height};
  fieldOptions.style = context.style(FontKey::Normal, kTextSize, kTextInk, engine::TextAlign::Left);
  fieldOptions.background = false;
  std::shared_ptr<engine::TextField> field;
  {
    // The field never holds the keyboard: the game keyboard types into it. Its focus goes at once, so no
    // touch can ever give it the system keyboard.
    engine::TextFocus focus(context.engine);
    field = engine::TextField::make(context.engine, focus, fieldOptions);
  }
  field->setPosition(box.x + box.width / 2, box.y + box.height / 2 - kFieldAbove);
  field->setTapListener([weakHooks](const engine::TapEvent&) {
    if (const auto h = weakHooks.lock(); h && h->onFieldTouched) h->onFieldTouched();
    return true;
  });
  rowGroup.insertAt(at++, field);
  p.field = field;

  const auto inGame = context.textures.getTexture(Atlas::InGame);
  auto send =
      engine::Button::make(TextureManager::newFrameImage(*inGame, private_chat_frames::kSendUp.name),
                           TextureManager::newFrameImage(*inGame, private_chat_frames::kSendDown.name));
  send->setPosition(box.x + box.width + kSendRightOfBox, box.y + box.height / 2);
  send->setOnRelease([weakHooks, typed = engine::Handle<engine::TextField>(field)] {
    const auto h = weakHooks.lock();
    const auto f = typed.lock();
    // A copy: sending empties the field.
    if (h && h->onSend) h->onSend(f ? std::string(f->text()) : std::string());
  });
  rowGroup.insertAt(at, send);
  p.send = send;
}

PrivateChat::~PrivateChat() {
  const Parts& p = *parts_;
  if (auto view = p.view.lock()) view->removeFromParent();
  if (auto field = p.field.lock()) field->removeFromParent();
  if (auto send = p.send.lock()) send->removeFromParent();
}

void PrivateChat::displayPreviousChat(const std::vector<ChatMessage>& history) {
  for (const auto& message : history) {
    if (message.sender) {
      parts_->drawBubble(message.msg, true);
    } else if (message.receiver) {
      parts_->drawBubble(message.msg, false);
    }
  }
}

void PrivateChat::sendMessage(const std::string& text) {
  parts_->drawBubble(text, true);
}

void PrivateChat::receiveMessage(const std::string& text) {
  parts_->drawBubble(text, false);
}

void PrivateChat::Parts::drawBubble(const std::string& text, bool sent) {
  const auto v = view.lock();
  if (!v) return;
  const ScreenContext& c = *context;
  const auto lines = wrapChatText(text, kWrapWidth);
  std::string whole;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i != 0) whole += '\n';
    whole += lines[i];
  }
  const engine::TextStyle style = c.style(FontKey::Normal, kTextSize, kTextInk,
                                          sent ? engine::TextAlign::Right : engine::TextAlign::Left);
  // Measured as its lines are drawn, one below the other at the line pitch.
  engine::Text measure(c.fonts(), whole, style);
  if (measure.lineHeight() > 0) {
    engine::TextStyle pitched = style;
    pitched.lineSpacing = kLinePitch / measure.lineHeight();
    measure.setStyle(pitched);
  }
  const Size measured = measure.size();

  auto bubble = std::make_shared<engine::Group>();
  const Size size{measured.width + kBubbleExtraWidth, measured.height + kBubbleExtraHeight};
  const float top = chkPntY;
  // A sent bubble ends at the view's right edge: its centre plus half its width, in its own units.
  const float left = sent ? v->width() - size.width : kReceivedLeft;
  auto shape = bubble->add<engine::RectShape>(size, engine::ShapeStyle{sent ? kSentFill : kReceivedFill},
                                              kBubbleRadius);
  shape->setAnchor(0, 0);
  shape->setPosition(left, top);

  const auto inGame = c.textures.getTexture(Atlas::InGame);
  const FrameRef pointerFrame = sent ? private_chat_frames::kPointerRight : private_chat_frames::kPointerLeft;
  auto pointer = TextureManager::newFrameImage(*inGame, pointerFrame.name, *bubble);
  pointer->setAnchor(sent ? 1.f : 0.f, 0);
  pointer->setPosition(sent ? left + size.width - kSentPointerInset : kReceivedPointerLeft,
                       top + kPointerBelowTop);

  chkPntY = top + size.height + kBubbleGap;
  const float textX = sent ? left + size.width - kSentTextInset : left + kReceivedTextInset;
  float lineTop = top;
  for (const auto& line : lines) {
    auto t = bubble->add<engine::Text>(c.fonts(), line, style);
    t->setAnchor(sent ? 1.f : 0.f, 0);
    t->setPosition(textX, lineTop);
    lineTop += kLinePitch;
  }
  v->content().insert(bubble);
  ++bubbles;

  if (auto e = extent.lock()) {
    e->setSize({e->width(), std::max(place.window.height, chkPntY - kBubbleGap + kViewBottomPadding)});
  }
  if (chkPntY > viewHeight) {
    v->scrollTo({0, viewHeight - (chkPntY + size.height + kScrollMargin)});
  }
}

engine::Handle<engine::TextField> PrivateChat::textField() const {
  return parts_->field;
}
engine::Handle<engine::ScrollView> PrivateChat::messageView() const {
  return parts_->view;
}
engine::Handle<engine::Button> PrivateChat::sendButton() const {
  return parts_->send;
}
std::size_t PrivateChat::bubbleCount() const {
  return parts_->bubbles;
}

}  // namespace varnolo::game
