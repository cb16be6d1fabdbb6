/*
 * Draws a single-line text box whose text is edited only at its end. The program changes it
 * through setText and the keyboard through type and deleteBack; each stores the bytes in text_ and
 * then calls layout, which hands them to the text view and places the caret. Who has the keyboard
 * is recorded in the core of the TextFocus, held weakly here, so a field that outlives it simply
 * can't be focused. Creation takes two steps, because the listeners set in wire need
 * shared_from_this, which works only once make_shared has returned.
 */
#include "engine/widgets/text_field.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/text/utf8.hpp"
#include "engine/widgets/clip_mask.hpp"
#include "engine/widgets/widget_style.hpp"

namespace varnolo::engine {

namespace {

constexpr float kPadding = 24;  // between the box's edge and the text
constexpr float kCaretWidth = 4;
constexpr float kCaretHeightShare = 1.1f;  // of the font size
constexpr float kCaretGap = 2;             // between the text's end and the caret

// The bytes of `text` up to the character that would go past `count`.
std::size_t utf8PrefixBytes(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the first byte of a character counts. With count 2 and "aéb" (4 bytes), a and the first
    // byte of é raise `seen` to 2, the second byte of é is skipped, and b at index 3 finds `seen`
    // equal to 2, so the result is 3.
    if (!utf8::isContinuation(text[i]) && seen++ == count) return i;
  }
  return text.size();
}

}  // namespace

TextField::TextField(Key, Engine& engine, TextFocus& focus, TextFieldOptions options)
    : engine_(&engine),
      focus_(focus.core_),
      options_(std::move(options)),
      scope_(engine.makeScope()),
      clip_(std::make_shared<Group>()) {
  using namespace widget_style;
  // Read from the member, as the parameter has already been moved from.
  const Size size = options_.size;
  if (options_.background) {
    auto shadow =
        add<RectShape>(size, ShapeStyle{Color{kInk.r, kInk.g, kInk.b, kShadowAlpha}}, kCornerRadius);
    shadow->setPosition(kShadowOffset.x, kShadowOffset.y);
    add<RectShape>(size, ShapeStyle{kPaper, kInk, kOutlineWidth}, kCornerRadius);
  }

  // The same inner width as in layout: 640 leaves 592. A box narrower than its two paddings gets
  // 0, not a negative width.
  const Size inner{std::max(0.f, size.width - 2 * kPadding), size.height};
  insert(clip_);
  // The field's origin is its centre, so this moves the clip's origin to the left padding and the
  // top edge: (-296, -48) for 640 by 96. Inside the clip, x counts from the text's start and half
  // the height is the middle line.
  clip_->setPosition(-size.width / 2 + kPadding, -size.height / 2);
  clip_->setMask(rectangleMask(engine, inner));

  TextStyle placeholderStyle = options_.style;
  placeholderStyle.color = kInkSoft;
  placeholderStyle.wrapWidth = 0;
  // The caller's wrap width is overridden, since layout measures the text as one line.
  options_.style.wrapWidth = 0;
  placeholder_ = std::make_shared<Text>(engine.fonts(), options_.placeholder, placeholderStyle);
  textView_ = std::make_shared<Text>(engine.fonts(), "", options_.style);
  caret_ = std::make_shared<RectShape>(Size{kCaretWidth, options_.style.size * kCaretHeightShare},
                                       ShapeStyle{kAccent});
  for (const auto& t : {placeholder_, textView_}) {
    t->setAnchor(0, 0.5f);
    t->setPosition(0, size.height / 2);
    clip_->insert(t);
  }
  caret_->setAnchor(0, 0.5f);
  caret_->setPosition(0, size.height / 2);
  caret_->setVisible(false);
  clip_->insert(caret_);
}

TextField::~TextField() {
  // A field that goes while it has the keyboard puts the keyboard away; no event, as nobody is left to hear
  // it.
  const auto core = focus_.lock();
  // Compared by address, because the weak pointer no longer locks once the destructor runs.
  if (core && core->fieldAddress == this) {
    core->field.reset();
    core->fieldAddress = nullptr;
    if (core->setTextInput) core->setTextInput(false);
  }
}

std::shared_ptr<TextField> TextField::make(Engine& engine, TextFocus& focus, TextFieldOptions options) {
  auto field = std::make_shared<TextField>(Key{}, engine, focus, std::move(options));
  field->wire();
  return field;
}

void TextField::wire() {
  // The field stores this listener itself, so a strong pointer in it would keep the field alive
  // for good.
  const std::weak_ptr<TextField> weak = std::static_pointer_cast<TextField>(shared_from_this());
  // The box is the field's: a touch on it goes no further, and a tap gives it the keyboard.
  setTouchListener([](const TouchEvent&) { return true; });
  setTapListener([weak](const TapEvent&) {
    const auto field = weak.lock();
    if (field) field->setFocus(true);
    return field != nullptr;
  });
  layout();
}

