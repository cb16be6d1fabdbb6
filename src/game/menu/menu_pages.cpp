#include "game/menu/menu_pages.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/engine.hpp"
#include "engine/time/transitions.hpp"
#include "game/foundation/texture_manager.hpp"
#include "game/menu/main_menu_view.hpp"
#include "game/menu/menu_frames.hpp"
#include "game/menu/top_guessers_page.hpp"
#include "game/menu/weekly_page.hpp"

namespace varnolo::game {

namespace {

constexpr Color kStatsGreen = Color::rgb(0x58ad45);
constexpr int kLeftPage = 1;
constexpr int kRightPage = -1;

std::size_t indexOf(MenuPages::Direction direction) {
  return direction == MenuPages::Direction::Right ? 0 : 1;
}

}  // namespace

MenuPages::MenuPages(const ScreenContext& context, MainMenuView& view)
    : context_(&context),
      view_(&view),
      scope_(context.engine.makeScope()),
      weekly_(std::make_unique<WeeklyPage>(context, view)),
      topGuessers_(std::make_unique<TopGuessersPage>(context, view)) {}

MenuPages::~MenuPages() = default;

float MenuPages::offsetOf(int page) const {
  return static_cast<float>(page) * kPageStep * context_->view().width;
}

float MenuPages::moveX() const {
  return offsetOf(page_);
}

std::string_view MenuPages::eventOf(int page) {
  if (page == kLeftPage) return "action_topGuessers";
  if (page == kRightPage) return "action_stats";
  return "action_challenge";
}

std::optional<StatsTextRecord> MenuPages::createScrollArea(engine::Group& view,
                                                           TopGuesserHeartHandler onHeart) {
  auto swipe = scope_->guard([this](const engine::TouchEvent& event) { sensor(event); });
  if (auto left = leftArea_.lock()) {
    if (auto carousel = carousel_.lock()) {
      topGuessers_->createLeftArea(*carousel, *left, std::move(onHeart), std::move(swipe));
    }
    return std::nullopt;
  }
  if (carousel_) return std::nullopt;

  const Size size = context_->view();
  const float pageY = size.height * kPageHeight;
  auto& textures = context_->textures;
  // The carousel goes into the view once its pages are made, above the dots.
  auto carousel = std::make_shared<engine::Group>();
  carousel_ = carousel;

  auto left = textures.frameImage(menu_frames::kTopGuessersBase);
  left->setAnchor(1, 0.5f);
  left->setPosition(size.width * kLeftPageRight, pageY);
  leftArea_ = carousel->insert(left);
  topGuessers_->createLeftArea(*carousel, *left, std::move(onHeart), std::move(swipe));

  auto centre = textures.frameImage(menu_frames::kWeeklyBase);
  centre->setPosition(size.width / 2, pageY);
  carousel->insert(centre);
  // The title sits in the base's top left corner.
  auto title = textures.frameImage(menu_frames::kWeeklyTitle);
  constexpr float kTitleIndent = 0.6f;
  title->setPosition(centre->x() - centre->width() / 2 + kTitleIndent * title->width(),
                     centre->y() - centre->height() / 2 + title->height());
  carousel->insert(title);
  weekly_->attach(carousel_, centre, title);
  weekly_->createCenterArea();

  buildStats(*carousel);
  buildDots(view);
  view.insert(carousel);

  // Touches pass on through the swipe area to the pages beneath: it watches them and never takes them.
  auto area = view.add<engine::RectShape>(Size{size.width, size.height * kSwipeHeight});
  area->setPosition(size.width / 2, size.height / 2 - kSwipeRaise);
  area->setVisible(false);
  area->setHitTestable(true);
  area->setTouchListener([alive = scope_->token(), this](const engine::TouchEvent& event) {
    if (!alive.expired()) sensor(event);
    return false;
  });
  swipeArea_ = area;
  return stats_;
}

void MenuPages::buildStats(engine::Group& carousel) {
  const Size size = context_->view();
  auto base = context_->textures.frameImage(menu_frames::kStatsBase);
  base->setAnchor(0, 0.5f);
  base->setPosition(size.width * kRightPageLeft, size.height * kPageHeight);
  carousel.insert(base);

  const auto style = context_->style(FontKey::Bold, kStatsTextSize, kStatsGreen);
  const float left = base->x();
  const auto text = [&](float column, int row) {
    auto t = carousel.add<engine::Text>(context_->fonts(), std::string(), style);
    t->setPosition(left + column * base->width(),
                   base->y() - kStatsFirstRow + static_cast<float>(row) * kStatsRowStep);
    return t;
  };
  // The labels are the base's own artwork; the page draws the values, two columns of four.
  stats_.bestRank = text(kStatsLeftColumn, 0);
  stats_.fastestGuess = text(kStatsLeftColumn, 1);
  if (auto t = stats_.fastestGuess.lock()) t->setX(t->x() - kFastestGuessLeft);
  stats_.gamesPlayed = text(kStatsLeftColumn, 2);
  stats_.consecutiveGames = text(kStatsLeftColumn, 3);
  stats_.heartsSent = text(kStatsRightColumn, 0);
  stats_.heartsReceived = text(kStatsRightColumn, 1);
  stats_.correctGuesses = text(kStatsRightColumn, 2);
  stats_.friends = text(kStatsRightColumn, 3);
}

void MenuPages::buildDots(engine::Group& view) {
  const Size size = context_->view();
  // From left to right: the pages +1, 0 and -1.
  for (std::size_t i = 0; i < kPages; ++i) {
    const int page = kLeftPage - static_cast<int>(i);
    auto dot = context_->textures.frameImage(menu_frames::kPageDot);
    dot->setPosition(size.width / 2 - kDotGap * static_cast<float>(page), size.height * kDotHeight);
    dot->setScale(page == page_ ? 1 : kDotSmall);
    dot->setTouchListener([alive = scope_->token(), this, page](const engine::TouchEvent& event) {
      if (alive.expired()) return false;
      if (event.phase == engine::TouchEvent::Phase::Ended) {
        context_->log(eventOf(page));
        moveCarousel(offsetOf(page));
      }
      return true;
    });
    dots_.at(i) = view.insert(dot);
  }
}

void MenuPages::createCenterArea() {
  weekly_->createCenterArea();
}

void MenuPages::moveCarousel(Direction direction) {
  const int step = direction == Direction::Right ? kLeftPage : kRightPage;
  // Already on the outermost page of that side.
  if (page_ == step) return;
  startMove(page_ + step, direction);
}

void MenuPages::moveCarousel(float target) {
  const float width = kPageStep * context_->view().width;
  const int page = std::clamp(static_cast<int>(std::lround(target / width)), kRightPage, kLeftPage);
  if (page_ == page) return;
  startMove(page, Direction::Right);
}

void MenuPages::startMove(int page, Direction direction) {
  auto& transitions = context_->engine.transitions();
  engine::TaskId& move = moves_.at(indexOf(direction));
  if (move) transitions.cancel(move);
  move = {};
  page_ = page;
  if (auto carousel = carousel_.lock()) {
    engine::TransitionSpec spec;
    spec.x = moveX();
    spec.timeMs = kMoveMs;
    spec.easing = engine::Easing::Linear;
    move = scope_->transition(carousel, std::move(spec));
  }
  for (std::size_t i = 0; i < kPages; ++i) {
    auto dot = dots_.at(i).lock();
    if (!dot) continue;
    const int dotPage = kLeftPage - static_cast<int>(i);
    const float scale = dotPage == page_ ? 1 : kDotSmall;
    if (dotPage == page_) context_->log(eventOf(dotPage));
    engine::TransitionSpec spec;
    spec.xScale = scale;
    spec.yScale = scale;
    spec.timeMs = kMoveMs;
    scope_->transition(dot, std::move(spec));
  }
}

void MenuPages::sensor(const engine::TouchEvent& event) {
  using Phase = engine::TouchEvent::Phase;
  if (event.phase == Phase::Began) {
    sx_ = event.position.x;
    fR_ = true;
    fL_ = true;
    return;
  }
  if (event.phase != Phase::Moved) return;
  // Measured from where the touch began: one page each way until the finger has gone the other way.
  const float d = event.position.x - sx_;
  if (d >= kSwipeDistance && fR_) {
    fR_ = false;
    fL_ = true;
    moveCarousel(Direction::Right);
  } else if (d <= -kSwipeDistance && fL_) {
    fL_ = false;
    fR_ = true;
    moveCarousel(Direction::Left);
  }
}

void MenuPages::clearPreviousGuesserPic() {
  topGuessers_->clearPreviousGuesserPic();
}

void MenuPages::clearAnimation() {
  topGuessers_->removeList();
  view_->removeAnimationQuill();
}

void MenuPages::clear() {
  topGuessers_->clearPreviousGuesserPic();
  weekly_->stopReveal();
  auto& transitions = context_->engine.transitions();
  for (auto& move : moves_) {
    if (move) transitions.cancel(move);
    move = {};
  }
  for (const auto& dot : dots_) {
    if (auto d = dot.lock()) transitions.cancelAll(d.get());
  }
}

}  // namespace varnolo::game
