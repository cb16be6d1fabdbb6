/*
 * Sets up what a dialog stands on and tears it down again. The constructor loads the atlas, puts
 * the dimmer into a new group as its first child and adds the group to the stage; the helpers then
 * cut images from that one texture and insert them above the dimmer. The group itself is never
 * moved, so its children use screen coordinates, while content in a centred group uses offsets
 * from the middle.
 */
#include "game/dialogs/dialog_frame.hpp"

#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"

namespace varnolo::game {

DialogFrame::DialogFrame(const ScreenContext& context, Atlas atlas)
    : context_(&context),
      atlas_(atlas),
      texture_(context.textures.getTexture(atlas)),
      group_(std::make_shared<engine::Group>()) {
  const Size view = context.view();
  auto dimmer = group_->add<engine::RectShape>(view, engine::ShapeStyle{{0, 0, 0, kDimmerAlpha}});
  dimmer->setPosition(view.width / 2, view.height / 2);
  // Dialogs close only through their own buttons: the dimmer just keeps every touch from what lies beneath.
  dimmer->setTouchListener([listener = onDimmerTouch_](const engine::TouchEvent&) {
    // Read through the shared pointer at each touch, so a listener set after construction is
    // found, and an empty one is skipped.
    if (*listener) (*listener)();
    return true;
  });
  // Taps arrive as their own event, so they need their own `true` to stop here.
  dimmer->setTapListener([](const engine::TapEvent&) { return true; });
  context.engine.stage().insert(group_);
}

DialogFrame::~DialogFrame() {
  // The group leaves the stage before the atlas is freed, so nothing on screen still draws from
  // it.
  group_->removeFromParent();
  context_->textures.destroyTexture(atlas_);
}

Vec2 DialogFrame::centre() const {
  const Size view = context_->view();
  return {view.width / 2, view.height / 2};
}

std::shared_ptr<engine::Group> DialogFrame::centredGroup(engine::Group* parent) {
  auto inner = std::make_shared<engine::Group>();
  (parent != nullptr ? *parent : *group_).insert(inner);
  // Only a child of the frame's group is moved. Any other parent is expected to be centred
  // already; on a 720 wide view a second shift would put the group at 360 + 360 = 720, the right
  // edge.
  if (parent == nullptr || parent == group_.get()) inner->setPosition(centre().x, centre().y);
  return inner;
}

std::shared_ptr<engine::Image> DialogFrame::image(std::string_view frame) const {
  return TextureManager::newFrameImage(*texture_, frame);
}

engine::Handle<engine::Image> DialogFrame::base(engine::Group& into, float heightScale) const {
  auto b = into.insert(image("rewardbase"));
  b->setYScale(heightScale);
  return b;
}

engine::Handle<engine::Button> DialogFrame::button(engine::Group& into, std::string_view up,
                                                   std::string_view down, float x, float y,
                                                   float scale) const {
  auto b = engine::Button::make(image(up), image(down));
  b->setPosition(x, y);
  b->setScale(scale);
  return into.insert(b);
}

engine::Handle<engine::Button> DialogFrame::closeButton(Size baseSize, std::string_view up,
                                                        std::string_view down) const {
  const Vec2 c = centre();
  // With a 720x1280 view and a 600x400 base the button lands at x = 360 + 300 - 55 = 605 and y =
  // 640 - 200 - 30 = 410.
  auto b = button(*group_, up, down, c.x + baseSize.width / 2 - kCloseInsetX,
                  c.y - baseSize.height / 2 - kCloseRise, kCloseScale);
  // The context pointer is captured instead of `this`, so the press does not depend on the frame.
  const ScreenContext* context = context_;
  b->setOnPress([context] { context->play(Sound::CloseButton); });
  return b;
}

engine::TextStyle DialogFrame::style(float size, Color color) const {
  return context_->style(FontKey::Bold, size, color);
}

engine::Handle<engine::Text> DialogFrame::text(engine::Group& into, std::string content, float size,
                                               Color color, float x, float y, float wrapWidth) const {
  engine::TextStyle s = style(size, color);
  s.wrapWidth = wrapWidth;
  auto t = into.add<engine::Text>(context_->fonts(), std::move(content), s);
  t->setPosition(x, y);
  return t;
}

// Works in two passes, since widths are known only once the texts exist. Widths 40, 60 and 20 with
// gap 10 total 140; around centre 0 they start at -70, -20 and 50, and the last ends at 70.
void layRow(const DialogFrame& frame, engine::Group& into, const std::vector<TextPiece>& pieces, float size,
            float gap, float centreX, float y) {
  std::vector<engine::Handle<engine::Text>> made;
  float total = 0;
  for (const auto& piece : pieces) {
    auto t = frame.text(into, piece.text, size, piece.color, 0, y);
    t->setAnchor(0, 0.5f);
    total += t->width();
    made.push_back(t);
  }
  // The empty case is split off because size() - 1 is unsigned and would wrap to a huge number.
  total += gap * static_cast<float>(pieces.empty() ? 0 : pieces.size() - 1);
  float x = centreX - total / 2;
  for (auto& t : made) {
    t->setX(x);
    x += t->width() + gap;
  }
}

}  // namespace varnolo::game
