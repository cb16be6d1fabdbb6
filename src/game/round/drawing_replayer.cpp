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

// The replay chain's hold on the task it plays, and the group that receives its strokes. One chain plays at a
// time: the watchdog starts a new one only after the last has fallen silent, and drops what is left of it.
struct ReplayChain {
  std::int64_t task = 0;
  std::int64_t length = 0;
  std::int64_t step = 1;  // the task's next element, from 1
  std::int64_t perTick = 1;
  engine::TaskId timer;
  std::shared_ptr<engine::Group> strokes;
};

}  // namespace

struct DrawingReplayer::State {
  explicit State(engine::Engine& e) : engine(&e), scope(e.makeScope()), chains(e.makeScope()) {
    newCanvas(true);
  }

  engine::Engine* engine;
  // The watchdog, shrinking and expanding.
  std::unique_ptr<engine::Scope> scope;
  // The ticks and polls of the chain: a reset, or the watchdog's restart, drops them.
  std::unique_ptr<engine::Scope> chains;

  // The background, then the groups of strokes not yet baked, the one under way on top.
  std::shared_ptr<engine::Group> canvas;
  std::shared_ptr<engine::DisplayObject> background;
  // The background once it is a baked picture.
  std::shared_ptr<engine::Image> picture;
  // The chain playing a task, while its timer runs.
  std::shared_ptr<ReplayChain> chain;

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
  // When the chain last started a task, polled the queue or played a point.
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

  [[nodiscard]] std::shared_ptr<engine::Group> newStrokes() const {
    auto group = std::make_shared<engine::Group>();
    canvas->insert(group);
    return group;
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

  // Advances the playback position by one and draws the point there into `strokes`, which the caller holds.
  void playPoint(const DrawingPoint* point, engine::Group& strokes) {
    ++position;
    if (point != nullptr && callback) callback(*point, previous ? &*previous : nullptr, strokes);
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
      auto next = std::make_shared<ReplayChain>();
      next->task = task->first;
      next->length = task->second;
      next->perTick = pointsPerTick();
      next->strokes = newStrokes();
      const int firings = static_cast<int>(std::clamp<std::int64_t>(next->length, 1, INT_MAX));
      next->timer = chains->repeat(kTickMs, firings, [this, next] { tick(*next); });
      chain = std::move(next);
    } else if (!stopped) {
      chains->after(kPollMs, [this] { drawIt(true); });
    } else {
      chainRunning = false;
    }
    return true;
  }

  // The chain's timer is done with: its strokes stay in the canvas, shown, until the next flattening.
  void endChain(ReplayChain& ended) {
    chains->cancel(ended.timer);
    if (chain.get() == &ended) chain.reset();
  }

  void tick(ReplayChain& current) {
    if (position >= total) return;
    for (std::int64_t n = 0; n < current.perTick && current.step <= current.length; ++n) {
      if (paused) return;
      if (stopped) {
        endChain(current);
        queue.erase(current.task);
        return;
      }
      playPoint(at(position + 1), *current.strokes);
      lastCalled = engine->timeMs();
      ++current.step;
    }
    if (current.step <= current.length) return;
    endChain(current);
    queue.erase(current.task);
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
      if (engine->timeMs() - lastCalled > kWatchdogMs) restartChain();
    });
  }

  // A chain that has played and polled nothing for a while has stopped (its task could not finish, or it
  // ended stopped): what is left of it goes, so that only the new chain plays, and the new chain takes the
  // lowest task again.
  void restartChain() {
    if (chain) {
      if (chain->strokes->count() == 0) chain->strokes->removeFromParent();
      chain.reset();
    }
    chains->reset();
    chainRunning = false;
    stopped = false;
    drawIt(false);
  }

  void draw(std::int64_t n) {
    showCanvas();
    if (stopped) return;
    auto strokes = newStrokes();
    for (std::int64_t i = 1; i <= n; ++i) {
      (void)nextTask();  // moves the search start to the task this step drops
      if (position >= total) return;
      playPoint(at(i), *strokes);
      if (i % static_cast<std::int64_t>(kCatchUpFlattenEvery) == 0) {
        flatten();
        strokes = newStrokes();
      }
      queue.erase(currentTask);
    }
    flatten();
  }

  // Bakes every group of strokes but the one the chain is still drawing into onto the canvas's one picture,
  // and drops them. The first time the whole canvas is taken: while shrunk its whole view, on screen or not,
  // the picture keeping the canvas's full size; otherwise what is on the screen. Later strokes are drawn onto
  // that picture, which costs only the strokes. Strokes that could not be baked stay as they are.
  void flatten() {
    std::vector<std::shared_ptr<engine::DisplayObject>> baked;
    for (const auto& child : canvas->children()) {
      if (child != background && (!chain || child != chain->strokes)) baked.push_back(child);
    }
    if (picture) {
      for (const auto& strokes : baked) {
        if (strokes->visible())
          engine->drawOnto(*picture->region().texture, picture->contentBounds(), *strokes);
      }
    } else if (!bakeAll()) {
      return;
    }
    for (const auto& strokes : baked) canvas->remove(strokes.get());
  }

  // Captures the canvas, without the strokes under way, into the picture that becomes its background.
  bool bakeAll() {
    const Size view = engine->content();
    const Rect viewRect{0, 0, view.width, view.height};
    const Affine toContent = canvas->contentTransform();
    Rect area = boundsUnder(toContent, viewRect);
    if (!shrunk) area = intersection(area, viewRect);
    if (area.empty()) return false;
    engine::Group* live = chain && chain->strokes->visible() ? chain->strokes.get() : nullptr;
    if (live != nullptr) live->setVisible(false);
    const auto texture = engine->capture(*canvas, area);
    if (live != nullptr) live->setVisible(true);
    if (!texture) return false;
    const float ppu = engine->viewport().pixelsPerUnit;
    const auto w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // Back into the canvas's units: a capture of the shrunk canvas grows by the inverse of its scale.
    const Rect local = boundsUnder(toContent.inverse(), {area.x, area.y, w / ppu, h / ppu});
    auto image = std::make_shared<engine::Image>(engine::TextureRegion{texture, {0, 0, w, h}},
                                                 Size{local.width, local.height});
    image->setPosition(local.x + local.width / 2, local.y + local.height / 2);
    if (background) canvas->remove(background.get());
    canvas->insertAt(0, image);
    background = image;
    picture = std::move(image);
    return true;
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
  s.canvas->removeFromParent();
  s.scope->cancel(s.watchdog);
  s.lastTask = 1;
  s.currentTask = 1;
  s.newCanvas(false);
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
  s.chain.reset();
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
