#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.hpp"

namespace varnolo::tools {

// Moves the game's loop forward: in real time over real sockets, or on a virtual clock in tests.
class LoopDriver {
 public:
  virtual ~LoopDriver() = default;
  // Runs the loop for `ms` of its time.
  virtual void run(double ms) = 0;
};

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One visible thing on the screen, as `dump` lists it and `wait` and `tap` find it.
struct VisibleItem {
  enum class Kind { Text, Frame };
  Kind kind;
  std::string label;
  Rect box;  // content units
};

// Plays a script, one command a line: wait NAME, tap NAME, tap X Y, drag X Y X Y, type TEXT, key back,
// sleep MS, suspend, resume, dump, shot FILE.png. NAME is a visible text or an atlas frame; taps go through
// the real hit testing, in window pixels.
class ScriptDriver {
 public:
  static constexpr double kWaitLimitMs = 20000;
  static constexpr double kPollMs = 50;

  using ShotWriter = std::function<bool(const Bitmap&, const std::string& file)>;

  ScriptDriver(engine::Engine& engine, LoopDriver& loop, ShotWriter writeShot, std::ostream& out)
      : engine_(&engine), loop_(&loop), writeShot_(std::move(writeShot)), out_(&out) {}

  // Runs one command; a failed step throws ScriptError saying why.
  void run(const std::string& line);
  // Runs every line; on the first failure prints "NAME:N: LINE: why" to `errors` and returns false.
  bool runAll(std::istream& script, const std::string& name, std::ostream& errors);

  // What is visible now, back to front.
  [[nodiscard]] std::vector<VisibleItem> visible() const;

 private:
  [[nodiscard]] std::optional<VisibleItem> find(const std::string& label) const;
  void pointer(int phase, Vec2 content);
  void tapAt(Vec2 content);

  engine::Engine* engine_;
  LoopDriver* loop_;
  ShotWriter writeShot_;
  std::ostream* out_;
};

}  // namespace varnolo::tools
