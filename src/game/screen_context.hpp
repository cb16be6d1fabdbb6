#pragma once

#include <string>
#include <string_view>

#include "engine/engine.hpp"
#include "engine/text/text.hpp"
#include "game/foundation/audio_manager.hpp"
#include "game/foundation/texture_manager.hpp"
#include "platform/geometry.hpp"

namespace varnolo::game {

class Analytics;
class Game;
class NetworkFacade;
class PlayerState;
class DrawingReplayer;

// The few services a screen of the lobby or the round uses, handed to it when it is made. Everything here
// outlives the screens: the game owns the services, the server link owns the network.
struct ScreenContext {
  Game& game;
  engine::Engine& engine;
  TextureManager& textures;
  PlayerState& player;
  NetworkFacade& network;
  DrawingReplayer& replayer;
  AudioManager* audio = nullptr;   // none: the game runs silent
  Analytics* analytics = nullptr;  // none: events go nowhere

  // The visible content area: 1920 x 1080 on a 16:9 screen, wider or taller on others.
  [[nodiscard]] Size view() const { return engine.content(); }
  void play(Sound sound) const {
    if (audio != nullptr) audio->play(sound);
  }
  void log(std::string_view event) const;
  // A text style in one of the game's two fonts.
  [[nodiscard]] engine::TextStyle style(FontKey font, float size, Color color = {0, 0, 0, 1},
                                        engine::TextAlign align = engine::TextAlign::Center) const {
    engine::TextStyle s;
    s.font = std::string(textures.fontFileName(font));
    s.size = size;
    s.color = color;
    s.align = align;
    return s;
  }
  [[nodiscard]] engine::Fonts* fonts() const { return engine.fonts(); }
  // Whether the iOS layout's 100-unit shift applies: iOS with a visible area of at least 2336 x 1080.
  [[nodiscard]] bool wideIos() const;
};

}  // namespace varnolo::game
