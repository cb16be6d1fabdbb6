/*
 * Fills the list of everybody's results in two stages. `build` puts up the heading, the title and
 * an empty scroll view at once and keeps a copy of the records; `lookUp` then asks for the
 * players' details in a chain of five replies, and the last reply calls `drawRows`. The look-up
 * results are vectors that share the list's positions, so index i means the same player in each of
 * them. `createRankRow` adds one row per call and moves the shared `rowCursor_` down, so rows have
 * to be made in list order.
 */
#include "game/leaderboard/global_ranking.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "game/account/avatars.hpp"
#include "game/account/player_state.hpp"
#include "game/game.hpp"
#include "game/leaderboard/leaderboard_frames.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"

namespace varnolo::game {
namespace {

namespace frames = leaderboard_frames;

// Layout, as fractions of the visible area.
constexpr Vec2 kHeading{0.68f, 0.13f};
constexpr float kTitleRightOfHeading = 250;
constexpr Size kListFraction{0.41f, 0.68f};
constexpr Vec2 kListCentre{0.715f, 0.55f};

// Rows, in the list's content units: the first centre line lands at 62, then every 110, and 180 across the
// dots.
constexpr float kFirstCursor = -48;
constexpr float kRowStep = 110;
// A step of 90 is taken twice, so the dots stand midway between the two rows they part.
constexpr float kDotsStep = kRowStep - 20;
constexpr float kDotsX = 380;
constexpr float kBarLeft = 15;
constexpr float kRankX = 50;
constexpr float kAvatarX = 140;
constexpr float kRowScale = 0.8f;
constexpr Vec2 kCrownFromFrame{-70, -35};
constexpr float kCrownScale = 0.5f;
constexpr float kNameLeft = 200;
constexpr Size kNameBox{250, 60};
constexpr float kTimerLeft = 450;
// The seconds stand beside the timer icon and the milliseconds under them, inside the bar; three wide
// digits shrink to end clear of the heart button.
constexpr float kMillisBelow = 22;
constexpr float kTimerAbove = 10;
constexpr float kSecondsAbove = 14;
constexpr float kTimeGap = 6;
constexpr float kNoTimeRight = 55;
constexpr float kNoTimeBelow = 5;
constexpr float kStarBelow = 5;
constexpr float kHeartX = 620;
constexpr float kPendingX = 710;
constexpr float kHeartsRiseBelow = 30;
// The own row stands this many bar heights below the top after the scroll.
constexpr float kScrollBars = 2;
// Only rows further down than this are scrolled to.
constexpr std::int64_t kScrollFromRank = 3;

constexpr float kTitleSize = 52;
constexpr float kRankSize = 44;
constexpr float kNameSize = 36;
constexpr float kSecondsSize = 30;
constexpr float kMillisSize = 24;
constexpr Color kInk = Color::rgb(0x2a1c12);
constexpr Color kInkSoft = Color::rgb(0x6b5340);

constexpr std::string_view kNoTime = "--:--";
constexpr std::string_view kNoRankShown = "*";
constexpr std::string_view kLoadedEvent = "action_GlobalRank_Loaded";

}  // namespace

GlobalRanking::GlobalRanking(LeaderboardShared& shared, std::function<void()> onLoaded)
    : shared_(&shared), onLoaded_(std::move(onLoaded)) {}

// The view hangs in the caller's group, which may live on, so it is taken out here. After an
// earlier `clear` the handle is empty and nothing happens.
GlobalRanking::~GlobalRanking() {
  clear();
}

bool GlobalRanking::build(engine::Group* group, const std::vector<RankRecord>& list, std::int64_t rank,
                          std::int64_t max) {
  if (built_) return true;
  // Set before the group is checked, so a call with a null group uses up the only build: a later
  // call with a real group returns true and draws nothing.
  built_ = true;
  if (group == nullptr) return false;
  const Size v = shared_->view();
  const std::string own = shared_->localId();

  auto heading = group->insert(shared_->image(frames::kTopRank));
  heading->setPosition(v.width * kHeading.x, v.height * kHeading.y);

  const bool ownWithoutTime = std::any_of(list.begin(), list.end(),
                                          [&](const RankRecord& r) { return r.id == own && r.timeMs <= 0; });
  const std::string shownOwn =
      ownWithoutTime ? std::string(kNoRankShown) : std::to_string(rank == kNoRank ? 1 : rank);
  auto title = group->insert(
      shared_->text(fmt::format(" -  {}/{}", shownOwn, max), FontKey::Normal, kTitleSize, kInk));
  title->setPosition(heading->x() + kTitleRightOfHeading, heading->y());

  auto view = makeRankingList(shared_->context.engine,
                              {v.width * kListFraction.width, v.height * kListFraction.height});
  view->setPosition(v.width * kListCentre.x, v.height * kListCentre.y);
  view_ = group->insert(view);

  // Two arrows just right of the list mark that it scrolls.
  const Size listSize = view->size();
  for (const bool top : {true, false}) {
    auto arrow = group->insert(shared_->image(frames::kArrowUp));
    arrow->setPosition(view->x() + listSize.width / 2 + arrow->width() / 2,
                       view->y() + (top ? -listSize.height / 2 : listSize.height / 2));
    if (!top) arrow->setRotation(180);
  }

  // The cursor holds the centre line of the last thing placed, not the next free one, so it starts
  // one step above the first row.
  rowCursor_ = kFirstCursor;
  // Kept as it came, unlike in the title: 999 is not below `kNumberedBelow`, so the rows then show
  // their records' own ranks.
  ownRank_ = rank;
  // A copy, because the rows are drawn from later replies, when the caller's vector may be gone.
  list_ = list;
  ids_.clear();
  for (const auto& record : list_) ids_.push_back(record.id);
  lookUp();
  return false;
}

// The calls are nested so that each look-up starts from the reply before it and `drawRows` finds
// every vector filled. If one reply does not come, the chain ends there, with no rows and no
// `onLoaded_`.
void GlobalRanking::lookUp() {
  // Each step runs in the leaderboard's reply scope: after `clear` nothing answers.
  auto& scope = *shared_->replies;
  shared_->lookup.usernames(scope, ids_, [this, &scope](std::vector<std::string> names) {
    names_ = std::move(names);
    shared_->lookup.crowns(scope, ids_, [this, &scope](std::vector<bool> crowns) {
      crowns_ = std::move(crowns);
      shared_->lookup.frames(scope, ids_, [this, &scope](std::vector<std::string> frames) {
        frames_ = std::move(frames);
        // The spinner stops two look-ups before the rows are drawn, so the list can stand empty
        // for a moment.
        shared_->topSpinner.stop();
        shared_->lookup.avatars(scope, ids_, [this, &scope](const std::vector<std::int64_t>& kinds) {
          PlayerLookup::Ids picturePlayers;
          for (std::size_t i = 0; i < ids_.size(); ++i) {
            if (kinds[i] == PlayerLookup::kPictureAvatar) picturePlayers.push_back(ids_[i]);
          }
          // Asked for even when nobody has a picture, since `drawRows` is called from this reply
          // alone.
          shared_->lookup.pictures(
              scope, picturePlayers,
              [this, picturePlayers](const std::vector<std::optional<std::string>>& pictures) {
                // The pictures come in the order of the shorter `picturePlayers` and are spread
                // back over the list's positions. With ids a, b, c, d and pictures for b and d
                // only, entries 1 and 3 take pictures 0 and 1, and the others stay empty.
                pictures_.assign(ids_.size(), std::nullopt);
                for (std::size_t i = 0; i < ids_.size(); ++i) {
                  const auto it = std::find(picturePlayers.begin(), picturePlayers.end(), ids_[i]);
                  if (it != picturePlayers.end()) {
                    pictures_[i] = pictures[static_cast<std::size_t>(it - picturePlayers.begin())];
                  }
                }
                drawRows();
              });
        });
      });
    });
  });
}

void GlobalRanking::drawRows() {
  std::optional<float> scrollTarget;
  // Stops as soon as the view is gone; the log entry and `onLoaded_` below still follow.
  for (std::size_t i = 0; i < list_.size() && view_; ++i) {
    // With an own rank of 7 the rows count 1, 2, 3 by position. With an own rank of 40 the
    // eleventh row may read 38, as its record says, under the dots; a list of ten rows or fewer
    // gets no dots.
    const bool numbered = ownRank_ < kNumberedBelow;
    const std::int64_t shownRank = numbered ? static_cast<std::int64_t>(i) + 1 : list_[i].rank;
    const bool separator = !numbered && i == kDotsBeforeRow;
    const Row row =
        createRankRow(shownRank, list_[i], crowns_[i], names_[i], frames_[i], separator, pictures_[i]);
    if (row.scrollTarget) scrollTarget = row.scrollTarget;
  }
  if (auto view = view_.lock()) {
    // Scrolled once every row stands, so that the glide is not clamped to a shorter list.
    if (scrollTarget) view->scrollTo({0, -*scrollTarget}, kScrollMs);
  }
  shared_->context.log(kLoadedEvent);
  // The member is emptied before the call, so the callback runs at most once, and the local copy
  // stays valid whatever the call does to this object.
  if (auto loaded = std::exchange(onLoaded_, {})) loaded();
}

// Lays the row out around y = 0 in a group of its own and puts that group on the cursor's line, so
// the positions of its parts are relative to the row. Without a view it returns an empty `Row` and
// leaves the cursor alone.
GlobalRanking::Row GlobalRanking::createRankRow(std::int64_t shownRank, const RankRecord& record, bool crown,
                                                const std::string& name, const std::string& frame,
                                                bool separator, const std::optional<std::string>& picture) {
  auto view = view_.lock();
  if (!view) return {};
  const ScreenContext& context = shared_->context;
  const std::string& id = record.id;
  const bool own = id == shared_->localId();
  const GuessTime time = splitGuessTime(record.timeMs);
  engine::Group& content = view->content();

  if (separator) {
    // After ten rows the cursor is at 1052; the dots land at 1142 and the eleventh row at 1232.
    rowCursor_ += kDotsStep;
    const auto dots = content.insert(shared_->image(frames::kScrollDots));
    dots->setPosition(kDotsX, rowCursor_);
    rowCursor_ += kDotsStep;
  } else {
    rowCursor_ += kRowStep;
  }
  const float line = rowCursor_;
  auto row = std::make_shared<engine::Group>();
  row->setPosition(0, line);

  auto bar = row->insert(shared_->image(own ? frames::kMyPlayerBarSmall : frames::kPlayerBarSmall));
  bar->setAnchor(0, 0.5f);
  bar->setPosition(kBarLeft, 0);
  Row result;
  // The sixth row has its line at 612; with a bar 80 high the target is 612 - 160 = 452, which
  // leaves the row 160 below the top of the list.
  if (own && shownRank > kScrollFromRank) result.scrollTarget = line - kScrollBars * bar->height();

  auto rank = row->insert(shared_->text(std::to_string(shownRank), FontKey::Bold, kRankSize, kInk));
  rank->setPosition(kRankX, 0);

  // The letter avatar always goes in first, so a row never waits for a download.
  auto avatar = row->insert(letterAvatar(context.textures, id, name, context.game.random()));
  avatar->setPosition(kAvatarX, 0);
  avatar->setScale(kRowScale);
  if (picture) {
    const std::string file = picture_cache::fileFor(id, picture_cache::kRankingSuffix, own);
    if (picturePresent(context.engine, file)) {
      swapToPictureFile(context.engine, *avatar.get(), file);
    } else {
      // The reply holds only a handle to the avatar, so a picture that arrives after the row is
      // gone changes nothing on screen.
      context.network.download(*shared_->replies, *picture, file,
                               [engine = &context.engine, avatar, file](std::size_t) {
                                 if (auto letter = avatar.lock()) swapToPictureFile(*engine, *letter, file);
                               });
    }
  }

  auto frameImage = row->insert(shared_->image(frame));
  frameImage->setPosition(kAvatarX, 0);
  frameImage->setScale(kRowScale);

  auto crownImage =
      row->insert(shared_->crownDisplay(kAvatarX + kCrownFromFrame.x, kCrownFromFrame.y, kCrownScale));
  crownImage->setVisible(crown);

  auto nameText = row->insert(shared_->text(name, FontKey::Bold, kNameSize, kInk, engine::TextAlign::Left));
  nameText->setAnchor(0, 0.5f);
  nameText->setPosition(kNameLeft, 0);
  // From 200, a box 250 wide ends at 450, just where the timer icon begins.
  nameText->shrinkToFit(kNameBox);

  auto timer = row->insert(shared_->image(frames::kTimerIcon));
  timer->setAnchor(0, 0.5f);
  timer->setPosition(kTimerLeft, -kTimerAbove);
  const float besideTimer = kTimerLeft + timer->width() + kTimeGap;
  auto seconds = row->insert(shared_->text(fmt::format("{}s", time.seconds), FontKey::Bold, kSecondsSize,
                                           kInk, engine::TextAlign::Left));
  seconds->setAnchor(0, 0.5f);
  seconds->setPosition(besideTimer, -kSecondsAbove);
  auto millis = row->insert(shared_->text(fmt::format("{}ms", time.millis), FontKey::Bold, kMillisSize,
                                          kInkSoft, engine::TextAlign::Left));
  millis->setAnchor(0, 0.5f);
  millis->setPosition(besideTimer, kMillisBelow);

  auto pending = row->insert(shared_->image(frames::kPending));
  pending->setPosition(kPendingX, 0);
  pending->setScale(kRowScale);
  pending->setVisible(false);

  auto heart = row->insert(shared_->button(frames::kHeartUp, frames::kHeartDown));
  heart->setPosition(kHeartX, 0);
  heart->setScale(kRowScale);
  // Needs the heart placed and scaled first, as its left edge sets the limit. If the text starts
  // at 496 and the heart at 570, 570 - 6 - 496 leaves 68 for the milliseconds.
  millis->shrinkToFit({heart->parentBounds().x - kTimeGap - besideTimer, kRowStep});
  const engine::Handle<engine::Group> contentHandle = view->contentHandle();
  // The heart is given to the list's content and not to the row, so the row's line has to be
  // added: for the second row, 172 + 30 = 202.
  heart->setOnRelease(shared_->ui->guard([shared = shared_, id, contentHandle, line] {
    if (auto parent = contentHandle.lock())
      shared->giftHeart(id, *parent, {kAvatarX, line + kHeartsRiseBelow});
  }));

  auto addFriend = row->insert(shared_->button(frames::kAddFriendUp, frames::kAddFriendDown));
  addFriend->setPosition(kPendingX, 0);
  addFriend->setScale(kRowScale);
  addFriend->setOnPress(
      shared_->ui->guard([shared = shared_] { shared->context.play(Sound::FriendRequest); }));
  addFriend->setOnRelease(shared_->ui->guard([shared = shared_, id, addHandle = addFriend, pending] {
    // The swap to the pending mark waits for no answer, and the hidden button cannot send a second
    // request from this row.
    if (auto button = addHandle.lock()) button->setVisible(false);
    if (auto mark = pending.lock()) mark->setVisible(true);
    shared->context.network.notify(routes::kSendFriendRequest,
                                   nlohmann::json{{"from", shared->localId()}, {"to", id}});
  }));

  // Who may befriend whom, applied in this order.
  if (isGuestId(id)) addFriend->setVisible(false);
  if (shared_->isGuest()) {
    addFriend->setVisible(false);
    heart->setVisible(true);
  }
  // Has to follow the guest rule, which shows the heart: the other way round, guests would get a
  // heart button on their own row.
  if (own) {
    addFriend->setVisible(false);
    heart->setVisible(false);
  }
  if (shared_->isFriend(id)) addFriend->setVisible(false);

  if (record.timeMs <= 0) {
    seconds->setVisible(false);
    millis->setVisible(false);
    timer->setY(0);
    auto noTime = row->insert(
        shared_->text(std::string(kNoTime), FontKey::Bold, kSecondsSize, kInk, engine::TextAlign::Left));
    noTime->setAnchor(0, 0.5f);
    // A timer 40 wide needs only 46, so the minimum of 55 holds and the dashes start at 505; one
    // 60 wide pushes them to 516.
    noTime->setPosition(kTimerLeft + std::max(kNoTimeRight, timer->width() + kTimeGap), kNoTimeBelow);
    rank->setText(std::string(kNoRankShown));
    rank->setY(kStarBelow);
  }

  result.group = content.insert(row);
  return result;
}

// The heading, the title and the arrows stay in the caller's group, and `built_` stays true, so
// the list is not built again afterwards.
void GlobalRanking::clear() {
  if (auto view = view_.lock()) view->removeFromParent();
  view_.reset();
}

}  // namespace varnolo::game
