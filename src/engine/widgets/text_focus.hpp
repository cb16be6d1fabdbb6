#pragma once

#include <functional>
#include <memory>

#include "engine/core/handle.hpp"

namespace varnolo::engine {

class Engine;
class TextField;

// Which text field has the keyboard: at most one at a time. When one of its fields takes the keyboard it
// takes the engine's text input and its text keys (deleteBack, enter) for that field, and it turns the
// platform's text input on and off with `setTextInput` (by default the engine's `textInput`). Whoever makes
// fields owns one; it must not outlive the engine, and fields may outlive it (they then take no more input).
// A focus that goes gives back the engine's text input only while it still holds it.
class TextFocus {
 public:
  explicit TextFocus(Engine& engine, std::function<void(bool on)> setTextInput = {});
  TextFocus(const TextFocus&) = delete;
  TextFocus& operator=(const TextFocus&) = delete;
  ~TextFocus();

  [[nodiscard]] Handle<TextField> focused() const;
  // Takes the keyboard from whichever field has it.
  void clear();

 private:
  friend class TextField;
  struct Core {
    Engine* engine;
    std::function<void(bool)> setTextInput;
    std::weak_ptr<TextField> field;
    const TextField* fieldAddress = nullptr;  // still known while the field's destructor runs

    // The engine's text input and text keys now go to this focus's field.
    static void takeTextInput(const std::shared_ptr<Core>& core);
  };
  std::shared_ptr<Core> core_;
};

}  // namespace varnolo::engine
