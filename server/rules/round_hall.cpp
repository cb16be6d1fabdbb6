/*
 * Runs the shared drawing round as a state machine that moves only when tick() is called. tick()
 * compares the clock with times stored in round_ and calls the step that is due, which pushes JSON
 * to the sessions in channel_ and may change stage_. Between ticks the route methods read the same
 * round_, and judge() can bring the round's end forward by moving endMs. Lasting results go to the
 * player store through changePlayer(), while everything in round_ is replaced when the next cycle
 * starts. The drawing for that cycle is dealt one round ahead, into nextDrawing_.
 */
#include "server/rules/round_hall.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "server/rules/file_store.hpp"
#include "server/rules/profile.hpp"
#include "server/rules/weekly_challenge.hpp"

namespace varnolo::server {
namespace {

using nlohmann::json;

constexpr std::string_view kRight = "guessed";
constexpr std::string_view kWrong = "Wrong guessed";
constexpr std::string_view kNormal = "normal";
constexpr std::string_view kFast = "fast";
constexpr std::string_view kSlow = "slow";
constexpr std::string_view kLeaderPhase = "leader";
constexpr std::string_view kGuessedLine = " guessed the word!";
constexpr double kMsPerSecond = 1000;
// Share of the round over which the drawing is released: a fast round shows it sooner, a slow one later, and
// every kind leaves time to guess after the last point.
constexpr double kReleaseShare = 0.5;
constexpr double kFastReleaseShare = 0.3;
constexpr double kSlowReleaseShare = 0.7;
// A ranking shows this many rows; a player ranked further down sees the top rows, then the rows about them.
constexpr std::size_t kRankRows = 15;
constexpr std::size_t kTopRows = 10;
constexpr std::size_t kRowsAbove = 2;
constexpr std::size_t kRowsBelow = 2;
// Chat shows this much of a wrong guess.
constexpr std::size_t kShownGuess = 30;

// Blanks at the ends dropped, runs of blanks made one, letters in upper case.
std::string normalised(std::string_view text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      // A blank is only remembered here and written before the next letter, which is why blanks at
      // the end vanish; at the start `out` is still empty and nothing is remembered.
      blank = !out.empty();
      continue;
    }
    if (blank) out.push_back(' ');
    blank = false;
    out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  return out;
}

std::int64_t wholeMs(double ms) {
  return std::llround(ms);
}

}  // namespace

RoundHall::RoundHall(RoundOptions options, const platform::Clock& clock, platform::Random& random,
                     PlayerStore& players, const DrawingLibrary& drawings, std::string fileStoreUrl,
                     RoundOutlet& outlet)
    : options_(options),
      clock_(clock),
      random_(random),
      players_(players),
      drawings_(drawings),
      fileStoreUrl_(std::move(fileStoreUrl)),
      outlet_(outlet),
      bots_(makeBots(options.bots)) {
  // Needs the deck, the random source and the drawings, so it runs after the members are set. The
  // first startCycle() takes its drawing from here.
  nextDrawing_ = dealDrawing();
}

void RoundHall::hold(bool held) {
  // Holding twice or letting go twice changes nothing; a second hold must not restart the measured
  // time.
  if (held == heldSinceMs_.has_value()) return;
  const double now = clock_.monotonicMs();
  if (held) {
    heldSinceMs_ = now;
    return;
  }
  const double heldMs = now - *heldSinceMs_;
  heldSinceMs_.reset();
  // Beats and bot moves are worked out from these times and follow along. Held at 5000 and let go
  // at 8000, a round due to end at 60000 ends at 63000.
  for (double* at : {&round_.guessStartMs, &round_.endMs, &round_.countdownStartMs, &round_.countdownEndMs}) {
    *at += heldMs;
  }
}

