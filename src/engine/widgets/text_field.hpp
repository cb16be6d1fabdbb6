#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/group.hpp"
#include "engine/display/shapes.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scope.hpp"
#include "engine/widgets/text_focus.hpp"
#include "engine/widgets/widget_style.hpp"

namespace varnolo::engine {

class Engine;

struct TextFieldOptions {
  Size size{640, 96};
  TextStyle style{widget_style::kFont, 44, widget_style::kInk};  // the typed text's font, size and colour
  std::string placeholder;
  std::optional<std::size_t> maxLength;  // in characters
  bool background = true;                // false: only the text and caret, over whatever lies beneath
};

enum class TextFieldPhase { Began, Editing, Submitted, Ended };

struct TextFieldEvent {
  TextFieldPhase phase = TextFieldPhase::Editing;
  std::string text;  // the field's whole text after the event
};

// A single-line text box drawn on paper: a tap gives it the keyboard (through the TextFocus it was made
// with), a caret blinks at the end of the text while it has it, and a text longer than the box scrolls left
// to keep the caret in view. Events come as phones send them: Began on focus, Editing for every change that
// typing makes, Submitted on enter, Ended when the focus goes. Its origin is its centre. Made only through
// `make`.
class TextField final : public Group {
  struct Key {
    explicit Key() = default;
  };

 public:
  TextField(Key, Engine& engine, TextFocus& focus, TextFieldOptions options);
  ~TextField() override;
  static std::shared_ptr<TextField> make(Engine& engine, TextFocus& focus, TextFieldOptions options);

  void setListener(std::function<void(const TextFieldEvent&)> listener) { onEvent_ = std::move(listener); }

  [[nodiscard]] const std::string& text() const { return text_; }
  // Sets the text without an Editing event, as a program's change is no typing; cut to the maximum length.
  void setText(std::string text);

  void setFocus(bool focused);
  [[nodiscard]] bool focused() const;

  [[nodiscard]] Size size() const override { return options_.size; }
  [[nodiscard]] Rect localBounds() const override;
  [[nodiscard]] bool hits(Vec2 content) const override;

  static constexpr double kCaretBlinkMs = 530;

 private:
  friend class TextFocus;
  void wire();
  // Typing, from the focus.
  void type(const std::string& typed);
  void deleteBack();
  void submit();
  void lose();
  void layout();
  void restartBlink();
  void emit(TextFieldPhase phase);

  Engine* engine_;
  std::weak_ptr<TextFocus::Core> focus_;
  TextFieldOptions options_;
  std::unique_ptr<Scope> scope_;  // the caret's blink
  std::shared_ptr<Group> clip_;
  std::shared_ptr<Text> textView_;
  std::shared_ptr<Text> placeholder_;
  std::shared_ptr<RectShape> caret_;
  std::string text_;
  TaskId blink_;
  std::function<void(const TextFieldEvent&)> onEvent_;
};

}  // namespace varnolo::engine
