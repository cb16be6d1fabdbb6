#include "engine/widgets/text_focus.hpp"

#include "engine/engine.hpp"
#include "engine/widgets/text_field.hpp"

namespace varnolo::engine {

TextFocus::TextFocus(Engine& engine, std::function<void(bool on)> setTextInput)
    : core_(std::make_shared<Core>(Core{&engine, std::move(setTextInput), {}, nullptr})) {
  const std::weak_ptr<Core> weak = core_;
  engine.setTextInputListener([weak](const std::string& text) {
    const auto core = weak.lock();
    if (!core) return;
    if (const auto field = core->field.lock()) field->type(text);
  });
  engine.setTextKeyListener([weak](const platform::KeyEvent& key) {
    const auto core = weak.lock();
    const auto field = core ? core->field.lock() : nullptr;
    if (!field || key.phase != platform::KeyEvent::Phase::Down) return false;
    if (key.keyName == "deleteBack") {
      field->deleteBack();
      return true;
    }
    if (key.keyName == "enter") {
      field->submit();
      return true;
    }
    return false;
  });
}

TextFocus::~TextFocus() {
  core_->engine->setTextInputListener({});
  core_->engine->setTextKeyListener({});
  if (core_->fieldAddress != nullptr && core_->setTextInput) core_->setTextInput(false);
}

Handle<TextField> TextFocus::focused() const {
  return core_->field.lock();
}

void TextFocus::clear() {
  if (const auto field = core_->field.lock()) field->setFocus(false);
}

}  // namespace varnolo::engine
