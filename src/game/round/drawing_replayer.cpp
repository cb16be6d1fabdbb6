#include "game/round/drawing_replayer.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <utility>

#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "engine/time/transitions.hpp"

namespace varnolo::game {
namespace {

constexpr Color kPaper{1, 1, 1, 1};

// The box of a rectangle's corners under `transform`.
Rect boundsUnder(const Affine& transform, Rect r) {
  const std::array<Vec2, 4> corners{transform.apply({r.x, r.y}), transform.apply({r.right(), r.y}),
                                    transform.apply({r.x, r.bottom()}),
                                    transform.apply({r.right(), r.bottom()})};
  float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
  for (const Vec2 c : corners) {
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  return {left, top, right - left, bottom - top};
}

Rect intersection(Rect a, Rect b) {
  const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const float right = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
  return {left, top, std::max(0.f, right - left), std::max(0.f, bottom - top)};
}

// One replay chain's hold on the task it plays. Several chains can play at once (the watchdog starts a new
// one beside a silent one); they share the playback position, the previous point and the chunk group.
struct ReplayChain {
  std::int64_t task = 0;
  std::int64_t length = 0;
  std::int64_t step = 1;  // the task's next element, from 1
  std::int64_t perTick = 1;
  engine::TaskId timer;
};

}  // namespace

struct DrawingReplayer::State {
  explicit State(engine::Engine& e) : engine(&e), scope(e.makeScope()), chains(e.makeScope()) {
    newCanvas(true);
  }

  engine::Engine* engine;
  // The watchdog, shrinking and expanding.
  std::unique_ptr<engine::Scope> scope;
  // The ticks and polls of the running chains: a reset drops them all.
  std::unique_ptr<engine::Scope> chains;

  std::shared_ptr<engine::Group> canvas;
  std::shared_ptr<engine::DisplayObject> background;
  // The background once it is a baked picture.
  std::shared_ptr<engine::Image> picture;
  // The group that receives the strokes under way; may already be out of the canvas (flattened).
  std::shared_ptr<engine::Group> chunk = std::make_shared<engine::Group>();

  std::vector<DrawingPoint> store;
  std::int64_t total = 0;
  std::int64_t position = 0;
  std::optional<DrawingPoint> previous;
  // Only the lengths of tasks count: each element advances the playback position by one, whatever index
  // it held. So the pending list and the queued tasks are held as counts.
  std::int64_t pending = 0;
  std::map<std::int64_t, std::int64_t> queue;  // task number -> length
  std::int64_t lastTask = 1;
  std::int64_t currentTask = 1;
  PointCallback callback;
  bool paused = false;
  bool stopped = false;
  bool chainRunning = false;
  bool shrunk = false;
  double lastCalled = 0;
  engine::TaskId watchdog;
  int divisor = kDefaultDivisor;

  void newCanvas(bool shown) {
    const Size view = engine->content();
    canvas = std::make_shared<engine::Group>();
    canvas->setVisible(shown);
    auto paper = std::make_shared<engine::RectShape>(view, engine::ShapeStyle{kPaper});
    paper->setPosition(view.width / 2, view.height / 2);
    canvas->insert(paper);
    background = std::move(paper);
    picture.reset();
  }

  void showCanvas() const {
    if (!canvas->visible()) canvas->setVisible(true);
  }

  void newChunk() {
    chunk = std::make_shared<engine::Group>();
    canvas->insert(chunk);
  }

  [[nodiscard]] const DrawingPoint* at(std::int64_t index) const {
    if (index < 1 || index > static_cast<std::int64_t>(store.size())) return nullptr;
    return &store[static_cast<std::size_t>(index - 1)];
  }

  void queueTask(std::int64_t length) { queue[++lastTask] = length; }

  // The lowest queued task from the search start on; none while paused.
  std::optional<std::pair<std::int64_t, std::int64_t>> nextTask() {
    if (paused) return std::nullopt;
    const auto it = queue.lower_bound(currentTask);
    if (it == queue.end()) return std::nullopt;
    currentTask = it->first;
    return *it;
  }

  [[nodiscard]] std::int64_t pointsPerTick() const {
    std::int64_t k = total / (static_cast<std::int64_t>(kTicksPerDivisor) * divisor);
    if (k == 1) k = 2;
    return k + 1;
  }

  // Advances the playback position by one and draws the point there.
  void playPoint(const DrawingPoint* point) {
    ++position;
    if (point != nullptr && callback) {
      const auto group = chunk;  // the callback may not free the group it draws into
      callback(*point, previous ? &*previous : nullptr, *group);
    }
    if (point != nullptr) {
      previous = *point;
    } else {
      previous.reset();
    }
  }

