#include "engine/text/word_wrap.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnolo::engine {
namespace {

// Ten units a code point, whatever its size in bytes: widths then read as character counts.
float tenPerCharacter(std::string_view s) {
  float width = 0;
  for (const char c : s) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) width += 10;
  }
  return width;
}

struct WrapCase {
  const char* name;
  std::string text;
  float maxWidth;
  std::vector<std::string> lines;
};

class WordWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(WordWrap, BreaksAsExpected) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(wrapWords(c.text, c.maxWidth, tenPerCharacter), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordWrap,
    testing::Values(WrapCase{"Empty", "", 100, {""}}, WrapCase{"FitsOnOneLine", "one two", 70, {"one two"}},
                    WrapCase{"BreaksAtSpaces", "one two three four", 90, {"one two", "three", "four"}},
                    WrapCase{"SpacesAtTheBreakAreDropped", "one    two", 50, {"one", "two"}},
                    WrapCase{"SpacesInsideALineStay", "a  b", 100, {"a  b"}},
                    WrapCase{"TrailingSpacesDoNotCount", "abcde   ", 50, {"abcde"}},
                    WrapCase{"IndentOfAParagraphStays", "  ab cd", 50, {"  ab", "cd"}},
                    WrapCase{"LongWordBreaksBetweenCharacters", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
                    WrapCase{"LongWordStartsItsOwnLine", "ab abcdefgh cd", 40, {"ab", "abcd", "efgh", "cd"}},
                    WrapCase{"TailOfALongWordTakesTheNextWord", "abcdef g", 40, {"abcd", "ef g"}},
                    WrapCase{"NarrowerThanACharacterStillAdvances", "abc", 5, {"a", "b", "c"}},
                    WrapCase{"MultibyteNeverSplit",
                             "\xC3\xA9t\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                             20,
                             {"\xC3\xA9t", "\xC3\xA9\xE2\x82\xAC", "\xF0\x9F\x98\x80"}},
                    WrapCase{"AccentStaysWithItsLetter", "ae\xCC\x81i", 20, {"a", "e\xCC\x81", "i"}},
                    WrapCase{"JoinedEmojiStayWhole",
                             "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"
                             "a",
                             20,
                             {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", "a"}},
                    WrapCase{"NewlineAlwaysBreaks", "a\nb", 100, {"a", "b"}},
                    WrapCase{"NewlinesKeepEmptyLines", "a\n\nb\n", 100, {"a", "", "b", ""}},
                    WrapCase{"CarriageReturnBeforeNewline", "a\r\nb", 100, {"a", "b"}},
                    WrapCase{"NewlineAndWrapTogether", "one two\nthree", 50, {"one", "two", "three"}},
                    WrapCase{"ZeroWidthDoesNotWrap", "one two three   ", 0, {"one two three"}},
                    WrapCase{"ZeroWidthStillBreaksAtNewlines", "one two\nthree", 0, {"one two", "three"}},
                    WrapCase{"BrokenUtf8StillAdvances", "ab\xE2\x82", 20, {"ab", "\xE2\x82"}}),
    [](const testing::TestParamInfo<WrapCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace varnolo::engine
