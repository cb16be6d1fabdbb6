/*
 * Drives one display tree from outside calls: handle feeds in platform events, step moves time on
 * and render draws if the stage is dirty. Pointer and wheel positions arrive in target pixels and
 * go through the inverse of the viewport's transform before touch routing sees them. Drawing the
 * stage, capturing an object and drawing over a captured texture share drawInto and differ in
 * transform, object and clearing.
 */
#include "engine/engine.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/render/render_context.hpp"

namespace varnolo::engine {

Engine::Engine(EngineDevices devices)
    : devices_(std::move(devices)),
      startMs_(devices_.clock.monotonicMs()),
      scheduler_([this](std::exception_ptr e) { reportError(std::move(e)); }),
      transitions_(scheduler_),
      stage_(std::make_shared<Stage>()),
      sceneLayer_(std::make_shared<Group>()),
      touches_(*stage_) {
  // The scene layer goes onto the stage before the scene manager, which works on that layer, is
  // made.
  stage_->insert(sceneLayer_);
  scenes_ = std::make_unique<SceneManager>(*sceneLayer_,
                                           [this](std::exception_ptr e) { reportError(std::move(e)); });
  const Size pixels = devices_.graphics.drawableSize();
  // The content size is settled here once; resize only fits the same content to new pixels.
  viewport_ = Viewport::fit(Viewport::contentFor(pixels), pixels);
}

Engine::~Engine() {
  // Scenes go first, then the tree, while the scheduler and transitions still exist: display
  // objects such as sprites own a Scope built on both.
  scenes_.reset();
  stage_->clear();
  white_.reset();
}

double Engine::timeMs() const {
  return devices_.clock.monotonicMs() - startMs_;
}

void Engine::reportError(std::exception_ptr error) {
  if (onError_) {
    onError_(std::move(error));
  } else {
    // With no listener set the exception goes on to the caller, so it also leaves handle and
    // runReporting.
    std::rethrow_exception(error);
  }
}

void Engine::runReporting(const std::function<void()>& work) {
  try {
    work();
  } catch (...) {
    reportError(std::current_exception());
  }
}

bool Engine::handle(const platform::Event& event) {
  bool consumed = false;
  try {
    if (const auto* p = std::get_if<platform::PointerEvent>(&event)) {
      const Vec2 content = viewport_.contentToPixels().inverse().apply({p->x, p->y});
      using In = platform::PointerEvent::Phase;
      using Out = TouchEvent::Phase;
      const Out phase = p->phase == In::Began   ? Out::Began
                        : p->phase == In::Moved ? Out::Moved
                        : p->phase == In::Ended ? Out::Ended
                                                : Out::Cancelled;
      touches_.touch(phase, content);
    } else if (const auto* w = std::get_if<platform::WheelEvent>(&event)) {
      touches_.wheel(viewport_.contentToPixels().inverse().apply({w->x, w->y}), w->dy);
    } else if (const auto* k = std::get_if<platform::KeyEvent>(&event)) {
      if (onTextKey_) {
        // The listener is copied because it may release or replace itself while it runs, which
        // would destroy the function being called. The same holds for the key and text listeners
        // below.
        const auto listener = onTextKey_;
        consumed = listener(*k);
      }
      // The key listener gets a key only when the text listener left it unconsumed. If either
      // throws, the key counts as not consumed.
      if (!consumed && onKey_) {
        const auto listener = onKey_;
        consumed = listener(*k);
      }
    } else if (const auto* t = std::get_if<platform::TextInputEvent>(&event)) {
      if (onText_) {
        const auto listener = onText_;
        listener(t->text);
      }
    } else if (const auto* a = std::get_if<platform::AppEvent>(&event)) {
      // A copy keeps the loop valid when a listener adds another; the new one first hears the next
      // event.
      const auto listeners = appListeners_;
      for (const auto& listener : listeners) listener(*a);
    } else if (std::holds_alternative<platform::ResizeEvent>(event)) {
      resize(devices_.graphics.drawableSize());
    }
  } catch (...) {
    reportError(std::current_exception());
  }
  return consumed;
}

void Engine::step() {
  // One reading of the clock serves the whole turn, so timers, transitions and frame listeners
  // agree on the time. Frame listeners run last and see what the other two changed.
  const double now = timeMs();
  scheduler_.runTimers(now);
  transitions_.update(now);
  scheduler_.runFrame({now, now - lastFrameMs_});
  lastFrameMs_ = now;
}

void Engine::advance(double ms, platform::ManualClock& clock) {
  const double end = clock.monotonicMs() + ms;
  // `clock` must be the one the engine reads, or time stands still for step. The small tolerance
  // keeps rounding from losing a frame: 100 ms should give three frames of 33.33 ms.
  while (clock.monotonicMs() + kFrameMs <= end + 1e-6) {
    clock.advance(kFrameMs);
    step();
  }
  // A rest shorter than a frame runs timers only: 50 ms gives one frame, then 16.67 ms without
  // transitions or a frame event.
  if (clock.monotonicMs() < end) {
    clock.advance(end - clock.monotonicMs());
    scheduler_.runTimers(timeMs());
  }
}

void Engine::resize(Size drawablePixels) {
  // An empty size would make the scale zero, and handle needs a transform that can be inverted.
  if (drawablePixels.width <= 0 || drawablePixels.height <= 0) return;
  viewport_ = Viewport::fit(viewport_.content, drawablePixels);
  stage_->markDirty();
}

void Engine::drawInto(platform::TextureId target, const Affine& toTarget, const DisplayObject* only,
                      bool keepTarget) {
  auto& g = devices_.graphics;
  if (keepTarget) {
    g.beginOver(target);
  } else {
    // A single object starts on transparent pixels so that its texture keeps its shape; the stage
    // starts on opaque black, which also fills the letterbox bands.
    g.begin(target, only != nullptr ? Color{0, 0, 0, 0} : Color{0, 0, 0, 1});
  }
  RenderContext context(g, devices_.fonts, viewport_.pixelsPerUnit, whiteTexture());
  if (only != nullptr) {
    // Drawn alone, the object has no group to pass these down, so its place in the content, tint
    // and alpha are supplied here.
    only->draw(context, toTarget * only->contentTransform(), only->tint().modulate({1, 1, 1, only->alpha()}));
  } else {
    stage_->draw(context, toTarget, {1, 1, 1, 1});
  }
  context.flush();
  g.end();
}

bool Engine::render(bool force) {
  if (!force && !stage_->dirty()) return false;
  // Cleared before drawing, so a change marked during the drawing is kept for the next render.
  stage_->clearDirty();
  drawInto({}, viewport_.contentToPixels(), nullptr);
  return true;
}

std::shared_ptr<Texture> Engine::loadTexture(const std::filesystem::path& file) {
  const auto bytes = devices_.files.read(file);
  if (!bytes) return nullptr;
  const auto bitmap = devices_.images.decode(*bytes);
  if (!bitmap || bitmap->empty()) return nullptr;
  return makeTexture(*bitmap);
}

std::shared_ptr<Texture> Engine::makeTexture(const Bitmap& bitmap) {
  return Texture::fromBitmap(devices_.graphics, bitmap);
}

const std::shared_ptr<Texture>& Engine::whiteTexture() {
  // Made on first use, then shared until the engine is destroyed.
  if (!white_) {
    constexpr int kPixels = 4;
    Bitmap white(kPixels, kPixels);
    std::fill(white.pixels.begin(), white.pixels.end(), std::uint8_t{255});
    white_ = makeTexture(white);
  }
  return white_;
}

std::shared_ptr<Texture> Engine::capture(const DisplayObject& object) {
  return capture(object, object.contentBounds());
}

std::shared_ptr<Texture> Engine::capture(const DisplayObject& object, Rect bounds) {
  const float ppu = viewport_.pixelsPerUnit;
  // Sizes round up so that a partly covered pixel is kept: 101 units at 0.5 pixels per unit make
  // 51 pixels. Empty bounds still give a texture of one pixel.
  const int w = std::max(1, static_cast<int>(std::ceil(bounds.width * ppu)));
  const int h = std::max(1, static_cast<int>(std::ceil(bounds.height * ppu)));
  auto& g = devices_.graphics;
  const auto id = g.createRenderTarget(w, h);
  if (!id) return nullptr;
  auto texture = std::make_shared<Texture>(g, id, w, h);
  // The right-hand factor applies first: the corner of the bounds moves to the origin, then units
  // become pixels.
  const Affine toTarget = Affine::scale(ppu, ppu) * Affine::translate(-bounds.x, -bounds.y);
  drawInto(id, toTarget, &object);
  stage_->markDirty();
  return texture;
}

void Engine::drawOnto(const Texture& target, Rect area, const DisplayObject& object) {
  // An empty area would divide by zero in the scale below.
  if (!target.id() || area.empty()) return;
  // The scale comes from the texture's own size, separately for each axis, and not from the
  // current viewport, so a window resized since the capture does not shift the drawing.
  const Affine toTarget = Affine::scale(static_cast<float>(target.width()) / area.width,
                                        static_cast<float>(target.height()) / area.height) *
                          Affine::translate(-area.x, -area.y);
  drawInto(target.id(), toTarget, &object, true);
  stage_->markDirty();
}

Bitmap Engine::screenshot() {
  return devices_.graphics.readPixels({});
}

}  // namespace varnolo::engine
