#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnolo::game {

// The guess as typed on the game keyboard, without its display: one slot a key, at most `kSlots` keys, each
// holding the key's whole text. The guess is kept exactly as typed; no case is changed.
class GuessTyping {
 public:
  static constexpr std::size_t kSlots = 15;

  // Takes the next slot; false (and nothing typed) when all are taken.
  bool type(std::string_view keyText);
  // Empties the last filled slot, so a key's text goes as a whole; false with nothing typed.
  bool back();
  void clear();

  // The texts of the filled slots in slot order.
  [[nodiscard]] const std::string& text() const { return text_; }
  [[nodiscard]] std::size_t count() const { return keys_.size(); }
  [[nodiscard]] bool full() const { return keys_.size() == kSlots; }
  [[nodiscard]] bool empty() const { return keys_.empty(); }

 private:
  std::vector<std::string> keys_;
  std::string text_;
};

// The word-length dashes of the first hint, one per character of the answer without its first space, as
// offsets of their left edges from the guess box's left edge.
struct DashLayout {
  static constexpr float kDashWidth = 30;
  static constexpr float kDashGap = 15;
  // Extra room before the first letter of the second word: a dash's width and a little more.
  static constexpr float kWordGap = 53;
  static constexpr std::size_t kMaxDashes = 64;

  std::string answerWithoutSpace;
  std::vector<float> offsets;
  float margin = 0;
};

// Spaces the dashes over the guess box (746 wide) when they fit, else from 50 in; the count of characters
// that sets the margin is the answer's own, its first space included. Dashes stop at `kMaxDashes`, which run
// past the right edge of the widest screen: the answer, however long, is kept whole.
[[nodiscard]] DashLayout layoutDashes(std::string_view answer);

// The characters (code points) of a UTF-8 text; a stray continuation byte counts with the character before
// it, so nothing is ever cut inside a character.
[[nodiscard]] std::vector<std::string_view> characters(std::string_view text);

// Removes the last character of a typed text: one whole code point, together with the variation selectors
// and joiners that end it, so an emoji goes in one go. Nothing happens to an empty text.
void eraseLastCharacter(std::string& text);

}  // namespace varnolo::game
