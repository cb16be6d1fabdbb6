#include "platform/desktop/sdl_window.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace varnolo::platform::desktop {

namespace {

// The GL driver keeps what it reads at start-up until the process ends, after its library is gone: the leak
// checker would blame us for it.
class DriverStartUp {
 public:
  DriverStartUp() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
  }
  DriverStartUp(const DriverStartUp&) = delete;
  DriverStartUp& operator=(const DriverStartUp&) = delete;
  ~DriverStartUp() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }
};

// A window's pictures are megabytes each: decoded atlases, and the GL driver's own copy of every texture.
// glibc's allocator raises its threshold for giving a block a mapping of its own to the size of the largest
// such block freed, so once the first atlas is let go the next ones come from the heap, which seldom
// shrinks, and the peak memory of a screen change depends on the order in which threads freed their blocks.
// A fixed threshold gives every large block its own mapping, handed back to the system when it is freed.
void mapLargeBlocksApart() {
#if defined(__GLIBC__)
  constexpr int kOwnMappingFromBytes = 1 << 20;
  mallopt(M_MMAP_THRESHOLD, kOwnMappingFromBytes);
#endif
}

// Below this the layouts of the landscape screens stop making sense.
constexpr int kMinimumWidth = 480;
constexpr int kMinimumHeight = 270;
// Where the video driver cannot sleep until an event (no display), SDL would look every millisecond, which
// costs a minimised game more than it may use; we look this often instead.
constexpr int kPollSliceMs = 10;

std::string lowerKeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

// Phone names for the keys that a phone has, desktop names for the rest; empty for a key without a name.
std::string keyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "back";
    case SDLK_VOLUMEUP:
      return "volumeUp";
    case SDLK_VOLUMEDOWN:
      return "volumeDown";
    case SDLK_BACKSPACE:
      return "deleteBack";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "enter";
    default:
      return lowerKeyName(key);
  }
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const Options& options) {
  mapLargeBlocksApart();
  const DriverStartUp startUp;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("no display: ") + SDL_GetError());
  // The first click on a window in the background is a touch too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* window = SDL_CreateWindow(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
  if (window == nullptr) {
    const std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("no display: " + error);
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    const std::string error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("no OpenGL ES 2 context: " + error);
  }
  try {
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, context));
  } catch (const std::exception& e) {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(std::string("no usable OpenGL ES 2 context: ") + e.what());
  }
}

void SdlWindow::makeCurrent() {
  SDL_GL_MakeCurrent(window_, context_);
}

SdlWindow::SdlWindow(SDL_Window* window, void* context) : window_(window), context_(context) {
  const std::string driver = SDL_GetCurrentVideoDriver();
  driverWaits_ = driver != "offscreen" && driver != "dummy";
  SDL_GL_MakeCurrent(window_, context_);
  // The game paces its frames itself.
  SDL_GL_SetSwapInterval(0);
  // Never above the size asked for: a surface without a screen keeps the size it was made with.
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_SetWindowMinimumSize(window_, std::min(w, kMinimumWidth), std::min(h, kMinimumHeight));
  // Text arrives only while a text field asks for it, as with a phone's keyboard.
  SDL_StopTextInput();
  graphics_ = std::make_unique<GlesGraphics>(window_);
}

SdlWindow::~SdlWindow() {
  graphics_.reset();
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::optional<Event> SdlWindow::poll() {
  SDL_Event e;
  while (pending_.empty() && SDL_PollEvent(&e) != 0) translate(e);
  if (pending_.empty()) return std::nullopt;
  Event next = std::move(pending_.front());
  pending_.pop_front();
  return next;
}

bool SdlWindow::waitForEvent(int ms) {
  if (!pending_.empty()) return true;
  const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(ms, 0));
  for (;;) {
    const Uint64 now = SDL_GetTicks64();
    const int left = now >= deadline ? 0 : static_cast<int>(deadline - now);
    SDL_Event e;
    if (driverWaits_) {
      if (SDL_WaitEventTimeout(&e, left) == 0) return false;
      translate(e);
    } else if (SDL_PollEvent(&e) != 0) {
      translate(e);
    } else if (left == 0) {
      return false;
    } else {
      SDL_Delay(static_cast<Uint32>(std::min(left, kPollSliceMs)));
      continue;
    }
    // An event that means nothing to us does not end the wait early.
    if (!pending_.empty()) return true;
    if (SDL_GetTicks64() >= deadline) return false;
  }
}

Size SdlWindow::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::setTitle(const char* title) {
  SDL_SetWindowTitle(window_, title);
}
void SdlWindow::startTextInput() {
  SDL_StartTextInput();
}
void SdlWindow::stopTextInput() {
  SDL_StopTextInput();
}

Vec2 SdlWindow::toDrawable(int x, int y) const {
  const Size logical = size();
  const Size pixels = graphics_->drawableSize();
  const float sx = logical.width > 0 ? pixels.width / logical.width : 1;
  const float sy = logical.height > 0 ? pixels.height / logical.height : 1;
  return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

void SdlWindow::setSuspended(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  if (suspended) pointerDown_ = false;
  pending_.emplace_back(suspended ? AppEvent::Suspend : AppEvent::Resume);
}

void SdlWindow::translate(const SDL_Event& e) {
  using Phase = PointerEvent::Phase;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT) return;
      pointerDown_ = true;
      {
        const Vec2 p = toDrawable(e.button.x, e.button.y);
        pending_.emplace_back(PointerEvent{Phase::Began, p.x, p.y});
      }
      return;
    case SDL_MOUSEMOTION:
      if (!pointerDown_) return;
      {
        const Vec2 p = toDrawable(e.motion.x, e.motion.y);
        pending_.emplace_back(PointerEvent{Phase::Moved, p.x, p.y});
      }
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || !pointerDown_) return;
      pointerDown_ = false;
      {
        const Vec2 p = toDrawable(e.button.x, e.button.y);
        pending_.emplace_back(PointerEvent{Phase::Ended, p.x, p.y});
      }
      return;
    case SDL_MOUSEWHEEL: {
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      const Vec2 p = toDrawable(mx, my);
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      pending_.emplace_back(WheelEvent{p.x, p.y, e.wheel.preciseX * flip, e.wheel.preciseY * flip});
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      std::string name = keyName(e.key.keysym.sym);
      if (name.empty()) return;
      pending_.emplace_back(
          KeyEvent{std::move(name), e.type == SDL_KEYDOWN ? KeyEvent::Phase::Down : KeyEvent::Phase::Up});
      return;
    }
    case SDL_TEXTINPUT:
      pending_.emplace_back(TextInputEvent{e.text.text});
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      setSuspended(true);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      setSuspended(false);
      return;
    case SDL_QUIT:
      pending_.emplace_back(AppEvent::Quit);
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
          setSuspended(true);
          return;
        case SDL_WINDOWEVENT_RESTORED:
          setSuspended(false);
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          pending_.emplace_back(ResizeEvent{});
          return;
        default:
          return;
      }
    default:
      return;
  }
}

}  // namespace varnolo::platform::desktop
