// Reads fuzzed bytes as the text file of a round's drawing, as the round reads it once unzipped (its first
// line, a JSON array of points), and replays what it read twice on a canvas that draws nothing: at once, as
// a player joining a running round sees it, and live, task by task on the replayer's timers. An error that
// reaches the loop, a crash or a hang is a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "game/round/drawing_point.hpp"
#include "game/round/drawing_replayer.hpp"
#include "game/round/stroke_painter.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/images.hpp"
#include "platform/standin/null_graphics.hpp"

namespace {

// Five seconds of the live replay, about 150 points at its pace: the rest was drawn at once already. Each
// task's end bakes its strokes, which draws them.
constexpr int kLiveFrames = 150;

using varnolo::game::DrawingPoint;
using varnolo::game::DrawingReplayer;

class NoImages final : public varnolo::platform::ImageCodec {
 public:
  std::optional<varnolo::Bitmap> decode(std::string_view) override { return std::nullopt; }
  bool writePng(const varnolo::Bitmap&, const std::filesystem::path&) override { return false; }
};

struct Canvas {
  varnolo::platform::ManualClock clock;
  varnolo::platform::NullGraphics graphics;
  NoImages images;
  varnolo::platform::DiskFileSystem files;
  varnolo::engine::Engine engine{varnolo::engine::EngineDevices{clock, graphics, images, files, {}, nullptr}};
  DrawingReplayer replayer{engine};

  Canvas() {
    engine.setErrorListener([](const std::exception_ptr&) { std::abort(); });
  }
  void show() { (void)engine.sceneLayer().insert(replayer.getGroup()); }
};

Canvas& canvas() {
  static auto* const c = new Canvas;
  return *c;
}

// The first line without its carriage return, parsed as the round parses it; nothing when it is no JSON.
std::optional<nlohmann::json> firstLine(std::string_view bytes) {
  std::string line(bytes.substr(0, bytes.find('\n')));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) return std::nullopt;
  auto value = nlohmann::json::parse(line, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto value = firstLine(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!value) return 0;
  auto points = DrawingPoint::readAll(*value);
  if (!points) return 0;
  for (const auto& p : *points) {
    if (p.kind == DrawingPoint::Kind::Dot &&
        !(std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.size))) {
      std::abort();
    }
  }
  Canvas& c = canvas();
  const auto count = static_cast<std::int64_t>(points->size());

  // Caught up at once.
  c.replayer.reset();
  c.show();
  c.replayer.setDrawAlgo(varnolo::game::drawStrokeInstant({}));
  c.replayer.setData(*points);
  c.replayer.startStop();
  c.replayer.draw(count);
  c.engine.render(true);

  // Live, released in two ranges as the server's progress pushes release them.
  c.replayer.reset();
  c.show();
  c.replayer.setDrawAlgo(varnolo::game::drawStrokeLive(
      {.counterExists = [] { return true; }, .raiseOverlays = {}, .view = {1920, 1080}}));
  c.replayer.setData(std::move(*points));
  c.replayer.startStop();
  c.replayer.addRange(1, count / 2, false);
  c.replayer.addToStack(count / 2 + 1, true);
  c.replayer.drawIt();
  for (int frame = 0; frame < kLiveFrames && c.replayer.playbackPosition() < count; ++frame) {
    c.engine.advance(varnolo::engine::Engine::kFrameMs, c.clock);
  }
  c.engine.render(true);
  c.replayer.stop();
  return 0;
}
