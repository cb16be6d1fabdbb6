#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnolo::game {

// The word wrap of the hint description: a run of blanks before a word becomes a line break (and the indent)
// when the line, counted from its start to the end of that word, would be longer than `width`. Words are
// never cut; the first word never moves. Counts characters, not bytes.
[[nodiscard]] std::string sortTheHintText(std::string_view text, std::size_t width = 32,
                                          std::string_view indent = {},
                                          std::optional<std::string_view> firstIndent = std::nullopt);

// The label of the letter hint: the position's ordinal ("First" ... "Fifteenth", as the game has always spelt
// them) and " Letter is "; a position past 15 gets its plain number ("16 Letter is ").
[[nodiscard]] std::string letterHintLabel(std::size_t position);

// The letter that hint 3 shows and its position counted in letters: the character of `answer` at `charIndex`
// (1-based, in characters), upper-cased, and the position less 1 when the answer's first space stands before
// it. Nothing when `charIndex` lies outside the answer.
struct LetterHint {
  std::string letter;
  std::size_t position = 0;
};
[[nodiscard]] std::optional<LetterHint> letterHint(std::string_view answer, std::int64_t charIndex);

}  // namespace varnolo::game
