#include "game/account/loading_scene.hpp"

#include <cmath>

#include "engine/display/image.hpp"
#include "engine/engine.hpp"
#include "game/foundation/frame_catalog.hpp"
#include "game/game.hpp"

namespace varnolo::game {
namespace {

constexpr std::string_view kBackground = "images/loading/splashbg.jpg";
constexpr std::string_view kStripMask = "images/loading/loadingbarmask2.png";
constexpr std::string_view kConnecting = "Connecting to server";
// The palette's ink: the status line sits on the bright strip.
constexpr Color kInk = Color::rgb(0x2a1c12);

}  // namespace

LoadingScene::LoadingScene(Game& game) : game_(&game), scope_(game.engine().makeScope()) {}

void LoadingScene::create(const std::any&) {
  auto& engine = game_->engine();
  const Size content = engine.content();
  scope_->after(kAnalyticsDelayMs, [this] {
    if (Analytics* a = game_->analytics()) a->log("action_LoadingScene");
  });

  const auto& res = engine.directories().resources;
  if (auto background = engine.loadTexture(res / kBackground)) {
    const Rect all{0, 0, static_cast<float>(background->width()), static_cast<float>(background->height())};
    auto image = view().add<engine::Image>(engine::TextureRegion{background, all}, content, "splashbg");
    image->setPosition(content.width / 2, content.height / 2);
  }

  TextureManager* textures = game_->textures();
  if (textures != nullptr) {
    const Vec2 at{content.width / 2, content.height * kStripHeightFraction};
    const auto place = [&](const std::shared_ptr<engine::Image>& image, engine::Group& parent) {
      image->setScale(kStripScale);
      image->setPosition(at.x, at.y);
      return parent.insert(image);
    };
    place(textures->frameImage(loading_frames::kBase), view());
    place(textures->frameImage(loading_frames::kBar), view());
    auto strips = view().add<engine::Group>();
    auto first = place(textures->frameImage(loading_frames::kStrip), *strips.get());
    auto second = place(textures->frameImage(loading_frames::kStrip), *strips.get());
    const float stripWidth = first->width() * kStripScale;
    if (auto mask = engine.loadTexture(res / kStripMask)) {
      strips->setMask(
          engine::MaskSpec{mask,
                           at,
                           {kStripScale, kStripScale},
                           {static_cast<float>(mask->width()), static_cast<float>(mask->height())}});
    }
    // Two strips one width apart slide along the bar and wrap round: an endless strip.
    scope_->onFrame([first, second, at, stripWidth](const engine::FrameEvent& e) {
      const float phase = static_cast<float>(std::fmod(e.timeMs, kStripCycleMs) / kStripCycleMs);
      if (auto a = first.lock()) a->setX(at.x - stripWidth + phase * stripWidth);
      if (auto b = second.lock()) b->setX(at.x + phase * stripWidth);
    });

    engine::TextStyle style{std::string(textures->fontFileName(FontKey::Bold)), kStatusSize, kInk,
                            engine::TextAlign::Center};
    status_ = view().add<engine::Text>(engine.fonts(), std::string(kConnecting), style);
    status_->setPosition(content.width / 2, content.height - kStatusAboveBottom);
  }
  startDots();
}

void LoadingScene::startDots() {
  scope_->repeat(kDotIntervalMs, 0, [this] {
    auto status = status_.lock();
    if (!status) return;
    if (++dots_ % kDotsBeforeReset == 0) {
      status->setText(std::string(kConnecting));
    } else {
      status->setText(status->text() + ".");
    }
  });
}

void LoadingScene::setStatus(const std::string& text) {
  if (auto status = status_.lock()) status->setText(text);
}

void LoadingScene::destroy() {
  scope_->reset();
}

}  // namespace varnolo::game
