#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/random.hpp"

namespace varnolo::server {

// A simulated player who takes part in every round, so that a lone player still has company in the chat
// and the rankings.
struct Bot {
  std::string uid;  // "bot-1", "bot-2", ...
  std::string name;
};

inline constexpr int kMaxBots = 4;
// The first `count` bots (at most kMaxBots).
[[nodiscard]] std::vector<Bot> makeBots(int count);

// One thing a bot does in a round, at a time counted from the start of the guessing.
struct BotMove {
  enum class Kind { Chat, WrongGuess, RightGuess };
  double atMs = 0;
  std::string uid;
  Kind kind = Kind::Chat;
  std::string text;  // the chat line or the guess
};

// What the bots do in one round, in time order. Most of them guess the word some time into the round, a few
// never do; some guess wrong first, with one of `otherWords`, and some chat.
[[nodiscard]] std::vector<BotMove> planBotRound(const std::vector<Bot>& bots, double roundMs,
                                                std::string_view answer,
                                                const std::vector<std::string>& otherWords,
                                                platform::Random& random);

}  // namespace varnolo::server