void RoundHall::tick(std::size_t playersOnline) {
  if (heldSinceMs_) return;
  const double now = clock_.monotonicMs();
  // Catches up step by step, each at its own time, when the clock jumped past several.
  for (;;) {
    switch (stage_) {
      case Stage::Idle:
        if (playersOnline == 0) return;
        startCycle(now);
        break;
      case Stage::ReplayStart:
        if (now < round_.guessStartMs) return;
        startGuessing();
        break;
      case Stage::Guessing: {
        // Beats are counted from the start of the stage, not from the last push, so late ticks do
        // not add up to a drift. The last beat is cut short to fall exactly on the round's end.
        const double beat = std::min(round_.guessStartMs + kBeatMs * (round_.beats + 1), round_.endMs);
        if (round_.nextMove < round_.moves.size()) {
          const BotMove& move = round_.moves[round_.nextMove];
          const double moveAt = round_.guessStartMs + move.atMs;
          // A bot move goes first only if it is due before the beat, which keeps pushes in time
          // order during a catch-up. A move at or after the round's end is never made. Only the
          // next move is looked at, so the plan has to be sorted by time.
          if (moveAt < beat) {
            if (moveAt > now) return;
            ++round_.nextMove;
            moveBot(move, moveAt);
            break;
          }
        }
        if (beat > now) return;
        beatGuessing(beat);
        break;
      }
      case Stage::Leaderboard: {
        const double beat =
            std::min(round_.countdownStartMs + kBeatMs * (round_.beats + 1), round_.countdownEndMs);
        if (beat > now) return;
        beatCountdown(beat);
        // The beat that falls on the countdown's end is still pushed, with 0 ms left, before the
        // hall goes idle or on to the next cycle.
        if (beat < round_.countdownEndMs) break;
        if (playersOnline == 0) {
          stage_ = Stage::Idle;
          return;
        }
        // Starts from the beat's time, not from now, so that a late tick does not shorten or delay
        // the cycles that follow.
        startCycle(beat);
        break;
      }
    }
  }
}

void RoundHall::startCycle(double at) {
  ++rounds_;
  const double roundMs = options_.roundSeconds * kMsPerSecond;
  Round next;
  next.number = rounds_;
  next.drawing = nextDrawing_;
  next.bonus = rounds_ % kBonusEvery == 0;
  // Matters only in bonus rounds, which take turns: round 4 gives 4 / 4 = 1 and is fast, round 8
  // gives 2 and is slow, round 12 is fast again.
  const bool fast = (rounds_ / kBonusEvery) % 2 == 1;
  next.type = std::string(!next.bonus ? kNormal : fast ? kFast : kSlow);
  next.guessStartMs = at + kReplayLeadMs;
  next.endMs = next.guessStartMs + roundMs;
  // With a round of 60 s the drawing is complete after 30 s in a normal round, 18 s in a fast one
  // and 42 s in a slow one.
  next.releaseMs = roundMs * (!next.bonus ? kReleaseShare : fast ? kFastReleaseShare : kSlowReleaseShare);
  // Must come before the lines below: drawing() and addParticipant() work on round_. The fresh
  // round also clears the participants, their hints and their counted flags.
  round_ = std::move(next);

  std::vector<std::string> otherWords;
  for (const Drawing& other : drawings_.all()) {
    // Compares the words, not the positions, so that another drawing of the same word is left out
    // too.
    if (other.word != drawing().word) otherWords.push_back(other.word);
  }
  for (const Bot& bot : bots_) addParticipant(bot.uid, true);
  // A player with two sessions in the channel is entered once, as addParticipant() skips a known
  // uid.
  for (const auto& [session, uid] : channel_) addParticipant(uid, false);
  round_.moves = planBotRound(bots_, roundMs, drawing().word, otherWords, random_);
  stage_ = Stage::ReplayStart;
  toChannel({{"timerIncrementData", false}});
}

void RoundHall::startGuessing() {
  stage_ = Stage::Guessing;
  round_.beats = 0;
  json body = roundDetails();
  body["drawingFileData"] = true;
  toChannel(body);
}

