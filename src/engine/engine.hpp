#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/stage.hpp"
#include "engine/input/touch_router.hpp"
#include "engine/scene/scene.hpp"
#include "engine/time/scheduler.hpp"
#include "engine/time/scope.hpp"
#include "engine/time/transitions.hpp"
#include "platform/clock.hpp"
#include "platform/events.hpp"
#include "platform/files.hpp"
#include "platform/graphics.hpp"
#include "platform/images.hpp"

namespace varnolo::engine {

class Fonts;

// What the engine runs on; every piece is owned by the caller and outlives the engine.
struct EngineDevices {
  platform::Clock& clock;
  platform::Graphics& graphics;
  platform::ImageCodec& images;
  platform::FileSystem& files;
  platform::Directories directories;
  Fonts* fonts = nullptr;  // none: texts measure and draw as empty
  // Turns the platform's text input on while a text field has the keyboard; none: text always arrives.
  std::function<void(bool on)> textInput = {};
};

// The event loop's heart: the stage with the scene layer under the top-level groups, the timers, transitions
// and frame listeners, the scenes, touch routing and drawing. Everything it runs is guarded: what a callback
// throws goes to the error listener, and the loop goes on.
class Engine {
 public:
  static constexpr double kFrameMs = 1000.0 / 30;

  explicit Engine(EngineDevices devices);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  [[nodiscard]] Stage& stage() { return *stage_; }
  // Scene views live here, below every group that a screen puts on the stage directly.
  [[nodiscard]] Group& sceneLayer() { return *sceneLayer_; }
  [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
  [[nodiscard]] Transitions& transitions() { return transitions_; }
  [[nodiscard]] SceneManager& scenes() { return *scenes_; }
  [[nodiscard]] TouchRouter& touches() { return touches_; }
  [[nodiscard]] std::unique_ptr<Scope> makeScope() {
    return std::make_unique<Scope>(scheduler_, transitions_);
  }

  [[nodiscard]] platform::Clock& clock() const { return devices_.clock; }
  [[nodiscard]] platform::Graphics& graphics() const { return devices_.graphics; }
  [[nodiscard]] platform::FileSystem& files() const { return devices_.files; }
  [[nodiscard]] const platform::Directories& directories() const { return devices_.directories; }
  [[nodiscard]] Fonts* fonts() const { return devices_.fonts; }
  [[nodiscard]] const std::function<void(bool on)>& textInput() const { return devices_.textInput; }

  // Milliseconds since the engine started, as frame events and timers count them.
  [[nodiscard]] double timeMs() const;

  using ErrorListener = std::function<void(std::exception_ptr)>;
  void setErrorListener(ErrorListener listener) { onError_ = std::move(listener); }
  void reportError(std::exception_ptr error);
  // Runs work that calls into the game from outside the engine's own dispatch (a service's poll): what it
  // throws goes to the error listener, as from any timer or touch.
  void runReporting(const std::function<void()>& work);

  // Keys: the listener says whether it consumed the key.
  void setKeyListener(std::function<bool(const platform::KeyEvent&)> listener) {
    onKey_ = std::move(listener);
  }
  void addAppListener(std::function<void(platform::AppEvent)> listener) {
    appListeners_.push_back(std::move(listener));
  }
  // Typed text, and keys before the key listener (the focused text field's deleteBack and enter). `owner`
  // names who set them; releasing them takes effect only for the owner that set them last, so a keyboard
  // focus that goes never silences a newer one.
  void setTextListeners(const void* owner, std::function<void(const std::string&)> text,
                        std::function<bool(const platform::KeyEvent&)> keys) {
    textOwner_ = owner;
    onText_ = std::move(text);
    onTextKey_ = std::move(keys);
  }
  void releaseTextListeners(const void* owner) {
    if (owner != textOwner_) return;
    textOwner_ = nullptr;
    onText_ = {};
    onTextKey_ = {};
  }
  // Hands one platform event to the listeners; returns whether a key was consumed.
  bool handle(const platform::Event& event);

  // One turn of the loop: due timers, transitions, the frame event.
  void step();
  // Draws the stage when it changed since the last drawing (or always with `force`); returns whether it drew.
  bool render(bool force = false);
  // Runs frames on the caller's clock up to `ms` later: for a manual clock (tests, scripts).
  void advance(double ms, platform::ManualClock& clock);

  // The content area of the screen and where it lies on the window. The content size is fixed at start, as
  // on a phone; a resized window letterboxes it anew.
  [[nodiscard]] const Viewport& viewport() const { return viewport_; }
  void resize(Size drawablePixels);
  [[nodiscard]] Size content() const { return viewport_.content; }

  // Pictures from files; nothing for a missing or broken file.
  [[nodiscard]] std::shared_ptr<Texture> loadTexture(const std::filesystem::path& file);
  [[nodiscard]] std::shared_ptr<Texture> makeTexture(const Bitmap& bitmap);
  // One plain white texture for the whole run: shapes draw with it and rectangle masks stretch it.
  [[nodiscard]] const std::shared_ptr<Texture>& whiteTexture();
  // Draws `object` (as it stands on the stage) into a new texture covering its content bounds, at the
  // screen's resolution.
  [[nodiscard]] std::shared_ptr<Texture> capture(const DisplayObject& object);
  // The same for `area` of the content (what lies outside it is cut off, what lies off the screen is kept).
  [[nodiscard]] std::shared_ptr<Texture> capture(const DisplayObject& object, Rect area);
  // Draws `object` (as it stands on the stage) over what a captured `target` holds, whose pixels cover
  // `area` of the content: adds strokes to a flattened picture without drawing the picture again.
  void drawOnto(const Texture& target, Rect area, const DisplayObject& object);
  // The last frame's pixels.
  [[nodiscard]] Bitmap screenshot();

 private:
  void drawInto(platform::TextureId target, const Affine& toTarget, const DisplayObject* only,
                bool keepTarget = false);

  EngineDevices devices_;
  double startMs_;
  ErrorListener onError_;
  Scheduler scheduler_;
  Transitions transitions_;
  std::shared_ptr<Stage> stage_;
  std::shared_ptr<Group> sceneLayer_;
  std::unique_ptr<SceneManager> scenes_;
  TouchRouter touches_;
  Viewport viewport_;
  std::function<bool(const platform::KeyEvent&)> onKey_;
  const void* textOwner_ = nullptr;
  std::function<void(const std::string&)> onText_;
  std::function<bool(const platform::KeyEvent&)> onTextKey_;
  std::vector<std::function<void(platform::AppEvent)>> appListeners_;
  double lastFrameMs_ = 0;
  std::shared_ptr<Texture> white_;
};

}  // namespace varnolo::engine
