/*
 * Fills one panel of the leaderboard: a guest gets a card of sign-in perks with a sign-up button,
 * a signed-in player a scrolling list of ranked players followed by friends without a rank. The
 * panel is built once; the ranking then loads page by page, each page gathering its names, crowns,
 * frames and avatars before its rows are drawn and the next page is asked for. The position in the
 * list and the row cursor carry over between pages. Everything goes through the shared leaderboard
 * object, held as a plain pointer, so that object must outlive this one.
 */
#include "game/leaderboard/friends_ranking.hpp"
#include "game/foundation/sign_in_perks.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "game/account/avatars.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/shine_button.hpp"
#include "game/game.hpp"
#include "game/leaderboard/leaderboard_frames.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"

namespace varnolo::game {
namespace {

namespace frames = leaderboard_frames;

// Layout, as fractions of the visible area.
constexpr Vec2 kHeading{0.25f, 0.13f};
constexpr Size kListFraction{0.48f, 0.75f};
// With the fraction above, the list spans 0.255 ± 0.24 of the width, about 0.015 to 0.495, and so
// keeps to the left half of the view.
constexpr Vec2 kListCentre{0.255f, 0.55f};
constexpr float kEmptyTextInset = 50;
constexpr float kEmptyTextAlpha = 0.7f;

// Rows, in the list's content units: the first centre line lands at 90, then every 150.
constexpr float kFirstCursor = -60;
// Added before a row is placed, which is why the cursor starts below zero: -60 + 150 = 90, then
// 240, 390.
constexpr float kRowStep = 150;
constexpr float kBarLeft = 10;
constexpr float kRankX = 55;
constexpr float kAvatarX = 150;
// This and the height share are divisors of the frame's size, not factors: a frame 90 wide puts
// the crown 90 / 1.8 = 50 left of the avatar's centre.
constexpr float kCrownWidthShare = 1.8f;
constexpr float kCrownHeightShare = 2.9f;
constexpr float kCrownScale = 0.7f;
constexpr float kNameLeft = 220;
// From 220 the box ends at 520, which leaves 20 units before the timer icon at 540; widening it
// runs long names into the time.
constexpr Size kNameBox{300, 60};
constexpr float kTimerLeft = 540;
// The seconds stand beside the timer icon and the milliseconds under it, inside the bar.
constexpr float kMillisBelow = 30;
constexpr float kTimerAbove = 12;
constexpr float kSecondsAbove = 18;
constexpr float kTimeGap = 8;
constexpr float kStarBelow = 5;
constexpr float kHeartX = 715;
// Also the place of the invite button and of the pending mark that replaces it, since a row shows
// just one of the three.
constexpr float kChatX = 830;
constexpr float kHeartsRiseBelow = 30;

// The guest's perks card.
constexpr float kCardWidthShare = 2.5f;
// A divisor like the width share: the card takes 1 / 1.5, two thirds, of the view's height.
constexpr float kCardHeightShare = 1.5f;
constexpr float kCardY = 0.51f;
constexpr float kCardYNarrow = 0.53f;
// Width over height. A 1024 by 768 view gives 1.33 and takes the narrow position; 1920 by 1080
// gives 1.78 and does not.
constexpr float kNarrowAspect = 1.6f;
constexpr float kCardRadius = 20;
constexpr float kFirstPerkShare = 2.68f;
constexpr float kPerkStep = 130;
constexpr float kPerkIconInset = 80;
constexpr float kPerkTextInset = 160;
constexpr float kPerkIconScale = 0.95f;
constexpr Vec2 kSignUp{0.25f, 0.88f};
constexpr float kSignUpOvershoot = 250;
constexpr std::string_view kSignUpMask = "loginsignupmask";

constexpr float kRankSize = 52;
constexpr float kNameSize = 40;
constexpr float kSecondsSize = 34;
constexpr float kMillisSize = 26;
constexpr float kInviteSize = 36;
constexpr float kEmptySize = 44;
constexpr float kPerkSize = 36;
constexpr Color kInk = Color::rgb(0x2a1c12);
constexpr Color kInkSoft = Color::rgb(0x6b5340);
constexpr Color kGreen = Color::rgb(0x36792a);
constexpr Color kGrey = Color::rgb(0x808080, kEmptyTextAlpha);
constexpr Color kCardFill = Color::rgb(0xfffaf0);
constexpr Color kCardStroke = Color::rgb(0x2a1c12);
constexpr float kCardStrokeWidth = 4;

constexpr std::string_view kNoTime = "--:--";
constexpr std::string_view kNoRankShown = "*";
constexpr std::string_view kInviteText = "Invite to play";
constexpr std::string_view kNoFriendsText = "Add more friends to challenge them!";
constexpr std::string_view kLoadedEvent = "action_FriendsRank_Loaded";

constexpr auto kPerks = signInPerks(frames::kPerkChat, frames::kPerkHelp, frames::kPerkHearts,
                                    frames::kPerkStats, frames::kPerkInvite);

}  // namespace

// Ids of the rows to draw, in the order of `merged`, so that index i means the same player in
// both. Without a ranked player the result is empty even when `merged` holds friends, and the list
// then stays without rows.
std::vector<std::string> FriendsRanking::Lists::idsToShow() const {
  std::vector<std::string> ids;
  if (onlineCount == 0) return ids;
  for (const auto& record : merged) ids.push_back(record.id);
  return ids;
}

// Puts the ranked records first and the remaining friends after them; `loadPage` relies on this
// order to tell the two apart by index alone. Ranked a, b with friends b, c gives a, b, c, an
// online count of 2 and an offline count of 1.
FriendsRanking::Lists FriendsRanking::mergeLists(const std::vector<RankRecord>& online,
                                                 const std::vector<std::string>& friends) {
  Lists lists;
  lists.merged = online;
  lists.onlineCount = online.size();
  for (const auto& id : friends) {
    // Searches the ranked records only, so an id that stood twice in `friends` would get two
    // entries.
    const bool ranked =
        std::any_of(online.begin(), online.end(), [&](const RankRecord& r) { return r.id == id; });
    if (ranked) continue;
    // The zeros stand for no rank and no time.
    lists.merged.push_back({id, 0, 0});
    ++lists.offlineCount;
  }
  return lists;
}

FriendsRanking::FriendsRanking(LeaderboardShared& shared) : shared_(&shared) {}

FriendsRanking::~FriendsRanking() {
  clear();
}

// Works once per object: later calls return false and change nothing. A signed-in player without
// ranks gets an empty panel, no look-ups and still true, so true means that the panel exists, not
// that rows will come.
bool FriendsRanking::build(engine::Group* group, bool signedIn, const std::optional<FriendsRanks>& ranks,
                           std::function<void()> onLogin, std::function<void()> onChat) {
  if (built_) return false;
  // Set before the group is checked, so a call with a null group uses up the one build too.
  built_ = true;
  if (group == nullptr) return false;
  auto panel = group->add<engine::Group>();
  panel_ = panel;
  if (!signedIn) {
    buildGuest(*panel.get(), std::move(onLogin));
  } else if (ranks) {
    // Has to be stored before `buildRanking`, because each row's chat button copies it when the
    // row is made.
    onChat_ = std::move(onChat);
    buildRanking(*panel.get(), *ranks);
  }
  return true;
}

void FriendsRanking::buildGuest(engine::Group& panel, std::function<void()> onLogin) {
  const ScreenContext& context = shared_->context;
  const Size v = shared_->view();
  auto heading = panel.insert(shared_->image(frames::kPerksTitle));
  heading->setPosition(v.width * kHeading.x, v.height * kHeading.y);

  const Size card{v.width / kCardWidthShare, v.height / kCardHeightShare};
  const float cardY = v.height * (v.width / v.height <= kNarrowAspect ? kCardYNarrow : kCardY);
  engine::ShapeStyle style;
  style.fill = kCardFill;
  style.stroke = kCardStroke;
  style.strokeWidth = kCardStrokeWidth;
  auto cardShape = panel.add<engine::RectShape>(card, style, kCardRadius);
  cardShape->setPosition(heading->x(), cardY);

  const float cardLeft = heading->x() - card.width / 2;
  // Height of the first perk's line, measured up from the card's centre: a card 670 high starts
  // 670 / 2.68 = 250 above it. The following lines go down by a fixed step that does not scale
  // with the card.
  float y = cardY - card.height / kFirstPerkShare;
  for (const SignInPerk& perk : kPerks) {
    auto icon = panel.insert(shared_->image(perk.icon));
    icon->setScale(kPerkIconScale);
    icon->setPosition(cardLeft + kPerkIconInset, y);
    auto text = panel.insert(
        shared_->text(std::string(perk.text), FontKey::Normal, kPerkSize, kInk, engine::TextAlign::Left));
    text->setAnchor(0, 0.5f);
    text->setPosition(cardLeft + kPerkTextInset, y);
    // Leaves the text's own inset on the left and 40 units free on the right: a card 800 wide
    // gives 800 - 160 - 40 = 600.
    text->shrinkToFit({card.width - kPerkTextInset - kPerkIconInset / 2, kPerkStep});
    y += kPerkStep;
  }

  ShineButtonLook look{Atlas::Leaderboard, frames::kSignUpUp.name,    frames::kSignUpDown.name,
                       kSignUpMask,        frames::kButtonShine.name, frames::kSignUpGlow.name};
  // The sign-up shine runs to the button's right edge and on past it.
  look.shineEndWidths = 0.5f;
  look.shineOvershoot = kSignUpOvershoot;
  signUp_ = std::make_unique<ShineButton>(context.engine, context.textures, context.audio, panel, look,
                                          v.width * kSignUp.x, v.height * kSignUp.y,
                                          [onLogin = std::move(onLogin)] {
                                            if (onLogin) onLogin();
                                          });
}

void FriendsRanking::buildRanking(engine::Group& panel, const FriendsRanks& ranks) {
  const Size v = shared_->view();
  lists_ = mergeLists(ranks.online, shared_->context.player.friends());
  // Paging runs over these ids rather than over `merged`, which can be longer.
  ids_ = lists_.idsToShow();

  auto heading = panel.insert(shared_->image(frames::kFriendsRank));
  heading->setPosition(v.width * kHeading.x, v.height * kHeading.y);

  auto view = makeRankingList(shared_->context.engine,
                              {v.width * kListFraction.width, v.height * kListFraction.height});
  view->setPosition(v.width * kListCentre.x, v.height * kListCentre.y);
  view_ = panel.insert(view);
  rowCursor_ = kFirstCursor;

  // Needs both counts at zero; friends without a rank are enough to keep this text away.
  if (lists_.onlineCount == 0 && lists_.offlineCount == 0) {
    auto text = shared_->text(std::string(kNoFriendsText), FontKey::Bold, kEmptySize, kGrey);
    engine::TextStyle style = text->style();
    style.wrapWidth = view->size().width - kEmptyTextInset;
    text->setStyle(style);
    text->setPosition(view->x(), view->y());
    noFriendsText_ = panel.insert(text);
  }
  // Called with no ids as well: the empty page still goes through the look-ups to `drawPage`,
  // which logs the load and stops the spinner.
  loadPage();
}

// Asked before a page starts and after the first three replies, since the panel can go while a
// look-up is under way. A cleared leaderboard just ends the chain; a lost panel also stops the
// spinner, because `drawPage` will not be reached to do it.
bool FriendsRanking::mayGoOn() {
  if (shared_->cleared()) return false;
  if (!panel_) {
    shared_->friendsSpinner.stop();
    return false;
  }
  return true;
}

void FriendsRanking::loadPage() {
  if (!mayGoOn()) return;
  // The last page may be short: if a page held 10, 25 ids would load as 0 to 9, 10 to 19 and 20 to
  // 24.
  const std::size_t end = std::min(ids_.size(), next_ + kPageSize);
  // Shared because the rows are filled over several callbacks, after this function has returned.
  auto page = std::make_shared<std::vector<RowData>>();
  PlayerLookup::Ids pageIds;
  for (std::size_t i = next_; i < end; ++i) {
    RowData row;
    // Holds only while `mergeLists` keeps the ranked records in front.
    row.online = i < lists_.onlineCount;
    row.record = lists_.merged[i];
    page->push_back(std::move(row));
    pageIds.push_back(ids_[i]);
  }

  // Four look-ups one after another, each in the leaderboard's reply scope: after `clear` nothing answers.
  auto& scope = *shared_->replies;
  auto& lookup = shared_->lookup;
  // Each reply is read by index, so it must have one entry per id, in the order of `pageIds`. The
  // callbacks keep `scope` and `lookup` by reference, so both must stay alive until the chain
  // ends.
  lookup.usernames(
      scope, pageIds, [this, &scope, &lookup, page, pageIds](const std::vector<std::string>& names) {
        if (!mayGoOn()) return;
        for (std::size_t i = 0; i < page->size(); ++i) (*page)[i].name = names[i];
        lookup.crowns(
            scope, pageIds, [this, &scope, &lookup, page, pageIds](const std::vector<bool>& crowns) {
              if (!mayGoOn()) return;
              for (std::size_t i = 0; i < page->size(); ++i) (*page)[i].crown = crowns[i];
              lookup.frames(
                  scope, pageIds,
                  [this, &scope, &lookup, page, pageIds](const std::vector<std::string>& frameNames) {
                    if (!mayGoOn()) return;
                    for (std::size_t i = 0; i < page->size(); ++i) (*page)[i].frame = frameNames[i];
                    // No `mayGoOn` here: `drawPage` checks the list view itself before each row.
                    lookup.avatars(scope, pageIds, [this, page](const std::vector<std::int64_t>& kinds) {
                      for (std::size_t i = 0; i < page->size(); ++i) (*page)[i].avatar = kinds[i];
                      drawPage(*page);
                    });
                  });
            });
      });
}

void FriendsRanking::drawPage(const std::vector<RowData>& rows) {
  for (const auto& row : rows) {
    if (!view_) break;
    createFriendRankRow(row);
  }
  // Must move on before `loadPage`, which starts from `next_`; otherwise the same page would load
  // again. The whole page counts even when the view went away midway.
  next_ += rows.size();
  if (next_ < ids_.size()) {
    // The spinner covers the first page only; later pages are appended while the list is already
    // visible.
    shared_->friendsSpinner.stop();
    loadPage();
  } else {
    shared_->context.log(kLoadedEvent);
    shared_->friendsSpinner.stop();
  }
}

void FriendsRanking::createFriendRankRow(const RowData& data) {
  auto view = view_.lock();
  if (!view) return;
  const ScreenContext& context = shared_->context;
  const std::string& id = data.record.id;
  const bool own = id == shared_->localId();

  // Moves on only after the view is known to exist, so a row that is not drawn leaves no gap.
  rowCursor_ += kRowStep;
  const float line = rowCursor_;
  auto row = std::make_shared<engine::Group>();
  row->setPosition(0, line);

  // The parts sit at y around 0 in the row's own group, and the group carries the line's height;
  // positive y goes down.
  auto bar = row->insert(shared_->image(own ? frames::kMyPlayerBar : frames::kPlayerBar));
  bar->setAnchor(0, 0.5f);
  bar->setPosition(kBarLeft, 0);

  auto rank = row->insert(shared_->text(std::to_string(data.record.rank), FontKey::Bold, kRankSize, kInk));
  rank->setPosition(kRankX, 0);
  // A first setting only: the branches on `data.online` below show the star for a ranked record
  // without a usable rank, and hide the text for the others.
  rank->setVisible(data.record.rank > 0);

  auto avatar = row->insert(letterAvatar(context.textures, id, data.name, context.game.random()));
  avatar->setPosition(kAvatarX, 0);
  if (data.avatar == PlayerLookup::kPictureAvatar) {
    // Friends' pictures are fetched ahead by the picture prefetch; this panel downloads none.
    swapToPictureFile(context.engine, *avatar.get(),
                      picture_cache::fileFor(id, picture_cache::kFriendSuffix, own));
  }

  auto frameImage = row->insert(shared_->image(data.frame));
  frameImage->setPosition(kAvatarX, 0);

  // Placed from the frame's measured size, so the frame image has to be made first.
  auto crown = row->insert(shared_->crownDisplay(kAvatarX - frameImage->width() / kCrownWidthShare,
                                                 -frameImage->height() / kCrownHeightShare, kCrownScale));
  crown->setVisible(data.crown);

  auto nameText =
      row->insert(shared_->text(data.name, FontKey::Bold, kNameSize, kInk, engine::TextAlign::Left));
  nameText->setAnchor(0, 0.5f);
  nameText->setPosition(kNameLeft, 0);
  nameText->shrinkToFit(kNameBox);

  auto timer = row->insert(shared_->image(frames::kTimerIcon));
  timer->setAnchor(0, 0.5f);
  timer->setPosition(kTimerLeft, -kTimerAbove);
  const float besideTimer = kTimerLeft + timer->width() + kTimeGap;

  auto heart = row->insert(shared_->button(frames::kHeartUp, frames::kHeartDown));
  heart->setPosition(kHeartX, 0);
  const engine::Handle<engine::Group> contentHandle = view->contentHandle();
  // Captures the id by value, since `data` ends with the page, and a handle to the content, so
  // that a release after the list is gone does nothing. The hearts start in content coordinates,
  // not the row's: the first row gives 90 + 30 = 120.
  heart->setOnRelease(shared_->ui->guard([shared = shared_, id, contentHandle, line] {
    if (auto parent = contentHandle.lock())
      shared->giftHeart(id, *parent, {kAvatarX, line + kHeartsRiseBelow});
  }));

  auto chat = row->insert(shared_->button(frames::kChatUp, frames::kChatDown));
  chat->setPosition(kChatX, 0);
  chat->setOnRelease(shared_->ui->guard([shared = shared_, onChat = onChat_] {
    shared->context.log("button_leaderBoard_openChat");
    if (onChat) onChat();
  }));

  // Nobody gifts or chats with themselves; the online branch never shows these buttons again.
  if (own) {
    heart->setVisible(false);
    chat->setVisible(false);
  }

  if (data.online) {
    const std::int64_t timeMs = data.record.timeMs;
    // With a time, the icon stays raised beside the seconds and leaves room for the milliseconds
    // below. Without one there is a single line, so the icon moves back to the row's middle.
    if (timeMs > 0) {
      // A guess under a second still shows its time: "0s" over its milliseconds.
      const GuessTime time = splitGuessTime(timeMs);
      auto seconds = row->insert(shared_->text(fmt::format("{}s", time.seconds), FontKey::Bold, kSecondsSize,
                                               kInk, engine::TextAlign::Left));
      seconds->setAnchor(0, 0.5f);
      seconds->setPosition(besideTimer, -kSecondsAbove);
      auto millis = row->insert(shared_->text(fmt::format("{}ms", time.millis), FontKey::Bold, kMillisSize,
                                              kInkSoft, engine::TextAlign::Left));
      millis->setAnchor(0, 0.5f);
      millis->setPosition(kTimerLeft, kMillisBelow);
    } else {
      timer->setY(0);
      auto noTime = row->insert(
          shared_->text(std::string(kNoTime), FontKey::Bold, kSecondsSize, kInk, engine::TextAlign::Left));
      noTime->setAnchor(0, 0.5f);
      noTime->setPosition(besideTimer, 0);
    }
    // Either one missing is enough: a record with a time but rank 0 shows its time next to a star.
    if (timeMs <= 0 || data.record.rank <= 0) {
      rank->setText(std::string(kNoRankShown));
      rank->setY(kStarBelow);
      rank->setVisible(true);
    }
  } else {
    // For friends taken from the player's own list, who have no record to show: the invitation
    // takes the place of the time, heart and chat.
    rank->setVisible(false);
    heart->setVisible(false);
    chat->setVisible(false);
    timer->setVisible(false);
    auto invite = row->insert(
        shared_->text(std::string(kInviteText), FontKey::Bold, kInviteSize, kGreen, engine::TextAlign::Left));
    invite->setAnchor(0, 0.5f);
    invite->setPosition(kTimerLeft, 0);
    auto pending = row->insert(shared_->image(frames::kPending));
    pending->setPosition(kChatX, 0);
    // Created hidden now, so that the release below only has to switch what is visible.
    pending->setVisible(false);
    auto inviteButton = row->insert(shared_->button(frames::kInviteUp, frames::kInviteDown));
    inviteButton->setPosition(kChatX, 0);
    inviteButton->setOnPress(
        shared_->ui->guard([shared = shared_] { shared->context.play(Sound::FriendRequest); }));
    // The button hides itself before the request goes out, so one row sends one invitation. The
    // mark lives in the row alone and is not stored here.
    inviteButton->setOnRelease(
        shared_->ui->guard([shared = shared_, id, invite, inviteHandle = inviteButton, pending] {
          shared->context.log("button_inviteToPlay");
          if (auto text = invite.lock()) text->setVisible(false);
          if (auto button = inviteHandle.lock()) button->setVisible(false);
          if (auto mark = pending.lock()) mark->setVisible(true);
          // Nothing in the reply matters.
          shared->context.network.request(routes::kGameInvite, nlohmann::json{{"to", id}});
        }));
    // The player's own id gets here only if the friends list contains it; the row then keeps its
    // bar, avatar and name without an invitation.
    if (own) {
      invite->setVisible(false);
      inviteButton->setVisible(false);
    }
  }

  view->content().insert(row);
}

// Takes away the list and stops the sign-up button's motion. The panel and `built_` stay as they
// are, so `build` still refuses afterwards. The destructor calls this again, when the handle is
// already empty.
void FriendsRanking::clear() {
  if (auto view = view_.lock()) view->removeFromParent();
  view_.reset();
  if (signUp_) signUp_->stopMotion();
}

}  // namespace varnolo::game
