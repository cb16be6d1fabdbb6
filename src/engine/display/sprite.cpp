/*
 * Shows one frame of the current sequence, chosen from elapsed time rather than by counting calls,
 * so a late frame event skips pictures instead of slowing the animation. Each event reaches
 * advance, which stores the time for play to start from and, while playing, works out the frame
 * that draw and label read.
 */
#include "engine/display/sprite.hpp"

#include <algorithm>
#include <cmath>

#include "engine/display/image.hpp"
#include "engine/engine.hpp"

namespace varnolo::engine {

// An empty list gets one blank sequence, so that current() has an element to return.
Sprite::Sprite(Key, Engine& engine, std::vector<SpriteSequence> sequences, Size size)
    : sequences_(std::move(sequences)), size_(size), scope_(engine.makeScope()), nowMs_(engine.timeMs()) {
  // A sprite played before its first frame starts its clock now, not at the engine's start.
  if (sequences_.empty()) sequences_.push_back({});
}

// Defined here, where Scope is a complete type, as the unique_ptr needs to destroy it.
Sprite::~Sprite() = default;

std::shared_ptr<Sprite> Sprite::make(Engine& engine, std::vector<SpriteSequence> sequences, Size size) {
  auto sprite = std::make_shared<Sprite>(Key{}, engine, std::move(sequences), size);
  // The listener holds the sprite weakly: a strong pointer kept by the sprite's own scope would
  // keep the sprite alive.
  sprite->scope_->onFrame([weak = std::weak_ptr<Sprite>(sprite)](const FrameEvent& e) {
    if (auto self = weak.lock()) self->advance(e.timeMs);
  });
  return sprite;
}

void Sprite::setSequence(const std::string& name) {
  const auto it =
      std::find_if(sequences_.begin(), sequences_.end(), [&](const auto& s) { return s.name == name; });
  if (it == sequences_.end()) return;
  current_ = static_cast<std::size_t>(it - sequences_.begin());
  playing_ = false;
  loopsDone_ = 0;
  setFrame(1);
}

void Sprite::play() {
  if (playing_ || current().frames.empty()) return;
  playing_ = true;
  // Playing on from the frame shown: the clock starts as if that frame had just begun.
  startedMs_ = nowMs_ - frame_ * current().timeMs / static_cast<double>(current().frames.size());
}

void Sprite::pause() {
  playing_ = false;
}

void Sprite::setFrame(int index) {
  const int count = static_cast<int>(current().frames.size());
  if (count == 0) return;
  set(frame_, std::clamp(index, 1, count) - 1);
}

void Sprite::advance(double nowMs) {
  nowMs_ = nowMs;
  const auto& seq = current();
  const int count = static_cast<int>(seq.frames.size());
  if (!playing_ || count == 0 || seq.timeMs <= 0) return;
  const double perFrame = seq.timeMs / count;
  // Four frames in 1000 ms last 250 ms each: 1300 ms after the start gives step 5, so loop 1 and
  // index 1. With a loopCount of 1 the sequence ends on index 3 instead.
  const auto step = static_cast<long long>(std::floor((nowMs - startedMs_) / perFrame));
  const long long loop = step / count;
  if (seq.loopCount > 0 && loop >= seq.loopCount) {
    // A counted sequence ends on its last frame.
    playing_ = false;
    set(frame_, count - 1);
    return;
  }
  set(frame_, static_cast<int>(step % count));
}

std::string Sprite::label() const {
  const auto& seq = current();
  // A sequence without frames leaves frame_ at its old value, hence the range check here and in
  // draw.
  const auto i = static_cast<std::size_t>(frame_);
  return i < seq.labels.size() ? seq.labels[i] : std::string{};
}

void Sprite::draw(RenderContext& context, const Affine& toTarget, Color color) const {
  const auto& seq = current();
  const auto i = static_cast<std::size_t>(frame_);
  if (i < seq.frames.size()) drawRegion(context, seq.frames[i], localBounds(), toTarget, color);
}

}  // namespace varnolo::engine
