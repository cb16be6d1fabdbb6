/*
 * Puts the leaderboard together from pieces that the caller asks for one at a time: background and
 * spinners, title, header, bottom area and the two rankings. The pieces share one `Parts`, whose
 * `shared` member carries the spinners, the heart bar and the scopes that guard late callbacks.
 * The ranking calls are passed on to `FriendsRanking` and `GlobalRanking`, which fill themselves
 * in as replies come. `clear` ends it all once, either from the return button or from the caller.
 */
#include "game/leaderboard/leaderboard_screen.hpp"

#include <utility>

#include "engine/engine.hpp"
#include "engine/widgets/button.hpp"
#include "game/account/player_state.hpp"
#include "game/hearts/heart_bar.hpp"
#include "game/leaderboard/friends_ranking.hpp"
#include "game/leaderboard/global_ranking.hpp"
#include "game/leaderboard/leaderboard_frames.hpp"
#include "game/leaderboard/ranking_shared.hpp"

namespace varnolo::game {
namespace {

namespace frames = leaderboard_frames;

constexpr std::string_view kBackground = "images/mainmenu/background.jpg";
// The whole leaderboard stands this much further right on the wide iOS screens.
constexpr float kWideIosShift = 100;

// Layout, as fractions of the visible area.
constexpr float kTitleY = 0.045f;
constexpr float kSeparatorBelowMiddle = 50;
constexpr float kSeparatorShorterBy = 150;
constexpr Vec2 kTopSpinner{0.72f, 0.3f};
constexpr Vec2 kFriendsSpinner{0.25f, 0.5f};
constexpr float kHeaderFromRight = 220;
// 100 more than the usual 220, the same amount by which `kWideIosShift` moves the leaderboard's
// group to the right.
constexpr float kHeaderFromRightWideIos = 320;
constexpr float kRequestCountRight = 50;
constexpr float kHeartCountLeft = 100;
constexpr float kHeartIconGap = 6;
constexpr float kBottomY = 0.97f;
constexpr float kReturnX = 0.12f;
constexpr float kCountdownX = 0.83f;

constexpr float kHeaderSize = 44;
constexpr float kCountdownSize = 44;
constexpr Color kInk = Color::rgb(0x2a1c12);
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kRed = Color::rgb(0xd93636);

constexpr std::string_view kCountdownText = "NEXT GAME STARTS IN :";

}  // namespace

// The order of the members matters: both rankings keep a pointer to `shared`, so it is made before
// them and, as members are destroyed in reverse, goes after them.
struct LeaderboardScreen::Parts {
  Parts(const ScreenContext& context, std::function<void()> onGlobalLoaded)
      : shared(context),
        group(std::make_shared<engine::Group>()),
        friends(shared),
        global(shared, std::move(onGlobalLoaded)) {}

