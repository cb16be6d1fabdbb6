#include "game/round/hint_text.hpp"

#include <array>
#include <vector>

#include "engine/text/utf8.hpp"

namespace varnolo::game {

namespace {

// The ordinals as the game has always spelt them: "Forth", and a blank after "Ninth" and "Tenth".
constexpr std::array<std::string_view, 15> kOrdinals{
    "First",  "Second", "Third",    "Forth",   "Fifth",      "Sixth",      "Seventh",  "Eighth",
    "Ninth ", "Tenth ", "Eleventh", "Twelfth", "Thirteenth", "Fourteenth", "Fifteenth"};
constexpr std::string_view kLetterIs = " Letter is ";

// The byte offset where each character starts, and the text's size at the end.
std::vector<std::size_t> characterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!engine::utf8::isContinuation(text[i])) starts.push_back(i);
  }
  starts.push_back(text.size());
  return starts;
}

bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::string sortTheHintText(std::string_view text, std::size_t width, std::string_view indent,
                            std::optional<std::string_view> firstIndent) {
  const std::string_view first = firstIndent.value_or(indent);
  const auto indentLength = static_cast<std::int64_t>(engine::utf8::characterCount(indent));
  const auto limit = static_cast<std::int64_t>(width);
  std::string out(first);
  // Positions count characters from 1; the first line starts as far back as its indent is long.
  std::int64_t lineStart = 1 - static_cast<std::int64_t>(engine::utf8::characterCount(first));
  std::int64_t position = 1;
  std::size_t i = 0;
  // The first word, when the text does not start with blanks, never moves.
  while (i < text.size() && !blank(text[i])) {
    out += text[i];
    position += engine::utf8::isContinuation(text[i]) ? 0 : 1;
    ++i;
  }
  while (i < text.size()) {
    const std::size_t blanksFrom = i;
    while (i < text.size() && blank(text[i])) ++i;
    const std::string_view blanks = text.substr(blanksFrom, i - blanksFrom);
    const std::int64_t wordStart = position + static_cast<std::int64_t>(blanks.size());
    const std::size_t wordFrom = i;
    while (i < text.size() && !blank(text[i])) ++i;
    const std::string_view word = text.substr(wordFrom, i - wordFrom);
    const std::int64_t after = wordStart + static_cast<std::int64_t>(engine::utf8::characterCount(word));
    if (word.empty()) {
      out += blanks;  // blanks at the end stay
    } else if (after - lineStart > limit) {
      out += '\n';
      out += indent;
      lineStart = wordStart - indentLength;
      out += word;
    } else {
      out += blanks;
      out += word;
    }
    position = after;
  }
  return out;
}

std::string letterHintLabel(std::size_t position) {
  if (position >= 1 && position <= kOrdinals.size()) {
    return std::string(kOrdinals[position - 1]) + std::string(kLetterIs);
  }
  return std::to_string(position) + std::string(kLetterIs);
}

std::optional<LetterHint> letterHint(std::string_view answer, std::int64_t charIndex) {
  const auto starts = characterStarts(answer);
  const auto count = static_cast<std::int64_t>(starts.size() - 1);
  if (charIndex < 1 || charIndex > count) return std::nullopt;
  const auto index = static_cast<std::size_t>(charIndex - 1);
  std::string letter(answer.substr(starts[index], starts[index + 1] - starts[index]));
  // Only plain Latin letters change case, as the server's answers are written.
  for (char& c : letter) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  auto position = static_cast<std::size_t>(charIndex);
  const std::size_t space = answer.find(' ');
  if (space != std::string_view::npos) {
    const auto spaceIndex =
        static_cast<std::int64_t>(engine::utf8::characterCount(answer.substr(0, space))) + 1;
    if (spaceIndex < charIndex) --position;
  }
  return LetterHint{std::move(letter), position};
}

}  // namespace varnolo::game
