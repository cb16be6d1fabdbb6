#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/text/text.hpp"
#include "engine/widgets/button.hpp"
#include "game/foundation/texture_manager.hpp"
#include "game/screen_context.hpp"
#include "platform/geometry.hpp"

namespace varnolo::game {

// The dialogs' colours, from the game's palette.
namespace dialog_colors {
inline constexpr Color kInk = Color::rgb(0x2a1c12);
inline constexpr Color kGrey = Color::rgb(0x6b5340);
inline constexpr Color kOrange = Color::rgb(0xf08a26);
inline constexpr Color kRed = Color::rgb(0xd93636);
}  // namespace dialog_colors

// The frame every dialog is built in: its group above everything on screen, the dimmer under the dialog that
// takes every touch, and the atlas of its kind, loaded while the frame lives. Ending the frame removes the
// group with all it holds and frees the atlas. Positions given to the helpers are offsets from the screen's
// centre; the helpers put what they make into `into`, which sits at the centre too unless said otherwise.
class DialogFrame {
 public:
  static constexpr float kDimmerAlpha = 0.9f;
  static constexpr float kCloseScale = 0.8f;
  // The close button's centre, from the base's top-right corner.
  static constexpr float kCloseInsetX = 55;
  static constexpr float kCloseRise = 30;

  DialogFrame(const ScreenContext& context, Atlas atlas);
  DialogFrame(const DialogFrame&) = delete;
  DialogFrame& operator=(const DialogFrame&) = delete;
  ~DialogFrame();

  // Runs on every touch of the dimmer, which then takes the touch.
  void setOnDimmerTouch(std::function<void()> listener) { *onDimmerTouch_ = std::move(listener); }

  [[nodiscard]] engine::Group& group() const { return *group_; }
  [[nodiscard]] engine::Handle<engine::Group> handle() const { return group_; }
  [[nodiscard]] Atlas atlas() const { return atlas_; }
  [[nodiscard]] Vec2 centre() const;

  // A group at the screen's centre inside `parent` (the frame's group when none is given).
  std::shared_ptr<engine::Group> centredGroup(engine::Group* parent = nullptr);
  [[nodiscard]] std::shared_ptr<engine::Image> image(std::string_view frame) const;
  engine::Handle<engine::Image> base(engine::Group& into, float heightScale = 1) const;
  engine::Handle<engine::Button> button(engine::Group& into, std::string_view up, std::string_view down,
                                        float x, float y, float scale = 1) const;
  // On the top-right corner of a base of `baseSize` (after its scale) at the centre; plays the close sound
  // when pressed. It goes into the frame's group.
  engine::Handle<engine::Button> closeButton(Size baseSize, std::string_view up, std::string_view down) const;
  // A text in the dialogs' bold face, its centre at (x, y).
  engine::Handle<engine::Text> text(engine::Group& into, std::string content, float size, Color color,
                                    float x, float y, float wrapWidth = 0) const;
  [[nodiscard]] engine::TextStyle style(float size, Color color) const;

 private:
  const ScreenContext* context_;
  Atlas atlas_;
  std::shared_ptr<AtlasTexture> texture_;
  std::shared_ptr<engine::Group> group_;
  // Shared with the dimmer, which may outlive the frame by one dispatch.
  std::shared_ptr<std::function<void()>> onDimmerTouch_ = std::make_shared<std::function<void()>>();
};

// Pieces of text laid side by side, each in its own colour, the whole row centred on `centreX`.
struct TextPiece {
  std::string text;
  Color color;
};
void layRow(const DialogFrame& frame, engine::Group& into, const std::vector<TextPiece>& pieces, float size,
            float gap, float centreX, float y);

}  // namespace varnolo::game
