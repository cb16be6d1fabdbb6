#include "game/round/guess_typing.hpp"

#include <algorithm>
#include <cmath>

#include "engine/text/utf8.hpp"

namespace varnolo::game {
namespace {

constexpr float kBoxWidth = 746;
constexpr float kNarrowMargin = 50;

// U+FE0E and U+FE0F choose how the character before them looks; U+200D joins two emoji into one.
constexpr std::string_view kTextSelector = "\xEF\xB8\x8E";
constexpr std::string_view kEmojiSelector = "\xEF\xB8\x8F";
constexpr std::string_view kJoiner = "\xE2\x80\x8D";

// Removes the last code point; the bytes of a broken sequence go with it.
void popCodePoint(std::string& text) {
  while (!text.empty() && engine::utf8::isContinuation(text.back())) text.pop_back();
  if (!text.empty()) text.pop_back();
}

}  // namespace

bool GuessTyping::type(std::string_view keyText) {
  if (full()) return false;
  keys_.emplace_back(keyText);
  text_ += keyText;
  return true;
}

bool GuessTyping::back() {
  if (keys_.empty()) return false;
  text_.resize(text_.size() - keys_.back().size());
  keys_.pop_back();
  return true;
}

void GuessTyping::clear() {
  keys_.clear();
  text_.clear();
}

std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    if (i == text.size() || !engine::utf8::isContinuation(text[i])) {
      out.push_back(text.substr(start, i - start));
      start = i;
    }
  }
  return out;
}

void eraseLastCharacter(std::string& text) {
  for (;;) {
    while (text.ends_with(kEmojiSelector) || text.ends_with(kTextSelector)) {
      text.resize(text.size() - kEmojiSelector.size());
    }
    popCodePoint(text);
    if (!text.ends_with(kJoiner)) return;
    text.resize(text.size() - kJoiner.size());
  }
}

DashLayout layoutDashes(std::string_view answer) {
  DashLayout layout;
  const auto chars = characters(answer);
  std::size_t firstSpace = 0;  // 1-based; 0: none
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] == " " && firstSpace == 0) {
      firstSpace = i + 1;
      continue;
    }
    layout.answerWithoutSpace += chars[i];
  }

  const auto n = static_cast<float>(chars.size());
  const float total = DashLayout::kDashWidth * n + DashLayout::kDashGap * (n - 1);
  layout.margin = total < kBoxWidth ? std::round((kBoxWidth - total) / 2) : kNarrowMargin;

  // The dash numbered as the space's position is the first letter of the second word.
  const std::size_t dashes = std::min(chars.size() - (firstSpace != 0 ? 1 : 0), DashLayout::kMaxDashes);
  float x = layout.margin;
  for (std::size_t dash = 1; dash <= dashes; ++dash) {
    if (dash == firstSpace) x += DashLayout::kWordGap;
    layout.offsets.push_back(x);
    x += DashLayout::kDashWidth + DashLayout::kDashGap;
  }
  return layout;
}

}  // namespace varnolo::game
