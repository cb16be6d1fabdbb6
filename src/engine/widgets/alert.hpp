#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.hpp"
#include "engine/time/scope.hpp"

namespace varnolo::engine {

class Engine;
class Button;

struct AlertContent {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;  // one to three, left to right; none gives a single "OK"
};

// A modal card over everything on the stage: a dimmed page that swallows every touch, a title, the message
// wrapped to the card and a row of buttons. Pressing one removes the alert and then calls back with the
// button's index. Its origin is the content's top-left corner.
class Alert final : public Group {
  struct Key {
    explicit Key() = default;
  };

 public:
  static constexpr std::size_t kMaxButtons = 3;

  Alert(Key, Engine& engine, const AlertContent& body);
  // Puts a new alert on top of the stage.
  static Handle<Alert> show(Engine& engine, const AlertContent& body,
                            std::function<void(int index)> onChoice);

  // Removes the alert without calling back.
  void dismiss();
  [[nodiscard]] const std::vector<Handle<Button>>& buttons() const { return buttons_; }

 private:
  void choose(int index);

  std::unique_ptr<Scope> scope_;  // the card's entrance
  std::shared_ptr<Group> card_;
  std::vector<Handle<Button>> buttons_;
  std::function<void(int)> onChoice_;
};

}  // namespace varnolo::engine
