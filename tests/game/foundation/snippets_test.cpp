/*
 * Checks a membership look-up over a vector, an empty vector and spans of an array.
 */
#include "game/foundation/snippets.hpp"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

namespace varnolo::game {
namespace {

TEST(SnippetsTest, IsInArray) {
  const std::vector<std::string> names = {"invite", "msg"};
  EXPECT_TRUE(isInArray(names, "msg"));
  EXPECT_FALSE(isInArray(names, "friendRequest"));
  EXPECT_FALSE(isInArray(std::vector<int>{}, 0));
  const std::array<int, 3> numbers = {1, 2, 3};
  EXPECT_TRUE(isInArray(std::span<const int>(numbers), 3));
  // The view covers only 1 and 2, so the 3 stored right behind it must not be found.
  EXPECT_FALSE(isInArray(std::span<const int>(numbers).first(2), 3));
}

}  // namespace
}  // namespace varnolo::game