void RoundHall::beatGuessing(double at) {
  ++round_.beats;
  const int total = static_cast<int>(drawing().points.size());
  const double shown = (at - round_.guessStartMs) / round_.releaseMs;
  // Rounded up, so that points appear from the first beat on. With 200 points released over 30 s,
  // the beat at 1 s gives 200 / 30 = 6.7, so 7, and pushes the range 1 to 7; the beat at 2 s
  // pushes 8 to 14.
  const int target = shown >= 1 ? total : std::min(total, static_cast<int>(std::ceil(total * shown)));
  const auto guessed = std::count_if(round_.participants.begin(), round_.participants.end(),
                                     [](const Participant& p) { return p.guessedAfterMs.has_value(); });
  json body = {{"sda", true},
               {"as", total},
               {"allUserCount", round_.participants.size()},
               {"guessedUserCount", guessed},
               {"sec", wholeMs(round_.endMs - at)}};
  // The game replays every index of a range; a push with nothing new carries no range.
  if (target > round_.released) {
    body["sa"] = {round_.released + 1, target};
    if (target == total) body["de"] = true;
    round_.released = target;
  }
  toChannel(body);
  // Comes after the push, so the channel gets the final count and 0 ms left before the answer.
  if (at >= round_.endMs) finishRound(at);
}

void RoundHall::moveBot(const BotMove& move, double at) {
  Participant* who = participant(move.uid);
  // A bot that has guessed the word says nothing more in this round.
  if (who == nullptr || who->guessedAfterMs) return;
  switch (move.kind) {
    case BotMove::Kind::Chat:
    case BotMove::Kind::WrongGuess:
      toChannel({{"groupChat", true}, {"msg", nameOf(move.uid) + ": " + move.text}, {"guessFlag", false}});
      return;
    case BotMove::Kind::RightGuess:
      rightGuess(*who, at);
      return;
  }
}

void RoundHall::finishRound(double at) {
  stage_ = Stage::Leaderboard;
  round_.beats = 0;
  round_.countdownStartMs = at;
  round_.countdownEndMs = at + options_.countdownSeconds * kMsPerSecond;
  toChannel({{"clear", "clear"}, {"rightAnswer", drawing().word}});
  const auto order = ranked();
  // The guessers stand first in the order, so the loop can stop at the first participant without a
  // guess.
  for (std::size_t i = 0; i < order.size() && order[i]->guessedAfterMs; ++i) {
    const auto rank = static_cast<std::int64_t>(i + 1);
    changePlayer(order[i]->uid, [rank](Player& p) {
      // 0 stands for no rank yet; otherwise the lower rank is the better one.
      if (p.bestRank == 0 || rank < p.bestRank) p.bestRank = rank;
    });
  }
  for (const auto& [session, uid] : channel_) {
    outlet_.push(session, rankingFor(uid, "leaderBoard"));
    outlet_.push(session, friendsRankingFor(uid));
  }
  // Dealt while round_ still holds the finished round, because dealDrawing() compares with its
  // drawing. beatCountdown() already links to the new one.
  nextDrawing_ = dealDrawing();
}

void RoundHall::beatCountdown(double at) {
  ++round_.beats;
  toChannel({{"leaderBoardtimer", true},
             {"timer", wholeMs(round_.countdownEndMs - at)},
             {"link", link(drawings_.all()[nextDrawing_])}});
}

void RoundHall::joinChannel(SessionId session, const std::string& uid) {
  channel_[session] = uid;
  // Someone who joins during the leaderboard is not ranked in the finished round; startCycle()
  // enters them with the rest of the channel.
  if (stage_ == Stage::ReplayStart || stage_ == Stage::Guessing) addParticipant(uid, false);
}

void RoundHall::leaveChannel(SessionId session) {
  // The player stays a participant: they keep their row in the rankings, and without a right guess
  // they still keep the round from ending early.
  channel_.erase(session);
}

json RoundHall::drawingLink(const std::string& uid) const {
  json reply = {{"uid", uid}};
  if (stage_ == Stage::Leaderboard) reply["link"] = kLeaderPhase;
  if (stage_ == Stage::ReplayStart || stage_ == Stage::Guessing) reply["link"] = link(drawing());
  return reply;
}

