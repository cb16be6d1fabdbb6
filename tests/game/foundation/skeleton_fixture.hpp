/*
 * Lets tests step a real engine by hand: advance() moves the clock and the engine together, the
 * listener gathers error messages on the way, and the destructor reports them.
 */
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "platform/clock.hpp"
#include "platform/desktop/sdl_image_codec.hpp"
#include "platform/files.hpp"
#include "platform/standin/null_graphics.hpp"

namespace varnolo::game {

// An engine on a manual clock over the built resources, drawing nothing; errors in the loop fail the test.
class SkeletonFixture : public ::testing::Test {
 protected:
  SkeletonFixture()
      : engine_(engine::EngineDevices{clock_, graphics_, images_, files_, {VARNOLO_RES_DIR, {}, {}}}) {
    engine_.setErrorListener([this](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        errors_.emplace_back(ex.what());
      }
    });
  }
  ~SkeletonFixture() override {
    // The fixture is destroyed while its test is still running, so these failures count against
    // that test.
    for (const auto& e : errors_) ADD_FAILURE() << "error in the loop: " << e;
  }
  void advance(double ms) { engine_.advance(ms, clock_); }

  // The constructor passes these devices to the engine, so they have to stay declared before
  // engine_.
  platform::ManualClock clock_;
  platform::NullGraphics graphics_;
  platform::desktop::SdlImageCodec images_;
  platform::DiskFileSystem files_;
  engine::Engine engine_;
  std::vector<std::string> errors_;
};

}  // namespace varnolo::game
