#pragma once

#include <deque>
#include <memory>
#include <optional>

#include "platform/desktop/gles_graphics.hpp"
#include "platform/window.hpp"

struct SDL_Window;
union SDL_Event;

namespace varnolo::platform::desktop {

// The desktop window: resizable, high-density aware, landscape, drawing through OpenGL ES 2. The mouse is the
// touch, Escape is the back key, minimising and restoring are suspend and resume. Pointer positions are in
// drawable pixels, the same pixels the graphics draw in.
class SdlWindow final : public Window {
 public:
  struct Options {
    int width = 1280;  // logical size
    int height = 720;
    const char* title = "Varnolo";
    bool hidden = false;
  };

  // Throws std::runtime_error with one line when there is no display or no OpenGL ES 2 context.
  static std::unique_ptr<SdlWindow> open(const Options& options);
  static std::unique_ptr<SdlWindow> open() { return open(Options{}); }

  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow() override;

  std::optional<Event> poll() override;
  bool waitForEvent(int ms) override;
  GlesGraphics& graphics() override { return *graphics_; }
  [[nodiscard]] Size size() const override;
  void setTitle(const char* title) override;
  // Makes this window's drawing context the current one (a process with several windows draws into each in
  // turn).
  void makeCurrent();
  void startTextInput() override;
  void stopTextInput() override;

  [[nodiscard]] SDL_Window* handle() const { return window_; }

 private:
  SdlWindow(SDL_Window* window, void* context);
  // Turns one SDL event into ours; most give one, a key gives none or one.
  void translate(const SDL_Event& e);
  [[nodiscard]] Vec2 toDrawable(int x, int y) const;
  void setSuspended(bool suspended);

  SDL_Window* window_;
  void* context_;
  std::unique_ptr<GlesGraphics> graphics_;
  std::deque<Event> pending_;
  bool pointerDown_ = false;
  bool suspended_ = false;
  bool driverWaits_ = true;  // whether SDL can sleep until the next event
};

}  // namespace varnolo::platform::desktop
