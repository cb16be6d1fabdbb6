/*
 * Plans the simulated players' whole round ahead: `makeBots` names them, and `planBotRound` draws
 * each one's guesses and chat as timed moves, sorted for playing in order. All chance comes from
 * the `Random` passed in, and no state is kept between rounds.
 */
#include "server/rules/bots.hpp"

#include <algorithm>
#include <array>

namespace varnolo::server {
namespace {

// Raising `kMaxBots` without adding names here would give the extra bots empty ones.
constexpr std::array<std::string_view, kMaxBots> kNames = {"Mila", "Tobias", "Ren", "Priya"};
constexpr std::array<std::string_view, 8> kChatLines = {
    "hmm...", "nice drawing!", "what is that?", "so close!", "good luck everyone", "haha", "oh I know this",
    "gg",
};
constexpr double kGuessChance = 0.75;
constexpr double kChatChance = 0.5;
// Guesses land between these fractions of the round.
constexpr double kEarliestGuess = 0.2;
constexpr double kLatestGuess = 0.85;
constexpr int kMostWrongGuesses = 2;

}  // namespace

std::vector<Bot> makeBots(int count) {
  std::vector<Bot> bots;
  for (int i = 0; i < std::clamp(count, 0, kMaxBots); ++i) {
    bots.push_back({"bot-" + std::to_string(i + 1), std::string(kNames[static_cast<std::size_t>(i)])});
  }
  return bots;
}

std::vector<BotMove> planBotRound(const std::vector<Bot>& bots, double roundMs, std::string_view answer,
                                  const std::vector<std::string>& otherWords, platform::Random& random) {
  std::vector<BotMove> moves;
  for (const Bot& bot : bots) {
    const bool guesses = random.unit() < kGuessChance;
    // In a 60000 ms round a draw of 0.5 gives 60000 * (0.2 + 0.65 * 0.5) = 31500 ms.
    const double guessAt = roundMs * (kEarliestGuess + (kLatestGuess - kEarliestGuess) * random.unit());
    // Wrong guesses are scaled to this time, so they do not come after the bot's right one.
    const double lastTry = guesses ? guessAt : roundMs * kLatestGuess;
    // With no other words the count is 0, which also keeps the index draw below from an empty
    // range.
    const int wrong = otherWords.empty() ? 0 : random.between(0, kMostWrongGuesses);
    for (int i = 0; i < wrong; ++i) {
      const auto& word =
          otherWords[static_cast<std::size_t>(random.between(0, static_cast<int>(otherWords.size()) - 1))];
      moves.push_back({lastTry * random.unit(), bot.uid, BotMove::Kind::WrongGuess, word});
    }
    if (guesses) moves.push_back({guessAt, bot.uid, BotMove::Kind::RightGuess, std::string(answer)});
    if (random.unit() < kChatChance) {
      const auto line =
          kChatLines[static_cast<std::size_t>(random.between(0, static_cast<int>(kChatLines.size()) - 1))];
      moves.push_back(
          {roundMs * kLatestGuess * random.unit(), bot.uid, BotMove::Kind::Chat, std::string(line)});
    }
  }
  // Stable, so moves at equal times keep their planned order, wrong guesses before the right one.
  std::stable_sort(moves.begin(), moves.end(),
                   [](const BotMove& a, const BotMove& b) { return a.atMs < b.atMs; });
  return moves;
}

}  // namespace varnolo::server