json RoundHall::otherUser(SessionId session, const std::string& uid) {
  if (stage_ == Stage::Idle) return json::object();
  json reply = roundDetails();
  // The number of points released so far; the next pushed range begins one after it.
  reply["counter"] = round_.released;
  if (stage_ == Stage::Leaderboard) {
    reply["answer"] = drawing().word;
    // A player who comes in between rounds gets the rankings that the others got at the round's end.
    outlet_.push(session, rankingFor(uid, "leaderBoardAtBegin"));
    outlet_.push(session, friendsRankingFor(uid));
  } else if (participant(uid) != nullptr) {
    reply["users"] = uid;
  }
  return reply;
}

json RoundHall::guessedArray() const {
  json guessed = json::array();
  for (const Participant& p : round_.participants) {
    if (p.guessedAfterMs) guessed.push_back({{"username", p.uid}});
  }
  return {{"guessedArray", std::move(guessed)},
          {"roundType", stage_ == Stage::Idle ? std::string(kNormal) : round_.type}};
}

json RoundHall::judge(SessionId session, const std::string& uid, const std::string& guess) {
  const double now = clock_.monotonicMs();
  Participant* who = participant(uid);
  // The time is checked as well as the stage, because the round may be over by the clock before
  // the next tick closes it.
  if (stage_ != Stage::Guessing || who == nullptr || now >= round_.endMs) return {{"ans", kWrong}};
  // A repeated right guess is confirmed but earns nothing again.
  if (who->guessedAfterMs) return {{"ans", kRight}};
  // 0 means "no guess" in a ranking, so the quickest possible guess counts as 1 ms.
  const std::int64_t usedMs = std::max<std::int64_t>(1, wholeMs(now - round_.guessStartMs));
  const std::string shown = normalised(guess);
  if (shown != normalised(drawing().word)) {
    outlet_.push(
        session,
        {{"userAnswerData", true}, {"username", uid}, {"guessedAnswer", kWrong}, {"usedTime", usedMs}});
    toChannel({{"groupChat", true},
               {"msg", nameOf(uid) + ": " + shown.substr(0, kShownGuess)},
               {"guessFlag", false}});
    return {{"ans", kWrong}};
  }
  // Taken before rightGuess(), which may move endMs to now and would leave a share of 0. In a
  // round of 60 s, a guess after 15 s has the share 0.75 and wins 10 + 20 * 0.75 = 25.
  const double share = (round_.endMs - now) / (options_.roundSeconds * kMsPerSecond);
  const auto won =
      std::clamp<std::int64_t>(kLeastWon + std::llround((kMostWon - kLeastWon) * share), kLeastWon, kMostWon);
  changePlayer(uid, [&](Player& p) {
    p.hearts += won;
    ++p.wordsGuessed;
    WeeklyChallenge::countWord(p, clock_.wallMs());
    if (p.fastestGuessMs == 0 || usedMs < p.fastestGuessMs) p.fastestGuessMs = usedMs;
  });
  outlet_.push(session, {{"userAnswerData", true},
                         {"username", uid},
                         {"guessedAnswer", kRight},
                         {"usedTime", usedMs},
                         {"rightAnswer", drawing().word},
                         {"hearts", won}});
  rightGuess(*who, now);
  return {{"ans", kRight}};
}

json RoundHall::friendsRank(const std::string& uid) const {
  json body = friendsRankingFor(uid);
  // The flag marks the pushed form of this ranking; the route's reply goes without it.
  body.erase("friendsLeaderBoard");
  return body;
}

void RoundHall::noteHint(const std::string& uid) {
  if (stage_ != Stage::Guessing && stage_ != Stage::ReplayStart) return;
  if (Participant* who = participant(uid)) ++who->hints;
}

void RoundHall::countGame(const std::string& uid, std::int64_t gamesThisRun) {
  Participant* who = participant(uid);
  // The stage is checked because round_ keeps the last round, with its participants, while the
  // hall is idle.
  if (who == nullptr || who->bot || who->countedGame || stage_ == Stage::Idle) return;
  who->countedGame = true;
  changePlayer(uid, [gamesThisRun](Player& p) {
    ++p.gamesPlayed;
    p.consecutiveGames = std::max(p.consecutiveGames, gamesThisRun);
  });
}