Rect TextField::localBounds() const {
  const Size s = options_.size;
  return {-s.width / 2, -s.height / 2, s.width, s.height};
}

bool TextField::hits(Vec2 content) const {
  return localBounds().contains(toLocal(content));
}

bool TextField::focused() const {
  const auto core = focus_.lock();
  return core && core->fieldAddress == this;
}

void TextField::setFocus(bool focused) {
  const auto core = focus_.lock();
  // A repeated request ends here, so Began and Ended aren't sent twice for one change.
  if (!core || focused == (core->fieldAddress == this)) return;
  const auto keep =
      std::static_pointer_cast<TextField>(shared_from_this());  // a listener may remove the field
  if (!focused) {
    // The core is cleared before lose, so the Ended listener already sees the field without focus
    // and may set it anew.
    core->field.reset();
    core->fieldAddress = nullptr;
    if (core->setTextInput) core->setTextInput(false);
    lose();
    return;
  }
  // Taken before the core is overwritten. When the focus moves from one field to another the
  // platform's text input stays on; it is turned on only when no field had it.
  const auto previous = core->field.lock();
  core->field = keep;
  core->fieldAddress = this;
  TextFocus::Core::takeTextInput(core);
  if (previous) {
    previous->lose();
    if (core->fieldAddress != this) return;  // the old field's listener moved the focus on
  } else if (core->setTextInput) {
    core->setTextInput(true);
  }
  restartBlink();
  emit(TextFieldPhase::Began);
}

// Handles just the caret and the event. The caller must have updated the core first.
void TextField::lose() {
  scope_->cancel(blink_);
  caret_->setVisible(false);
  emit(TextFieldPhase::Ended);
}

void TextField::setText(std::string text) {
  if (options_.maxLength) text.resize(utf8PrefixBytes(text, *options_.maxLength));
  text_ = std::move(text);
  layout();
}

void TextField::type(const std::string& typed) {
  std::string accepted;
  std::size_t length = utf8::characterCount(text_);
  for (std::size_t i = 0; i < typed.size();) {
    // Takes one whole character at a time, so the limit never splits one. With a maximum of 5,
    // text "abc" and typed "d", newline, "ef", the newline is skipped, d and e fit, and f ends the
    // loop: "abcde".
    std::size_t end = i + 1;
    while (end < typed.size() && utf8::isContinuation(typed[end])) ++end;
    const std::string_view character(typed.data() + i, end - i);
    i = end;
    if (character == "\n" || character == "\r") continue;  // one line: enter submits instead
    if (options_.maxLength && length >= *options_.maxLength) break;
    accepted += character;
    ++length;
  }
  // Input of line breaks alone, or into a full field, changes nothing and so sends no event.
  if (accepted.empty()) return;
  text_ += accepted;
  layout();
  restartBlink();
  emit(TextFieldPhase::Editing);
}

void TextField::deleteBack() {
  if (text_.empty()) return;
  // One byte less may fall inside the last character: for "aé" (3 bytes) the limit is 2, and the
  // whole prefix is "a". The check for empty text above keeps size() - 1 from wrapping round.
  text_.resize(utf8::wholePrefix(text_, text_.size() - 1).size());
  layout();
  restartBlink();
  emit(TextFieldPhase::Editing);
}

void TextField::submit() {
  emit(TextFieldPhase::Submitted);
}

void TextField::layout() {
  textView_->setText(text_);
  placeholder_->setVisible(text_.empty());
  const float innerWidth = std::max(0.f, options_.size.width - 2 * kPadding);
  const float textWidth = textView_->width();
  // A text too long for the box shows its end, where the caret is.
  const float shift = std::max(0.f, textWidth + kCaretGap + kCaretWidth - innerWidth);
  // With an inner width of 592, a text 300 wide isn't shifted and has its caret at 302. One 700
  // wide shifts by 114, which puts the caret at 588 and its right edge exactly at 592.
  textView_->setX(-shift);
  caret_->setX(textWidth + kCaretGap - shift);
}

void TextField::restartBlink() {
  if (!focused()) return;
  // The old task goes first, so that one blink runs at a time. Each edit starts the interval again
  // with the caret shown, which keeps it steady during quick typing.
  scope_->cancel(blink_);
  caret_->setVisible(true);
  blink_ = scope_->repeat(
      kCaretBlinkMs, 0,
      [weak = std::weak_ptr<TextField>(std::static_pointer_cast<TextField>(shared_from_this()))] {
        if (const auto field = weak.lock()) field->caret_->setVisible(!field->caret_->visible());
      });
}

void TextField::emit(TextFieldPhase phase) {
  const auto listener = onEvent_;  // it may replace itself or remove the field
  if (listener) listener({phase, text_});
}

}  // namespace varnolo::engine
