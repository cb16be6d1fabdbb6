#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/time/scope.hpp"
#include "game/screen_context.hpp"
#include "platform/geometry.hpp"

namespace varnolo::game {

class HeartBar;

// Heart gifting from a heart button: taps gather into one batch per screen, sent one second after the last.
// The screen's differences are parameters: where the hearts-sent animation plays and the analytics name.
class HeartGifting {
 public:
  explicit HeartGifting(const ScreenContext& context);
  HeartGifting(const HeartGifting&) = delete;
  HeartGifting& operator=(const HeartGifting&) = delete;
  ~HeartGifting();

  struct Tap {
    std::string receiver;
    engine::Handle<engine::Group> animationParent;  // may be gone by the time the tap is handled
    Vec2 animationAt;
    std::string_view analyticsName;
  };
  // One tap of a heart button, shown on `bar`.
  void sendLoveBtn(const Tap& tap, HeartBar& bar);

  // Hearts tapped since the last batch went out, by receiver.
  [[nodiscard]] const std::map<std::string, std::int64_t>& pending() const { return heartSendArr_; }

 private:
  std::map<std::string, std::int64_t> heartSendArr_;
};

}  // namespace varnolo::game