void RoundHall::countMiss(const std::string& uid) {
  Participant* who = participant(uid);
  // A miss is certain only once the round is over, hence the leaderboard stage.
  if (who == nullptr || who->bot || who->countedMiss || who->guessedAfterMs || stage_ != Stage::Leaderboard)
    return;
  who->countedMiss = true;
  changePlayer(uid, [](Player& p) { ++p.roundsMissed; });
}

void RoundHall::countGuessWithoutHint(const std::string& uid) {
  Participant* who = participant(uid);
  if (who == nullptr || who->bot || who->countedWithoutHint || !who->guessedAfterMs || who->hints > 0) return;
  who->countedWithoutHint = true;
  changePlayer(uid, [](Player& p) { ++p.guessedWithoutHint; });
}

std::optional<double> RoundHall::msLeft() const {
  if (stage_ != Stage::Guessing) return std::nullopt;
  // Between the round's end and the tick that closes it the difference is negative, and 0 is
  // returned.
  return std::max(0.0, round_.endMs - clock_.monotonicMs());
}

const Bot* RoundHall::bot(const std::string& uid) const {
  const auto found = std::find_if(bots_.begin(), bots_.end(), [&](const Bot& b) { return b.uid == uid; });
  return found == bots_.end() ? nullptr : &*found;
}

std::string RoundHall::link(const Drawing& drawing) const {
  return fileStoreUrl_ + DrawingLibrary::path(drawing);
}

void RoundHall::toChannel(const json& body) {
  for (const auto& [session, uid] : channel_) outlet_.push(session, body);
}

RoundHall::Participant* RoundHall::participant(const std::string& uid) {
  const auto found = std::find_if(round_.participants.begin(), round_.participants.end(),
                                  [&](const Participant& p) { return p.uid == uid; });
  return found == round_.participants.end() ? nullptr : &*found;
}

const RoundHall::Participant* RoundHall::participant(const std::string& uid) const {
  const auto found = std::find_if(round_.participants.begin(), round_.participants.end(),
                                  [&](const Participant& p) { return p.uid == uid; });
  return found == round_.participants.end() ? nullptr : &*found;
}

void RoundHall::addParticipant(const std::string& uid, bool bot) {
  if (participant(uid) == nullptr) round_.participants.push_back({uid, bot});
}

void RoundHall::rightGuess(Participant& who, double at) {
  // Set before everyoneGuessed() is asked, which must count this guess too. At least 1 ms, as in
  // judge().
  who.guessedAfterMs = std::max(1.0, std::round(at - round_.guessStartMs));
  toChannel({{"groupChat", true}, {"msg", nameOf(who.uid) + std::string(kGuessedLine)}, {"guessFlag", true}});
  // Nobody is left to guess: the round ends now, with its last timed push.
  if (everyoneGuessed()) round_.endMs = at;
}

bool RoundHall::everyoneGuessed() const {
  // Bots count as well. all_of is true for an empty list, hence the first test.
  return !round_.participants.empty() &&
         std::all_of(round_.participants.begin(), round_.participants.end(),
                     [](const Participant& p) { return p.guessedAfterMs.has_value(); });
}

const Drawing& RoundHall::drawing() const {
  return drawings_.all()[round_.drawing];
}

std::string RoundHall::nameOf(const std::string& uid) const {
  if (const Bot* b = bot(uid)) return b->name;
  const Player* player = players_.find(uid);
  return player != nullptr ? displayName(*player) : std::string(FileStore::kGuestName);
}

json RoundHall::roundDetails() const {
  const Drawing& d = drawing();
  return {{"answerFile", d.word},
          {"hint", {{"cat", d.group}, {"desc", d.description}, {"char", d.letter}}},
          {"bonusRound", round_.bonus},
          {"roundType", round_.type}};
}

