#pragma once

#include <memory>

#include "engine/scene/scene.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scope.hpp"

namespace varnolo::game {

class Game;

// The first scene: the splash picture, an endless loading strip and a status line.
class LoadingScene final : public engine::Scene {
 public:
  static constexpr double kAnalyticsDelayMs = 5500;
  static constexpr double kDotIntervalMs = 1000;
  static constexpr int kDotsBeforeReset = 4;
  static constexpr float kStripScale = 0.5f;
  static constexpr float kStripHeightFraction = 0.92f;
  static constexpr float kStatusSize = 60;
  static constexpr float kStatusAboveBottom = 95;
  // One strip's width passes the bar in this time.
  static constexpr double kStripCycleMs = 1200;

  explicit LoadingScene(Game& game);

  void create(const std::any& params) override;
  void destroy() override;

  void setStatus(const std::string& text);

 private:
  void startDots();

  Game* game_;
  std::unique_ptr<engine::Scope> scope_;
  engine::Handle<engine::Text> status_;
  int dots_ = 0;
};

}  // namespace varnolo::game
