/*
 * Runs one looping SkeletalAnimation per object, choosing its place and its parent group in
 * create() and taking both away in stop().
 */
#include "game/foundation/spinner.hpp"

#include "engine/engine.hpp"

namespace varnolo::game {

void Spinner::create(engine::Group* parent, std::optional<float> x, std::optional<float> y) {
  if (created_) return;
  created_ = true;
  const Size content = engine_->content();
  SkeletalAnimation::Setup setup{kFolder, kAtlas, kSkeleton, kAnimation};
  // A lone coordinate counts as none: x = 100 without y still gives the bottom centre.
  const bool placed = x.has_value() && y.has_value();
  setup.x = placed ? *x : content.width / 2;
  setup.y = placed ? *y : content.height * kBottomFraction;
  setup.scale = kScale;
  setup.loop = true;
  if (parent == nullptr) {
    auto own = std::make_shared<engine::Group>();
    animation_ = SkeletalAnimation(*engine_, *own, std::move(setup));
    // Inserted last, so a load that throws leaves no empty group on the stage.
    ownGroup_ = engine_->stage().insert(own);
  } else {
    animation_ = SkeletalAnimation(*engine_, *parent, std::move(setup));
  }
}

void Spinner::stop() {
  animation_.stop();
  if (auto own = ownGroup_.lock()) {
    own->clear();
    own->removeFromParent();
  }
  ownGroup_.reset();
}

}  // namespace varnolo::game