std::vector<const RoundHall::Participant*> RoundHall::ranked() const {
  std::vector<const Participant*> order;
  for (const Participant& p : round_.participants) order.push_back(&p);
  std::stable_sort(order.begin(), order.end(), [](const Participant* a, const Participant* b) {
    const double inf = std::numeric_limits<double>::infinity();
    // A missing guess sorts as infinitely late, and the stable sort leaves equal times in joining
    // order. The pointers returned hold only until a participant is added.
    return a->guessedAfterMs.value_or(inf) < b->guessedAfterMs.value_or(inf);
  });
  return order;
}

json RoundHall::rankingFor(const std::string& uid, std::string_view flag) const {
  const auto order = ranked();
  std::size_t own = 0;  // 1-based; 0: not in the round
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i]->uid == uid) own = i + 1;
  }
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < order.size(); ++i) {
    // `i` counts from 0 and `own` from 1. Ranked 20th of 30, a player sees rows 1 to 10 and 18 to
    // 22; ranked 14th, or not in the round, rows 1 to 15.
    const bool top = order.size() <= kRankRows || (own < kRankRows ? i < kRankRows : i < kTopRows);
    const bool aboutOwn = own >= kRankRows && i + 1 + kRowsAbove >= own && i + 1 <= own + kRowsBelow;
    if (top || aboutOwn) rows.push_back(i);
  }
  json list = json::array();
  for (const std::size_t i : rows) {
    const Participant& p = *order[i];
    list.push_back(p.guessedAfterMs ? json::array({p.uid, wholeMs(*p.guessedAfterMs), i + 1})
                                    : json::array({p.uid, 0, 0}));
  }
  return {{flag, true}, {"list", std::move(list)}, {"rank", own}, {"max", order.size()}};
}

json RoundHall::friendsRankingFor(const std::string& uid) const {
  const Player* player = players_.find(uid);
  const std::vector<std::string> none;
  const auto& friends = player != nullptr ? player->friends : none;
  json online = json::array();
  json offline = json::array();
  // The player's own row stands among the friends' rows; with no friends there is nobody to rank against.
  if (!friends.empty()) {
    int rank = 0;
    for (const Participant* p : ranked()) {
      if (p->uid != uid && std::find(friends.begin(), friends.end(), p->uid) == friends.end()) continue;
      // The rank counts only the player and their friends: overall places 2 and 5 become 1 and 2.
      // Being listed as online here means taking part in the round, not being connected.
      online.push_back(p->guessedAfterMs ? json::array({p->uid, wholeMs(*p->guessedAfterMs), ++rank})
                                         : json::array({p->uid, 0, 0}));
    }
  }
  for (const std::string& id : friends) {
    if (participant(id) == nullptr) offline.push_back(json::array({id, 0, 0}));
  }
  return {{"friendsLeaderBoard", true},
          {"user", uid},
          {"friendsOnlineRank", std::move(online)},
          {"friendsOfflineRank", std::move(offline)}};
}

std::size_t RoundHall::dealDrawing() {
  const std::size_t count = drawings_.all().size();
  // Every drawing is dealt once before the deck is filled and shuffled anew. The library must hold
  // at least one drawing, since the last entry is taken without a check.
  if (deck_.empty()) {
    for (std::size_t i = 0; i < count; ++i) deck_.push_back(i);
    for (std::size_t i = count; i > 1; --i) {
      std::swap(deck_[i - 1], deck_[static_cast<std::size_t>(random_.between(0, static_cast<int>(i) - 1))]);
    }
    // A new deck does not start with the drawing just played.
    if (count > 1 && rounds_ > 0 && deck_.back() == round_.drawing) std::swap(deck_.front(), deck_.back());
  }
  const std::size_t next = deck_.back();
  deck_.pop_back();
  return next;
}

template <class Change>
void RoundHall::changePlayer(const std::string& uid, Change change) {
  const Player* found = players_.find(uid);
  if (found == nullptr) return;
  Player changed = *found;
  change(changed);
  players_.put(std::move(changed));
}

}  // namespace varnolo::server
