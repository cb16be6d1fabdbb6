#include "bare_window.hpp"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/desktop/gles_graphics.hpp"
#include "platform/desktop/sdl_window.hpp"

namespace varnolo::bench {
namespace {

constexpr int kFrameEveryMs = 1000;

// The peak resident size so far, in kB, from the kernel's account of this process; 0 when unknown.
long peakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(line.find_first_of("0123456789")));
  }
  return 0;
}

}  // namespace

int runBareWindow(double seconds) {
  std::unique_ptr<platform::desktop::SdlWindow> window;
  try {
    // The game's own window: its default size, shown.
    window = platform::desktop::SdlWindow::open(platform::desktop::SdlWindow::Options{});
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  auto& graphics = window->graphics();
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    graphics.begin({}, {1, 1, 1, 1});
    graphics.end();
    if (window->waitForEvent(kFrameEveryMs)) {
      while (window->poll()) {
      }
    }
  }
  std::printf("bare window: peak resident %ld kB\n", peakResidentKb());
  return 0;
}

}  // namespace varnolo::bench
