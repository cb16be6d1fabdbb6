#pragma once

#include <memory>
#include <vector>

#include "engine/display/group.hpp"
#include "engine/display/shapes.hpp"
#include "engine/time/scope.hpp"

namespace varnolo::engine {

class Engine;

// The "busy" sign: a ring of twelve inked dots drawn as if by hand, a bright one going round with a fading
// tail. It turns while shown and on the stage; removing it ends its work. Its origin is its centre. Made only
// through `make`.
class ActivityIndicator final : public Group {
  struct Key {
    explicit Key() = default;
  };

 public:
  static constexpr int kDots = 12;
  static constexpr double kTurnMs = 1000;  // one round of the bright dot

  ActivityIndicator(Key, Engine& engine, float radius, Color color);
  static std::shared_ptr<ActivityIndicator> make(Engine& engine, float radius = 44,
                                                 Color color = kDefaultColor);

  void show();
  void hide();
  // The dot that leads, 0 to 11 clockwise from the top.
  [[nodiscard]] int leadingDot() const { return leading_; }

 private:
  static constexpr Color kDefaultColor{0.165f, 0.110f, 0.071f, 1};  // the palette's ink

  void start();
  void turn(double nowMs);

  std::unique_ptr<Scope> scope_;
  std::vector<std::shared_ptr<Circle>> dots_;
  TaskId frame_;
  double startMs_ = 0;
  int leading_ = 0;
};

}  // namespace varnolo::engine