  bool drawIt(bool continuation) {
    if (total == 0) return false;
    if (chainRunning && !continuation) return false;
    chainRunning = true;
    const auto task = nextTask();
    lastCalled = engine->timeMs();
    if (task) {
      newChunk();
      auto chain = std::make_shared<ReplayChain>();
      chain->task = task->first;
      chain->length = task->second;
      chain->perTick = pointsPerTick();
      const int firings = static_cast<int>(std::clamp<std::int64_t>(chain->length, 1, INT_MAX));
      chain->timer = chains->repeat(kTickMs, firings, [this, chain] { tick(*chain); });
    } else if (!stopped) {
      chains->after(kPollMs, [this] { drawIt(true); });
    } else {
      chainRunning = false;
    }
    return true;
  }

  void tick(ReplayChain& chain) {
    if (position >= total) return;
    for (std::int64_t n = 0; n < chain.perTick && chain.step <= chain.length; ++n) {
      if (paused) return;
      if (stopped) {
        chains->cancel(chain.timer);
        queue.erase(chain.task);
        return;
      }
      playPoint(at(position + 1));
      ++chain.step;
    }
    if (chain.step <= chain.length) return;
    chains->cancel(chain.timer);
    queue.erase(chain.task);
    flatten();
    if (!stopped) {
      drawIt(true);
    } else {
      chainRunning = false;
    }
  }

  void isDrawing() {
    scope->cancel(watchdog);
    watchdog = scope->repeat(kWatchdogMs, 0, [this] {
      if (engine->timeMs() - lastCalled > kWatchdogMs) {
        chainRunning = false;
        stopped = false;
        drawIt(false);
      }
    });
  }

  void draw(std::int64_t n) {
    showCanvas();
    if (stopped) return;
    newChunk();
    for (std::int64_t i = 1; i <= n; ++i) {
      (void)nextTask();  // moves the search start to the task this step drops
      if (position >= total) return;
      playPoint(at(i));
      if (i % static_cast<std::int64_t>(kCatchUpFlattenEvery) == 0) {
        flatten();
        newChunk();
      }
      queue.erase(currentTask);
    }
    flatten();
  }

  // Bakes the strokes into the canvas's one picture and drops the chunk group. The first time the whole
  // canvas is taken: while shrunk its whole view, on screen or not, the picture keeping the canvas's full
  // size; otherwise what is on the screen. Later strokes are drawn onto that picture, which costs only the
  // strokes.
  void flatten() {
    if (picture) {
      bakeOnto(*picture);
    } else {
      bakeAll();
    }
    chunk->removeFromParent();
  }

  void bakeAll() {
    const Size view = engine->content();
    const Rect viewRect{0, 0, view.width, view.height};
    const Affine toContent = canvas->contentTransform();
    Rect area = boundsUnder(toContent, viewRect);
    if (!shrunk) area = intersection(area, viewRect);
    const auto texture = area.empty() ? nullptr : engine->capture(*canvas, area);
    if (!texture) return;  // the strokes stay as they are
    const float ppu = engine->viewport().pixelsPerUnit;
    const auto w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // Back into the canvas's units: a capture of the shrunk canvas grows by the inverse of its scale.
    const Rect local = boundsUnder(toContent.inverse(), {area.x, area.y, w / ppu, h / ppu});
    auto image = std::make_shared<engine::Image>(engine::TextureRegion{texture, {0, 0, w, h}},
                                                 Size{local.width, local.height});
    image->setPosition(local.x + local.width / 2, local.y + local.height / 2);
    if (background) canvas->remove(background.get());
    canvas->insert(image);
    background = image;
    picture = std::move(image);
  }

  // Draws what lies above the picture onto it, then puts the picture on top: any other chunk group is then
  // under it, as after a capture.
  void bakeOnto(engine::Image& image) {
    const auto& texture = image.region().texture;
    const auto above = canvas->children();
    const Rect area = image.contentBounds();
    for (std::size_t i = canvas->indexOf(&image) + 1; i < above.size(); ++i) {
      if (above[i]->visible()) engine->drawOnto(*texture, area, *above[i]);
    }
    canvas->toFront(&image);
  }

