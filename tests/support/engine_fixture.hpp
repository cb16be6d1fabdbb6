#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/images.hpp"
#include "platform/standin/null_graphics.hpp"

namespace varnolo::testing {

// Decodes nothing: for engine tests that need no pictures.
class NoImages final : public platform::ImageCodec {
 public:
  std::optional<Bitmap> decode(std::string_view) override { return std::nullopt; }
  bool writePng(const Bitmap&, const std::filesystem::path&) override { return false; }
};

// An engine on a manual clock that draws nothing. Every error that reaches the loop fails the test unless the
// test said it expects errors.
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() : engine_(engine::EngineDevices{clock_, graphics_, images_, files_, {}, nullptr}) {
    engine_.setErrorListener([this](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        errors_.emplace_back(ex.what());
      } catch (...) {
        errors_.emplace_back("unknown error");
      }
    });
  }
  ~EngineFixture() override {
    if (!expectErrors_) {
      for (const auto& e : errors_) ADD_FAILURE() << "unexpected error in the loop: " << e;
    }
  }

  void advance(double ms) { engine_.advance(ms, clock_); }
  engine::Engine& engine() { return engine_; }
  [[nodiscard]] engine::Group& stage() { return engine_.stage(); }

  platform::ManualClock clock_;
  platform::NullGraphics graphics_;
  NoImages images_;
  platform::DiskFileSystem files_;
  engine::Engine engine_;
  std::vector<std::string> errors_;
  bool expectErrors_ = false;
};

}  // namespace varnolo::testing
