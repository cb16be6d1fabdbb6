/*
 * Draws a small group through a real hidden window, captures it to a texture and reads the pixels
 * back to check size and orientation. Where no window can be opened the test is skipped and does
 * not fail.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "platform/clock.hpp"
#include "platform/desktop/sdl_image_codec.hpp"
#include "platform/desktop/sdl_window.hpp"

namespace varnolo::platform::desktop {
namespace {

// A group captured into a picture keeps its look: what lies where, upright, at the screen's resolution.
TEST(EngineCaptureTest, CapturedGroupIsUprightAndCoversItsBounds) {
  // Declared before the engine so that it is destroyed after it, as the engine is given this
  // window's graphics.
  std::unique_ptr<SdlWindow> window;
  try {
    window = SdlWindow::open({.width = 640, .height = 360, .title = "capture", .hidden = true});
  } catch (const std::runtime_error& e) {
    GTEST_SKIP() << "no window here: " << e.what();
  }
  ManualClock clock;
  SdlImageCodec images;
  DiskFileSystem files;
  engine::Engine engine(engine::EngineDevices{clock, window->graphics(), images, files, {}, nullptr});
  auto group = engine.stage().add<engine::Group>();
  group->setPosition(500, 300);
  // A red bar across the top of a blue square.
  group->add<engine::RectShape>(Size{200, 200}, engine::ShapeStyle{{0, 0, 1, 1}});
  auto bar = group->add<engine::RectShape>(Size{200, 40}, engine::ShapeStyle{{1, 0, 0, 1}});
  // Positions are centres, so the 40 high bar covers -100 to -60, the top fifth of the square.
  bar->setY(-80);

  const auto picture = engine.capture(*group.get());
  ASSERT_NE(picture, nullptr);
  const float ppu = engine.viewport().pixelsPerUnit;
  // The tolerance leaves room for rounding to whole pixels.
  EXPECT_NEAR(picture->width(), 200 * ppu, 1.5);
  EXPECT_NEAR(picture->height(), 200 * ppu, 1.5);
  const Bitmap pixels = window->graphics().readPixels(picture->id());
  // Takes fractions of the picture, so the checks hold at any resolution. A height of 0.08 is y
  // -84, inside the bar; 0.8 is y 60, in plain blue. An upside-down picture would swap neither
  // into red correctly.
  const auto at = [&](float fx, float fy) {
    const auto* p = pixels.row(static_cast<int>(fy * static_cast<float>(pixels.height))) +
                    static_cast<std::ptrdiff_t>(fx * static_cast<float>(pixels.width)) * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(0.5f, 0.08f), (std::array<int, 3>{255, 0, 0}));  // the bar stays on top
  EXPECT_EQ(at(0.5f, 0.8f), (std::array<int, 3>{0, 0, 255}));
}

}  // namespace
}  // namespace varnolo::platform::desktop