  void scaleCanvas(float scale, std::function<void()> atEnd) {
    paused = true;
    engine::TransitionSpec spec;
    spec.xScale = scale;
    spec.yScale = scale;
    spec.timeMs = kShrinkMs;
    spec.onComplete = std::move(atEnd);
    scope->transition(canvas, std::move(spec));
    scope->after(kPlayAfterShrinkMs, [this] { paused = false; });
  }
};

DrawingReplayer::DrawingReplayer(engine::Engine& engine) : state_(std::make_unique<State>(engine)) {}

DrawingReplayer::~DrawingReplayer() = default;

void DrawingReplayer::setData(std::vector<DrawingPoint> points) {
  state_->store = std::move(points);
  state_->total = std::min(static_cast<std::int64_t>(state_->store.size()), kMaxPoints);
}

void DrawingReplayer::max(std::optional<std::int64_t> n) {
  if (n) state_->total = std::clamp<std::int64_t>(*n, 0, kMaxPoints);
}

std::int64_t DrawingReplayer::total() const {
  return state_->total;
}

const DrawingPoint* DrawingReplayer::getData(std::int64_t index) const {
  return state_->at(index);
}

bool DrawingReplayer::addToStack(std::int64_t i, bool last) {
  State& s = *state_;
  if (last) {
    // Every index from i to the total, both included; no index lies further below the first than a
    // drawing is long.
    if (i < s.total) s.pending += s.total - std::max(i, -kMaxPoints) + 1;
    if (s.pending > 0) s.queueTask(s.pending);
    s.pending = 0;
    return true;
  }
  s.showCanvas();
  if (++s.pending >= static_cast<std::int64_t>(kTaskSize)) {
    s.queueTask(s.pending);
    s.pending = 0;
  }
  return false;
}

void DrawingReplayer::addRange(std::int64_t first, std::int64_t last, bool lastFlag) {
  const std::int64_t end = std::min(last, kMaxPoints);
  for (std::int64_t i = std::max<std::int64_t>(first, 1); i <= end; ++i) addToStack(i, lastFlag);
}

bool DrawingReplayer::drawIt() {
  return state_->drawIt(false);
}

void DrawingReplayer::isDrawing() {
  state_->isDrawing();
}

void DrawingReplayer::draw(std::int64_t n) {
  state_->draw(n);
}

void DrawingReplayer::pause() {
  state_->paused = true;
}

void DrawingReplayer::play() {
  state_->paused = false;
}

void DrawingReplayer::stop() {
  state_->stopped = true;
}

void DrawingReplayer::startStop() {
  state_->stopped = false;
}

void DrawingReplayer::reset() {
  State& s = *state_;
  s.stopped = true;
  s.queue.clear();
  s.chunk->removeFromParent();
  s.canvas->removeFromParent();
  s.scope->cancel(s.watchdog);
  s.lastTask = 1;
  s.currentTask = 1;
  s.newCanvas(false);
  s.chunk = std::make_shared<engine::Group>();
  s.store.clear();
  s.total = 0;
  s.position = 0;
  s.pending = 0;
  s.paused = false;
  s.shrunk = false;
  s.lastCalled = 0;
  s.divisor = kDefaultDivisor;
  // Forgetting the chains and the last point lets the next drawing start at once, its first point unjoined.
  s.chains->reset();
  s.chainRunning = false;
  s.previous.reset();
}

void DrawingReplayer::shrink() {
  State& s = *state_;
  s.scaleCanvas(kShrunkScale, [&s] { s.paused = false; });
  s.shrunk = true;
}

void DrawingReplayer::expand() {
  State& s = *state_;
  s.scaleCanvas(1, [&s] {
    s.shrunk = false;
    s.paused = false;
  });
}

const std::shared_ptr<engine::Group>& DrawingReplayer::getGroup() const {
  return state_->canvas;
}

void DrawingReplayer::setRoundType(std::string_view type) {
  if (type == "fast") state_->divisor = kFastDivisor;
  if (type == "slow") state_->divisor = kSlowDivisor;
}

void DrawingReplayer::setDrawAlgo(PointCallback callback) {
  if (callback) state_->callback = std::move(callback);
}

std::int64_t DrawingReplayer::playbackPosition() const {
  return state_->position;
}

std::size_t DrawingReplayer::queuedTasks() const {
  return state_->queue.size();
}

bool DrawingReplayer::paused() const {
  return state_->paused;
}

bool DrawingReplayer::stopped() const {
  return state_->stopped;
}

bool DrawingReplayer::shrunk() const {
  return state_->shrunk;
}

bool DrawingReplayer::coversView() const {
  const State& s = *state_;
  const engine::DisplayObject& canvas = *s.canvas;
  const engine::DisplayObject* paper = s.background.get();
  if (s.shrunk || canvas.parent() == nullptr || !canvas.visible() || canvas.alpha() < 1 || paper == nullptr ||
      !paper->visible() || paper->alpha() < 1 || canvas.rotation() != 0 || paper->rotation() != 0) {
    return false;
  }
  const Size view = s.engine->content();
  const Rect covered = boundsUnder(canvas.localTransform() * paper->localTransform(), paper->localBounds());
  return covered.x <= 0 && covered.y <= 0 && covered.right() >= view.width && covered.bottom() >= view.height;
}

int DrawingReplayer::paceDivisor() const {
  return state_->divisor;
}

std::int64_t DrawingReplayer::pointsPerTick() const {
  return state_->pointsPerTick();
}

}  // namespace varnolo::game
