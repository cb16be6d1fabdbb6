#include "game/round/hint_text.hpp"

#include <gtest/gtest.h>

namespace varnolo::game {
namespace {

TEST(HintTextTest, WrapsBeforeTheWordThatRunsPastTheWidth) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* indent;
    std::optional<const char*> firstIndent;
    const char* wrapped;
  };
  const Case cases[] = {
      {"abc def ghi", 5, "", std::nullopt, "abc\ndef\nghi"},
      // The second word ends exactly 7 after the line's start, which still fits.
      {"abc def ghi", 7, "", std::nullopt, "abc def\nghi"},
      {"short hint", 30, "", std::nullopt, "short hint"},
      // A run of blanks becomes one break; blanks that stay are kept as they are.
      {"ab   cd  efghij", 6, "", std::nullopt, "ab\ncd\nefghij"},
      {"ab  cd", 6, "", std::nullopt, "ab  cd"},
      // A word longer than the width stands alone; the first word never moves.
      {"supercalifragilistic is long", 5, "", std::nullopt, "supercalifragilistic\nis\nlong"},
      // The indent starts every new line and counts towards its length; the first indent starts the text.
      {"aa bb cc", 5, "-", std::nullopt, "-aa\n-bb\n-cc"},
      {"aa bb cc", 6, "-", ">>", ">>aa\n-bb cc"},
      // Characters, not bytes: five two-byte letters fit in five columns.
      {"\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9", 5, "", std::nullopt, "\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9"},
      {"\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9", 5, "", std::nullopt,
       "\xc3\xa9\xc3\xa9\xc3\xa9\n\xc3\xa9\xc3\xa9"},
      // Leading blanks belong to the first word's run and may break before it.
      {"  abcdef", 5, "", std::nullopt, "\nabcdef"},
      {"", 5, "", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<std::string_view> first =
        c.firstIndent ? std::optional<std::string_view>(*c.firstIndent) : std::nullopt;
    EXPECT_EQ(sortTheHintText(c.text, c.width, c.indent, first), c.wrapped);
  }
}

TEST(HintTextTest, TheDescriptionsWidthOfThirtyKeepsThirtyCharactersOnOneLine) {
  const std::string thirty = "a description of thirty chars";  // 29 characters
  EXPECT_EQ(sortTheHintText(thirty + "s", 30), thirty + "s");
  EXPECT_EQ(sortTheHintText(thirty + "s x", 30), thirty + "s\nx");
}

TEST(HintTextTest, LabelsUseTheGamesOrdinalsAndAPlainNumberPastFifteen) {
  const std::pair<std::size_t, const char*> cases[] = {
      {1, "First Letter is "},   {4, "Forth Letter is "},      {9, "Ninth  Letter is "},
      {10, "Tenth  Letter is "}, {15, "Fifteenth Letter is "}, {16, "16 Letter is "},
      {120, "120 Letter is "},
  };
  for (const auto& [position, label] : cases) {
    EXPECT_EQ(letterHintLabel(position), label) << position;
  }
}

TEST(HintTextTest, TheLetterHintCountsLettersAfterTheFirstSpace) {
  struct Case {
    const char* answer;
    std::int64_t charIndex;
    std::optional<LetterHint> hint;
  };
  const Case cases[] = {
      {"ICE CREAM", 5, LetterHint{"C", 4}},
      {"ice cream", 2, LetterHint{"C", 2}},
      {"ICE CREAM", 3, LetterHint{"E", 3}},
      // Only the first space is taken off.
      {"A B C", 5, LetterHint{"C", 4}},
      // A character of two bytes is one character.
      {"\xc3\xa9t\xc3\xa9", 3, LetterHint{"\xc3\xa9", 3}},
      {"\xc3\xa9t\xc3\xa9 x", 5, LetterHint{"X", 4}},
      {"ICE", 0, std::nullopt},
      {"ICE", 4, std::nullopt},
      {"ICE", -2, std::nullopt},
      {"", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + " @ " + std::to_string(c.charIndex));
    const auto got = letterHint(c.answer, c.charIndex);
    ASSERT_EQ(got.has_value(), c.hint.has_value());
    if (!got) continue;
    EXPECT_EQ(got->letter, c.hint->letter);
    EXPECT_EQ(got->position, c.hint->position);
  }
}

}  // namespace
}  // namespace varnolo::game
