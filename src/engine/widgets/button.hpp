#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/text/text.hpp"

namespace varnolo::engine {

class Engine;
class Fonts;

// One look of a button: a frame of an atlas (or a whole picture) and its name, drawn at its pixel size unless
// a size is given.
struct ButtonFrame {
  TextureRegion region;
  std::string name;
  std::optional<Size> size;
};

// What happened to a button. Released is a release over the button; Cancelled ends every other press: a
// release outside, a scroll view taking the touch, the button being disabled while held.
enum class ButtonPhase { Pressed, Released, Cancelled };

// A pressable picture. It shows its pressed look while a finger that went down on it is over it, holds the
// touch focus from the press to the end of the touch, and ignores touches that began elsewhere. Its origin is
// its centre; the looks and the label are centred on it. Made only through `make`, which wires its listeners.
class Button final : public Group {
  struct Key {
    explicit Key() = default;
  };

 public:
  // Both looks are display objects of any kind (images, shapes); the pressed one is hidden until a press.
  Button(Key, std::shared_ptr<DisplayObject> up, std::shared_ptr<DisplayObject> down);

  static std::shared_ptr<Button> make(std::shared_ptr<DisplayObject> up, std::shared_ptr<DisplayObject> down);
  static std::shared_ptr<Button> make(const ButtonFrame& up, const ButtonFrame& down);
  // From two picture files; nothing when either cannot be loaded.
  static std::shared_ptr<Button> fromFiles(Engine& engine, const std::filesystem::path& up,
                                           const std::filesystem::path& down);

  void setOnPress(std::function<void()> listener) { onPress_ = std::move(listener); }
  // Only for a release over the button.
  void setOnRelease(std::function<void()> listener) { onRelease_ = std::move(listener); }
  void setOnEvent(std::function<void(ButtonPhase)> listener) { onEvent_ = std::move(listener); }

  // A disabled button lets touches through to what lies beneath; `dim` shows it faded.
  void setEnabled(bool enabled, bool dim = true);
  [[nodiscard]] bool enabled() const { return enabled_; }
  [[nodiscard]] bool pressed() const { return pressed_; }

  // Stretches both looks (pictures and rectangles); a button starts at its up look's size.
  void setSize(Size size);
  // A text over the looks, replacing the one before; it moves down with the pressed look by `pressedDrop`.
  Handle<Text> setText(Fonts* fonts, std::string text, TextStyle style, float pressedDrop = 0);
  [[nodiscard]] Handle<Text> text() const { return label_; }

  // The up look's name: the atlas frame the script driver taps.
  [[nodiscard]] std::string label() const override;
  [[nodiscard]] Handle<DisplayObject> upLook() const { return up_; }
  [[nodiscard]] Handle<DisplayObject> downLook() const { return down_; }

 private:
  void wire();
  bool onTouch(const TouchEvent& event);
  void showPressed(bool pressed);
  void fire(ButtonPhase phase);

  std::shared_ptr<DisplayObject> up_;
  std::shared_ptr<DisplayObject> down_;
  std::shared_ptr<Text> label_;
  float labelDrop_ = 0;
  bool enabled_ = true;
  bool tracking_ = false;  // a touch began on the button and has not ended
  bool pressed_ = false;
  std::function<void()> onPress_;
  std::function<void()> onRelease_;
  std::function<void(ButtonPhase)> onEvent_;
};

}  // namespace varnolo::engine