  LeaderboardShared shared;
  std::shared_ptr<engine::Group> group;
  FriendsRanking friends;
  GlobalRanking global;
  // False for `kReturnGuardMs` after a press of the return button, so that a double press leaves
  // once.
  bool returnOpen = true;
};

// `showAd` is read when the global rows are done, not here, so it may be set after construction;
// the exchange lets it run once only.
LeaderboardScreen::LeaderboardScreen(const ScreenContext& context)
    : parts_(std::make_unique<Parts>(context, [this] {
        // Runs from the global ranking's last reply, which the leaderboard's own scope guards.
        if (auto ad = std::exchange(showAd, {})) ad();
      })) {
  if (context.wideIos()) parts_->group->setX(kWideIosShift);
}

// Defined here because destroying the `unique_ptr` needs the complete `Parts`.
LeaderboardScreen::~LeaderboardScreen() = default;

const std::shared_ptr<engine::Group>& LeaderboardScreen::leaderboardGroup() const {
  return parts_->group;
}

void LeaderboardScreen::setBackground(engine::Group* group) {
  if (group == nullptr) return;
  LeaderboardShared& shared = parts_->shared;
  engine::Engine& engine = shared.context.engine;
  const Size v = shared.view();
  // Without the texture there is simply no picture; the spinners below are still made.
  if (auto background = engine.loadTexture(engine.directories().resources / kBackground)) {
    const Rect all{0, 0, static_cast<float>(background->width()), static_cast<float>(background->height())};
    auto image = group->add<engine::Image>(engine::TextureRegion{background, all}, v, "background");
    image->setPosition(v.width / 2, v.height / 2);
  }
  // Call this before the global ranking is built: its reply chain stops the top spinner only once,
  // and a spinner made after that would turn until `clear`.
  shared.topSpinner = shared.spinner(*group, v.width * kTopSpinner.x, v.height * kTopSpinner.y);
  // A guest's perks need no loading.
  if (!shared.isGuest()) {
    shared.friendsSpinner = shared.spinner(*group, v.width * kFriendsSpinner.x, v.height * kFriendsSpinner.y);
  }
}

void LeaderboardScreen::createTitleAndSeparator(engine::Group* group) {
  if (group == nullptr) return;
  const LeaderboardShared& shared = parts_->shared;
  const Size v = shared.view();
  auto title = group->insert(shared.image(frames::kTitle));
  title->setPosition(v.width / 2, v.height * kTitleY);
  auto separator = group->insert(shared.image(frames::kSeparation));
  separator->setPosition(v.width / 2, v.height / 2 + kSeparatorBelowMiddle);
  // Keeps the frame's width and fits only the height: a view 720 high gives a line of 570.
  separator->setSize({separator->width(), v.height - kSeparatorShorterBy});
}

LeaderboardScreen::Header LeaderboardScreen::createHeartAndFriendRequest(engine::Group* group,
                                                                         std::int64_t /*hearts*/,
                                                                         std::int64_t /*pendingRequests*/) {
  if (group == nullptr) return {};
  LeaderboardShared& shared = parts_->shared;
  const ScreenContext& context = shared.context;
  const Size v = shared.view();
  // Both counts come from the store, whatever the caller passed.
  const Vec2 at{v.width - (context.wideIos() ? kHeaderFromRightWideIos : kHeaderFromRight),
                v.height * kTitleY};

  Header header;
  auto icon = group->insert(shared.image(frames::kFriendRequests));
  icon->setPosition(at.x, at.y);
  header.requestIcon = icon;

  auto requests = group->insert(shared.text(std::to_string(context.player.pendingFriendRequests()),
                                            FontKey::Bold, kHeaderSize, kInk, engine::TextAlign::Left));
  requests->setAnchor(0, 0.5f);
  requests->setPosition(at.x + kRequestCountRight, at.y);
  header.requestCount = requests;

  // Shows 0 while the store has no heart count. The text is anchored at its right edge, so more
  // digits grow to the left.
  auto hearts = group->insert(shared.text(std::to_string(context.player.hearts().value_or(0)), FontKey::Bold,
                                          kHeaderSize, kInk, engine::TextAlign::Right));
  hearts->setAnchor(1, 0.5f);
  hearts->setPosition(at.x - kHeartCountLeft, at.y);
  header.heartCount = hearts;

  auto shop = group->insert(shared.image(frames::kHearts));
  shop->setAnchor(1, 0.5f);
  // Placed by the width the number has now; a longer number set later does not move the icon.
  shop->setPosition(hearts->x() - hearts->width() - kHeartIconGap, at.y);
  // A touch listener answers whether it took the touch, so it checks the scope itself.
  shop->setTouchListener([this, alive = shared.ui->token()](const engine::TouchEvent& e) {
    if (alive.expired()) return false;
    if (e.phase == engine::TouchEvent::Phase::Ended) {
      parts_->shared.context.log("button_leaderBoard_shop");
      if (openShop) openShop();
    }
    return true;
  });
  return header;
}

// Keeps the bar's address without owning it, so the bar has to live until `clear` drops the
// pointer.
void LeaderboardScreen::getHeartBarTable(HeartBar& bar) {
  parts_->shared.heartBar = &bar;
}

LeaderboardScreen::Bottom LeaderboardScreen::createBottomArea(engine::Group* group,
                                                              std::function<void()> onReturn) {
  if (group == nullptr) return {};
  LeaderboardShared& shared = parts_->shared;
  const Size v = shared.view();
  const Vec2 countdownAt{v.width * kCountdownX, v.height * kBottomY};

  Bottom bottom;
  // The round scene fades the red copy out and in over the black one, so that the countdown pulses.
  for (const Color color : {kBlack, kRed}) {
    auto text = group->insert(shared.text(std::string(kCountdownText), FontKey::Bold, kCountdownSize, color));
    text->setPosition(countdownAt.x, countdownAt.y);
    (color == kBlack ? bottom.countdownBlack : bottom.countdownRed) = text;
  }

  auto button = group->insert(shared.button(frames::kReturnUp, frames::kReturnDown));
  button->setPosition(v.width * kReturnX, v.height * kBottomY);
  // Stays hidden until someone shows it through the handle returned in `Bottom`.
  button->setVisible(false);
  button->setOnRelease(shared.ui->guard([this, onReturn = std::move(onReturn)] {
    Parts& parts = *parts_;
    if (!parts.returnOpen) return;
    parts.returnOpen = false;
    // The timer belongs to the `ui` scope, which `clear` does not reset, so the button opens again
    // even though the leaderboard has been cleared.
    parts.shared.ui->after(kReturnGuardMs, [&parts] { parts.returnOpen = true; });
    parts.shared.context.log("button_backToMainMenu");
    clear();
    // Last: leaving may end this leaderboard.
    const auto leave = onReturn;
    // Calls the local copy, because leaving may destroy the button and with it this lambda and its
    // `onReturn`. Nothing of this object may be used after the call.
    if (leave) leave();
  }));
  bottom.returnButton = button;
  return bottom;
}

bool LeaderboardScreen::createTopRankArea(engine::Group* group, const std::vector<RankRecord>& list,
                                          std::int64_t rank, std::int64_t max) {
  return parts_->global.build(group, list, rank, max);
}

bool LeaderboardScreen::createFriendsRankArea(engine::Group* group, bool signedIn,
                                              const std::optional<FriendsRanks>& ranks,
                                              std::function<void()> onLogin, std::function<void()> onChat) {
  return parts_->friends.build(group, signedIn, ranks, std::move(onLogin), std::move(onChat));
}

// True from the first `createTopRankArea` call on, even if that had no group or its rows are still
// being looked up.
bool LeaderboardScreen::leaderBoardCreated() const {
  return parts_->global.built();
}

engine::Handle<engine::Group> LeaderboardScreen::friendRankGroup() const {
  return parts_->friends.group();
}

void LeaderboardScreen::clear() {
  LeaderboardShared& shared = parts_->shared;
  // Makes a second call harmless, so the return button and the owner can both clear.
  if (shared.cleared()) return;
  shared.heartBar = nullptr;
  // Stopped here because the replies that would have stopped them are cut off below.
  shared.topSpinner.stop();
  shared.friendsSpinner.stop();
  parts_->friends.clear();
  parts_->global.clear();
  // Replies and downloads still on their way now draw nothing, send nothing and call nothing.
  shared.replies->reset();
  // Let go of only after the rankings have taken out their lists, whose rows show its frames.
  shared.atlas.reset();
}

bool LeaderboardScreen::cleared() const {
  return parts_->shared.cleared();
}

}  // namespace varnolo::game
