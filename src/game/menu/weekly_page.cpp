#include "game/menu/weekly_page.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "engine/widgets/widget_style.hpp"
#include "game/account/entry_records.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/json_fields.hpp"
#include "game/foundation/preferences.hpp"
#include "game/game.hpp"
#include "game/menu/main_menu_view.hpp"
#include "game/menu/menu_frames.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"

namespace varnolo::game {

namespace {

using json_fields::member;
using json_fields::wholeNumber;
using nlohmann::json;

constexpr Color kInk = Color::rgb(0x2a1c12);
constexpr int kFirstUnpaddedTile = 10;

// What the page revealed by the last visit: the goal it was computed for and the progress whose tiles were
// shown.
struct Achieve {
  std::int64_t total = 0;
  std::int64_t completed = 0;
};

// The key holds such a record, or 0 (or nothing) when nothing is saved; anything else counts as nothing.
std::optional<Achieve> readAchieve(const std::optional<json>& value) {
  if (!value || !value->is_object()) return std::nullopt;
  const auto total = wholeNumber(*value, "TotalAchievements");
  const auto completed = wholeNumber(*value, "CompletedAchievements");
  if (!total || !completed) return std::nullopt;
  return Achieve{*total, *completed};
}

void saveAchieve(Preferences& preferences, Achieve achieve) {
  preferences.save(preference_keys::kAchieve,
                   json{{"TotalAchievements", achieve.total}, {"CompletedAchievements", achieve.completed}});
}

// The saved record as far as it still holds for the goal `max`: one whose progress outran its goal is
// saved again capped; one of another goal, or of no progress, is dropped.
std::optional<Achieve> settleSaved(Preferences& preferences, std::int64_t max) {
  auto saved = readAchieve(preferences.value(preference_keys::kAchieve));
  if (!saved) return std::nullopt;
  const std::int64_t asRead = saved->completed;
  if (saved->completed > saved->total) {
    saved->completed = saved->total;
    saveAchieve(preferences, *saved);
  }
  if (saved->total != max || asRead == 0) {
    preferences.save(preference_keys::kAchieve, 0);
    return std::nullopt;
  }
  return saved;
}

// Tiles shown at once, then tiles revealed over time.
struct TilePlan {
  int atOnce = 0;
  int overTime = 0;
};

// Which tiles show at once and which are revealed, saving what the next visit starts from. Progress never
// falls within one challenge, so a saved progress above the present one belongs to an earlier challenge and
// counts as nothing saved.
TilePlan planTiles(Preferences& preferences, const std::optional<Achieve>& saved, std::int64_t max,
                   std::int64_t present) {
  if (present <= 0) return {};
  if (!saved || saved->completed > present) {
    saveAchieve(preferences, {max, present});
    return {0, WeeklyPage::tileCount(present, max)};
  }
  const int seen = WeeklyPage::tileCount(saved->completed, saved->total);
  if (saved->completed == present) return {seen, 0};
  saveAchieve(preferences, {saved->total, present});
  return {seen, WeeklyPage::tileCount(present, saved->total) - seen};
}

}  // namespace

WeeklyPage::WeeklyPage(const ScreenContext& context, MainMenuView& view)
    : context_(&context), view_(&view), scope_(context.engine.makeScope()) {}

WeeklyPage::~WeeklyPage() = default;

void WeeklyPage::attach(const engine::Handle<engine::Group>& carousel,
                        const engine::Handle<engine::Image>& base,
                        const engine::Handle<engine::Image>& title) {
  carousel_ = carousel;
  base_ = base;
  title_ = title;
}

int WeeklyPage::tileCount(std::int64_t c, std::int64_t t) {
  if (t <= 0 || c <= 0) return 0;
  if (c >= t) return kTiles;
  // 100 * c may not fit in 64 bits for the largest goals; the product is exact in 128.
  __extension__ typedef __int128 Wide;
  return static_cast<int>(static_cast<Wide>(c) * kTiles / t);
}

std::string WeeklyPage::tileFile(int n) {
  return std::string("Weeklyimage_") + (n < kFirstUnpaddedTile ? "0" : "") + std::to_string(n) + ".png";
}

int WeeklyPage::tilesShown() const {
  return nextTile_ - 1;
}

bool WeeklyPage::revealing() const {
  return scope_->pending(reveal_);
}

void WeeklyPage::stopReveal() {
  scope_->cancel(reveal_);
}

void WeeklyPage::createCenterArea() {
  auto carousel = carousel_.lock();
  if (!carousel) return;
  if (auto old = content_.lock()) old->removeFromParent();
  stopReveal();
  view_->removeAnimationQuill();
  content_ = carousel->add<engine::Group>();
  quill_ = {};
  text_ = {};
  textPlate_ = {};
  nextTile_ = 1;
  const std::uint64_t build = ++build_;

  const auto& id = context_->player.localId();
  if (!id) return;
  // The reply's data outlives the menu: the store, the preferences and the engine belong to the game, and the
  // page is reached only while it lives.
  Preferences* preferences = &context_->game.preferences();
  PlayerState* player = &context_->player;
  engine::Engine* engine = &context_->engine;
  context_->network.request(
      routes::kGetProgressData, json{{"uid", *id}},
      [preferences, player, engine, alive = scope_->token(), this, build](const json& reply) {
        // A refused reply, or one without a progress record, leaves the page empty below its title.
        const json* details = member(reply, "details");
        if (member(reply, "code") != nullptr || details == nullptr) return;
        const auto progress = ProgressRecord::read(*details);
        if (!progress) return;
        player->saveProgress(*progress);
        const auto max = wholeNumber(*details, "max");
        const auto present = wholeNumber(*details, "present");
        if (!max || !present) return;
        Shown shown;
        shown.max = *max;
        shown.present = std::min(*present, *max);
        const auto saved = settleSaved(*preferences, shown.max);
        shown.picture = engine->loadTexture(engine->directories().temporary / std::string(kFullPicture));
        if (!shown.picture) return;
        const TilePlan plan = planTiles(*preferences, saved, shown.max, shown.present);
        shown.atOnce = plan.atOnce;
        shown.overTime = plan.overTime;
        if (alive.expired() || build != build_ || !content_) return;
        shown.text = json_fields::text(*details, "text").value_or(std::string());
        show(shown);
      });
}

void WeeklyPage::show(const Shown& shown) {
  auto content = content_.lock();
  auto base = base_.lock();
  auto carousel = carousel_.lock();
  if (!content || !base || !carousel) return;
  const Vec2 centre = base->position();
  const float left = base->x() - base->width() * base->anchor().x;
  const float titleWidth = title_ ? title_->width() : 0;

  const Rect all{0, 0, static_cast<float>(shown.picture->width()),
                 static_cast<float>(shown.picture->height())};
  auto picture = content->add<engine::Image>(engine::TextureRegion{shown.picture, all},
                                             Size{kPictureSize, kPictureSize}, std::string(kFullPicture));
  picture->setPosition(centre.x, centre.y);
  auto quill = context_->textures.frameImage(menu_frames::kQuill);
  quill->setVisible(false);
  quill_ = content->insert(quill);

  const float y = centre.y + kTextDrop;
  auto text =
      content->add<engine::Text>(context_->fonts(), shown.text,
                                 context_->style(FontKey::Normal, kTextSize, kInk, engine::TextAlign::Left));
  text->setAnchor(0, 0.5f);
  text->setPosition(left + kTextIndent * titleWidth, y);
  text_ = text;
  if (!shown.text.empty()) {
    auto plate =
        content->add<engine::RectShape>(Size{text->width() + 2 * kTextPlatePad, kTextPlateHeight * kTextSize},
                                        engine::ShapeStyle{engine::widget_style::kPaper}, kTextPlatePad);
    plate->setAnchor(0, 0.5f);
    plate->setPosition(text->x() - kTextPlatePad, y);
    plate->setAlpha(kTextPlateAlpha);
    textPlate_ = plate;
    content->toFront(text.get());
  }
  if (shown.present == shown.max) {
    auto badge = content->insert(context_->textures.frameImage(menu_frames::kChallengeCompleted));
    badge->setPosition(centre.x + kBadgeRight * titleWidth, y);
  } else {
    auto count = content->add<engine::Text>(context_->fonts(),
                                            std::to_string(shown.present) + "/" + std::to_string(shown.max),
                                            context_->style(FontKey::Normal, kTextSize, kInk));
    count->setPosition(centre.x + kCountRight * titleWidth, y);
  }

  if (shown.atOnce > 0) {
    Vec2 last;
    for (int n = 1; n <= shown.atOnce; ++n) last = placeTile(n);
    nextTile_ = shown.atOnce + 1;
    restQuill(last);
  }
  showDrawing(shown.overTime);

  carousel->toFront(content.get());
  if (auto title = title_.lock()) carousel->toFront(title.get());
}

Vec2 WeeklyPage::placeTile(int n) {
  auto content = content_.lock();
  auto base = base_.lock();
  if (!content || !base) return {};
  const int row = (n - 1) / kTilesPerSide;
  const int column = (n - 1) % kTilesPerSide;
  const Vec2 corner{base->x() - kPictureSize / 2, base->y() - kPictureSize / 2};
  const Vec2 at{corner.x + (static_cast<float>(column) + 0.5f) * kTileSize,
                corner.y + (static_cast<float>(row) + 0.5f) * kTileSize};
  auto& engine = context_->engine;
  const std::string file = tileFile(n);
  if (auto texture = engine.loadTexture(engine.directories().temporary / file)) {
    const Rect all{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    auto tile =
        content->add<engine::Image>(engine::TextureRegion{texture, all}, Size{kTileSize, kTileSize}, file);
    tile->setPosition(at.x, at.y);
  }
  if (auto plate = textPlate_.lock()) content->toFront(plate.get());
  if (auto text = text_.lock()) content->toFront(text.get());
  return at;
}

void WeeklyPage::restQuill(Vec2 tileCentre) {
  auto content = content_.lock();
  auto quill = quill_.lock();
  if (!content || !quill) return;
  quill->setPosition(tileCentre.x + kQuillRight, tileCentre.y - kQuillRaise);
  quill->setVisible(true);
  content->toFront(quill.get());
}

void WeeklyPage::showImageFragments(int last) {
  auto carousel = carousel_.lock();
  if (!carousel || !content_ || nextTile_ > kTiles) return;
  if (auto quill = quill_.lock()) quill->setVisible(false);
  view_->removeAnimationQuill();
  const int n = nextTile_;
  const Vec2 at = placeTile(n);
  // The quill draws each tile as it appears, and rests beside the batch's last one.
  if (n == last) {
    restQuill(at);
  } else {
    view_->createAnimationForQuill(*carousel, at.x, at.y);
  }
  ++nextTile_;
  if (auto title = title_.lock()) carousel->toFront(title.get());
}

void WeeklyPage::showDrawing(int n) {
  if (n <= 0) return;
  stopReveal();
  const int last = tilesShown() + n;
  reveal_ = scope_->repeat(kRevealStepMs, n, [this, last] { showImageFragments(last); });
}

}  // namespace varnolo::game
