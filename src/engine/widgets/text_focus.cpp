/*
 * Sends the engine's text and key input to the field that has the focus. Fields write themselves
 * into the shared core when they gain or lose it, and the listeners look the field up there on
 * each event.
 */
#include "engine/widgets/text_focus.hpp"

#include "engine/engine.hpp"
#include "engine/widgets/text_field.hpp"

namespace varnolo::engine {

TextFocus::TextFocus(Engine& engine, std::function<void(bool on)> setTextInput)
    : core_(std::make_shared<Core>(Core{&engine, std::move(setTextInput), {}, nullptr})) {
  // The engine's function may be empty too, so callers test it before each use.
  if (!core_->setTextInput) core_->setTextInput = engine.textInput();
}

TextFocus::~TextFocus() {
  core_->engine->releaseTextListeners(core_.get());
  if (core_->fieldAddress != nullptr && core_->setTextInput) core_->setTextInput(false);
}

void TextFocus::Core::takeTextInput(const std::shared_ptr<Core>& core) {
  const std::weak_ptr<Core> weak = core;
  core->engine->setTextListeners(
      core.get(),
      [weak](const std::string& text) {
        // The engine keeps these listeners, so they hold the core weakly and do nothing once the
        // focus is gone.
        const auto c = weak.lock();
        if (!c) return;
        if (const auto target = c->field.lock()) target->type(text);
      },
      [weak](const platform::KeyEvent& key) {
        const auto c = weak.lock();
        const auto target = c ? c->field.lock() : nullptr;
        // Only a press counts, so releasing the key doesn't delete or submit again.
        if (!target || key.phase != platform::KeyEvent::Phase::Down) return false;
        if (key.keyName == "deleteBack") {
          target->deleteBack();
          return true;
        }
        if (key.keyName == "enter") {
          target->submit();
          return true;
        }
        return false;
      });
}

Handle<TextField> TextFocus::focused() const {
  return core_->field.lock();
}

void TextFocus::clear() {
  if (const auto field = core_->field.lock()) field->setFocus(false);
}

}  // namespace varnolo::engine
