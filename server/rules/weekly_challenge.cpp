/*
 * Counts guessed words by calendar week and reports them against a shared goal. The count lives in
 * the player, as a week number and the words of that week, and the two are only meaningful
 * together. No timer resets it: countWord starts over when it sees another week, and the readers
 * take a count from another week as 0. Counting uses the time it is given, while reading asks the
 * clock.
 */
#include "server/rules/weekly_challenge.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "server/rules/request_fields.hpp"
#include "server/rules/routes.hpp"

namespace varnolo::server {
namespace {

using nlohmann::json;

constexpr double kDayMs = 24.0 * 60 * 60 * 1000;
constexpr std::int64_t kDaysPerWeek = 7;
// 1 January 1970 was a Thursday: three days after the Monday that starts week 0.
constexpr std::int64_t kDaysFromMonday = 3;

json refusal(int code, std::string_view why) {
  return {{"code", code}, {"error", why}};
}

// Plain division rounds towards zero, which would put days before week 0 into it: -1 / 7 is 0, but
// the week is -1.
std::int64_t floorDivide(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

WeeklyChallenge::WeeklyChallenge(std::string link, std::int64_t goal, const platform::Clock& clock,
                                 const PlayerStore& players)
    : link_(std::move(link)), goal_(std::max<std::int64_t>(1, goal)), clock_(clock), players_(players) {}

std::int64_t WeeklyChallenge::weekOf(double wallMs) {
  const auto day = static_cast<std::int64_t>(std::floor(wallMs / kDayMs));
  // Day 0 gives 3 / 7, week 0; day 4, Monday 5 January 1970, gives 7 / 7, week 1.
  return floorDivide(day + kDaysFromMonday, kDaysPerWeek);
}

// Changes only the player passed in; storing it is left to the caller.
void WeeklyChallenge::countWord(Player& player, double wallMs) {
  const std::int64_t week = weekOf(wallMs);
  if (player.challengeWeek != week) {
    player.challengeWeek = week;
    player.challengeWords = 0;
  }
  ++player.challengeWords;
}

std::int64_t WeeklyChallenge::currentWeek() const {
  return weekOf(clock_.wallMs());
}

std::int64_t WeeklyChallenge::wordsThisWeek(const Player& player) const {
  return player.challengeWeek == currentWeek() ? player.challengeWords : 0;
}

std::int64_t WeeklyChallenge::share(const Player& player) const {
  // Capped before the division, so 20 words of 30 give 66 and 45 give 100. The constructor keeps
  // the goal at 1 or more, so it can divide.
  const std::int64_t words = std::min(wordsThisWeek(player), goal_);
  return words * kCompletedShare / goal_;
}

json WeeklyChallenge::record(const Player& player) const {
  return {{"link", link_},
          {"currentChallenge", currentWeek()},
          {"max", goal_},
          {"present", wordsThisWeek(player)},
          // Short enough for the page, where it stands left of the count.
          {"text", goal_ == 1 ? std::string("Guess a word this week")
                              : fmt::format("Guess {} words this week", goal_)}};
}

std::optional<json> WeeklyChallenge::answer(const std::optional<std::string>& uid, std::string_view route,
                                            const json& body) const {
  if (route != routes::kProgressData) return std::nullopt;
  const Player* player = uid ? players_.find(*uid) : nullptr;
  if (player == nullptr) return refusal(kNotEntered, "not entered");
  if (const auto named = textField(body, "uid"); named && *named != *uid) {
    return refusal(kNotYours, "a request for another player");
  }
  return json{{"details", record(*player)}};
}

}  // namespace varnolo::server
