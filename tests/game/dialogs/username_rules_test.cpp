/*
 * Pins down the username rules: a length of 4 to 16 bytes, a character filter that either refuses
 * or silently drops, the order in which problems are reported, and cutting and trimming that keep
 * characters whole.
 */
#include "game/dialogs/username_rules.hpp"

#include <gtest/gtest.h>

namespace varnolo::game::username_rules {
namespace {

TEST(UsernameRules, LengthCountsBytes) {
  // The four plain names sit on both sides of each limit: 3 bytes fail, 4 and 16 pass, 17 fail.
  EXPECT_EQ(checkUsernameLength("abc"), kLengthMessage);
  EXPECT_EQ(checkUsernameLength("abcd"), std::nullopt);
  EXPECT_EQ(checkUsernameLength("abcdefghijklmnop"), std::nullopt);
  EXPECT_EQ(checkUsernameLength("abcdefghijklmnopq"), kLengthMessage);
  // Two letters of two bytes each make four bytes.
  EXPECT_EQ(checkUsernameLength("\xC3\xA9\xC3\xA9"), std::nullopt);
}

TEST(UsernameRules, TheFilterRefusesSpacesAndPunctuationAndDropsTheRest) {
  struct Case {
    std::string in;
    std::string name;
    bool refused;
  };
  // Refused cases leave name empty as filler, because only the message is checked for them. Tab
  // and newline are dropped while a space refuses the name, and both bytes of the accented letter
  // go, leaving "caf".
  for (const auto& c : std::vector<Case>{{"Quill_9-x", "Quill_9-x", false},
                                         {"has space", "", true},
                                         {"dot.name", "", true},
                                         {"at@name", "", true},
                                         {"tilde~", "", true},
                                         {"tab\tand\nbreak", "tabandbreak", false},
                                         {"caf\xC3\xA9", "caf", false}}) {
    const Filtered f = filterUsername(c.in);
    EXPECT_EQ(f.message.has_value(), c.refused) << c.in;
    if (c.refused) {
      EXPECT_EQ(f.message, kCharsetMessage);
    } else {
      EXPECT_EQ(f.name, c.name) << c.in;
    }
  }
}

TEST(UsernameRules, ProblemsComeLengthFirst) {
  // Three bytes with a space break both rules, and the length is what gets reported. With five
  // bytes only the space is left to complain about.
  EXPECT_EQ(usernameProblem("a b"), kLengthMessage);
  EXPECT_EQ(usernameProblem("a bcd"), kCharsetMessage);
  EXPECT_EQ(usernameProblem("abcd"), std::nullopt);
}

TEST(UsernameRules, CutsAtWholeCharacters) {
  EXPECT_EQ(cutToBytes("abcdef", 16), "abcdef");
  EXPECT_EQ(cutToBytes("abcdefghijklmnopq", 16), "abcdefghijklmnop");
  // A two-byte letter across the limit goes whole; so does a four-byte emoji.
  EXPECT_EQ(cutToBytes("abcdefghijklmno\xC3\xA9", 16), "abcdefghijklmno");
  // Fourteen letters and a four-byte emoji make 18 bytes. A plain cut at 16 would keep half the
  // emoji, so the result stops at 14.
  EXPECT_EQ(cutToBytes("abcdefghijklmn\xF0\x9F\x98\x80", 16), "abcdefghijklmn");
  EXPECT_EQ(trimmed(" \t Quill \n"), "Quill");
  EXPECT_EQ(trimmed("   "), "");
}

}  // namespace
}  // namespace varnolo::game::username_rules
