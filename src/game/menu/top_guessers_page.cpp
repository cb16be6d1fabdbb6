#include "game/menu/top_guessers_page.hpp"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "engine/widgets/button.hpp"
#include "game/account/avatars.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/player_keys.hpp"
#include "game/game.hpp"
#include "game/menu/avatar_swaps.hpp"
#include "game/menu/main_menu_view.hpp"
#include "game/menu/menu_frames.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"

namespace varnolo::game {

// What one build asked for and what has come back so far.
struct TopGuessersPage::Build {
  engine::Handle<engine::ScrollView> list;
  std::vector<FilledTopGuesser> players;
  std::vector<std::string> named;  // the ids the file names itself
  TopGuesserAnswers answers;
};

namespace {

using nlohmann::json;

// A row, left to right, in the list's units. The rank stands at a share of the content width; the rest sit
// on the row's base, which begins right of the rank.
constexpr float kRankShare = 0.1f;
constexpr float kBaseLeft = 250;
constexpr float kAvatarX = 335;
constexpr float kRowScale = 0.8f;
constexpr float kNameLeft = 405;
constexpr Size kNameBox{380, 57};
constexpr float kGuessedX = 960;
constexpr float kHeartX = 1250;
// The header stands over the heart buttons, just above the list.
constexpr float kHeaderAboveList = 30;

constexpr float kHeaderSize = 32;
constexpr float kRankSize = 35;
constexpr float kNameSize = 38;
constexpr float kGuessedSize = 35;
constexpr Color kInk = Color::rgb(0x2a1c12);
constexpr Color kGuessedBlue = Color::rgb(0x225d9a);

std::shared_ptr<engine::Text> makeText(const ScreenContext& context, std::string value, FontKey font,
                                       float size, Color color,
                                       engine::TextAlign align = engine::TextAlign::Center) {
  return std::make_shared<engine::Text>(context.fonts(), std::move(value),
                                        context.style(font, size, color, align));
}

json userArray(const std::vector<std::string>& ids) {
  return json{{"userArray", ids}};
}

}  // namespace

TopGuessersPage::TopGuessersPage(const ScreenContext& context, MainMenuView& view)
    : context_(&context), view_(&view), scope_(context.engine.makeScope()) {}

TopGuessersPage::~TopGuessersPage() = default;

void TopGuessersPage::createLeftArea(engine::Group& carousel, const engine::Image& base,
                                     TopGuesserHeartHandler onHeart,
                                     std::function<void(const engine::TouchEvent&)> swipe) {
  clearPreviousGuesserPic();
  removeList();
  onHeart_ = std::move(onHeart);
  swipe_ = std::move(swipe);
  carousel_ =
      engine::Handle<engine::Group>(std::static_pointer_cast<engine::Group>(carousel.shared_from_this()));
  makeList(carousel, base);

  auto build = std::make_shared<Build>();
  build->list = list_;
  const auto& records = context_->player.topGuessers();
  build->named = namedTopGuesserIds(records);
  build->players = fillInTopGuessers(records);
  context_->player.setPreviousTopGuessers(build->named);
  lookUp(build);
}

void TopGuessersPage::makeList(engine::Group& carousel, const engine::Image& base) {
  const Rect page = base.parentBounds();
  const float centreY = page.y + page.height / 2;
  const Size size{page.width, page.height - kListShorter};
  auto list = engine::ScrollView::make(
      context_->engine, {.size = size, .horizontal = false, .vertical = true, .background = std::nullopt});
  // The view's origin is its centre: its right edge on the base's.
  list->setPosition(page.right() - size.width / 2, centreY + kListBelowCentre);
  list_ = carousel.insert(list);
  watchSwipes(list);
  // Measured from the base's centre as the design region has it: on a taller screen the base stands lower
  // on the screen, but the rows keep their place under the list's top (16:9's fraction of a unit is no
  // taller).
  const float taller = std::floor((context_->view().height - engine::Viewport::kDesignHeight) / 2);
  firstRowY_ = centreY - kFirstRowAboveCentre - taller;

  auto header = makeText(*context_, std::string(kHeader), FontKey::Normal, kHeaderSize, kInk);
  const float listLeft = page.right() - size.width;
  const float listTop = list->y() - size.height / 2;
  header->setPosition(listLeft + kHeartX, listTop - kHeaderAboveList);
  header_ = carousel.insert(header);
}

void TopGuessersPage::watchSwipes(const std::shared_ptr<engine::ScrollView>& list) {
  // The list scrolls only up and down; a long sideways drag on it turns the carousel's page instead. The
  // swipe hears where the touch began before the first move it is handed.
  auto handed = std::make_shared<bool>(false);
  context_->engine.touches().addInterceptor(list, [alive = scope_->token(), swipe = swipe_,
                                                   handed](const engine::TouchEvent& event) {
    using Phase = engine::TouchEvent::Phase;
    if (alive.expired() || !swipe) return false;
    if (event.phase == Phase::Began) {
      *handed = false;
    } else if (event.phase == Phase::Moved && std::abs(event.position.x - event.start.x) > kSwipeHandOver) {
      if (!*handed) swipe({Phase::Began, event.start, event.start});
      *handed = true;
      swipe(event);
    }
    return false;
  });
}

void TopGuessersPage::lookUp(const std::shared_ptr<Build>& build) {
  NetworkFacade& network = context_->network;
  // Each answer waits in this build's scope: a later build or the list's removal drops it.
  network.request(routes::kGetUserProfilePic, userArray(build->named),
                  scope_->guard([this, build](const json& pictures) {
                    build->answers.pictures = lookup_replies::pictures(pictures);
                    context_->network.request(
                        routes::kGetUserAvatar, userArray(build->named),
                        scope_->guard([this, build](const json& avatars) {
                          build->answers.avatars = lookup_replies::avatars(avatars);
                          if (auto carousel = carousel_.lock()) {
                            const auto list = build->list.lock();
                            view_->createSpinnerAnimationForTopGuesser(
                                *carousel, list ? std::optional<Vec2>(list->position()) : std::nullopt);
                            spinnerShown_ = true;
                          }
                          std::vector<std::string> everyone;
                          everyone.reserve(build->players.size());
                          for (const auto& player : build->players) everyone.push_back(player.id);
                          context_->network.request(routes::kGetUserFrames, userArray(everyone),
                                                    scope_->guard([this, build](const json& frames) {
                                                      build->answers.frames = lookup_replies::frames(frames);
                                                      stopSpinner();
                                                      drawRows(*build);
                                                    }));
                        }));
                  }));
}

void TopGuessersPage::drawRows(const Build& build) {
  const auto list = build.list.lock();
  // Rows go only into the list this build made, while it is still the page's list.
  if (!list || list.get() != list_.get() || list->parent() == nullptr) return;
  for (const auto& row : topGuesserRows(build.players, build.answers)) createRow(*list, row);
}

void TopGuessersPage::createRow(engine::ScrollView& list, const TopGuesserRow& row) {
  const ScreenContext& context = *context_;
  auto group = std::make_shared<engine::Group>();
  group->setPosition(0, firstRowY_ + kRowStep * static_cast<float>(row.rank - 1));

  auto rank = group->insert(makeText(context, fmt::format("#{}", row.rank), FontKey::Bold, kRankSize, kInk));
  // The rank ends at its share of the width, so that on a wide screen it still stands before the base.
  rank->setAnchor(1, 0.5f);
  rank->setPosition(context.view().width * kRankShare, 0);

  auto base = group->insert(context.textures.frameImage(menu_frames::kTopGuesserBase));
  base->setAnchor(0, 0.5f);
  base->setPosition(kBaseLeft, 0);

  auto avatar = group->insert(letterAvatar(context.textures, row.id, row.name, context.game.random()));
  avatar->setPosition(kAvatarX, 0);
  avatar->setScale(kRowScale);

  auto frame = group->insert(TextureManager::newFrameImage(*context.textures.getTexture(Atlas::MainMenu),
                                                           PlayerState::frameName(row.frame)));
  frame->setPosition(kAvatarX, 0);
  frame->setScale(kRowScale);

  auto name =
      group->insert(makeText(context, row.name, FontKey::Bold, kNameSize, kInk, engine::TextAlign::Left));
  name->setAnchor(0, 0.5f);
  name->setPosition(kNameLeft, 0);
  name->shrinkToFit(kNameBox);

  auto guessed = group->insert(
      makeText(context, std::to_string(row.guessed), FontKey::Bold, kGuessedSize, kGuessedBlue));
  guessed->setPosition(kGuessedX, 0);

  auto heart =
      group->insert(engine::Button::make(context.textures.frameImage(menu_frames::kHeartButtonBigUp),
                                         context.textures.frameImage(menu_frames::kHeartButtonBigDown)));
  heart->setPosition(kHeartX, 0);
  const auto& own = context.player.localId();
  heart->setVisible(!own || *own != row.id);
  const TopGuesserHeart tap{row.id, list.contentHandle(), {frame->x(), group->y()}};
  heart->setOnRelease(scope_->guard([this, tap] {
    if (onHeart_) onHeart_(tap);
  }));

  const engine::Handle<engine::Group> rowGroup = list.content().insert(group);
  if (row.avatarKind == PlayerLookup::kPictureAvatar && row.picture) showPicture(rowGroup, avatar, row);
}

void TopGuessersPage::showPicture(const engine::Handle<engine::Group>& rowGroup,
                                  const engine::Handle<engine::Image>& avatar, const TopGuesserRow& row) {
  const std::string file = picture_cache::fileFor(row.id, kPictureSuffix, false);
  engine::Engine& engine = context_->engine;
  if (picturePresent(engine, file)) {
    changeProfileFunction(engine, avatar, rowGroup.get(), file);
    return;
  }
  // The file stays once the download ends, even when the row has gone by then.
  context_->network.download(*scope_, *row.picture, file, [&engine, rowGroup, avatar, file](std::size_t) {
    if (auto group = rowGroup.lock()) changeProfileFunction(engine, avatar, group.get(), file);
  });
}

void TopGuessersPage::deleteProfilePicDatabase(const std::vector<std::string>& ids) {
  const auto& temporary = context_->engine.directories().temporary;
  for (const auto& id : ids) {
    std::error_code ignored;
    std::filesystem::remove(temporary / picture_cache::fileFor(id, kPictureSuffix, false), ignored);
  }
}

void TopGuessersPage::clearPreviousGuesserPic() {
  if (auto ids = context_->player.previousTopGuessers()) deleteProfilePicDatabase(*ids);
}

void TopGuessersPage::removeList() {
  scope_->reset();
  stopSpinner();
  if (auto list = list_.lock()) list->removeFromParent();
  if (auto header = header_.lock()) header->removeFromParent();
  list_.reset();
  header_.reset();
}

void TopGuessersPage::stopSpinner() {
  if (!spinnerShown_) return;
  spinnerShown_ = false;
  view_->removeAnimationSpinnerOfTopGuesser();
}

}  // namespace varnolo::game
