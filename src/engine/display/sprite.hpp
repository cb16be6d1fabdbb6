#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"

namespace varnolo::engine {

class Engine;
class Scope;

// One animation of a sprite: its frames in order, the time they take together and how often they play.
struct SpriteSequence {
  std::string name;
  std::vector<TextureRegion> frames;
  std::vector<std::string> labels;  // the frames' atlas names, when known
  double timeMs = 1000;
  int loopCount = 0;  // 0: for ever
};

// A picture that steps through the frames of its current sequence on the frame clock.
class Sprite final : public DisplayObject {
  struct Key {
    explicit Key() = default;
  };

 public:
  Sprite(Key, Engine& engine, std::vector<SpriteSequence> sequences, Size size);
  // Made through `make`: the sprite's frame listener needs the object to exist.
  static std::shared_ptr<Sprite> make(Engine& engine, std::vector<SpriteSequence> sequences, Size size);
  ~Sprite() override;

  // Switches to the named sequence at its first frame, paused; an unknown name changes nothing.
  void setSequence(const std::string& name);
  void play();
  void pause();
  // Shows frame `index` (from 1) of the current sequence.
  void setFrame(int index);
  [[nodiscard]] int frame() const { return frame_ + 1; }
  [[nodiscard]] bool playing() const { return playing_; }
  [[nodiscard]] const std::string& sequence() const { return sequences_[current_].name; }

  [[nodiscard]] Size size() const override { return size_; }
  [[nodiscard]] std::string label() const override;
  void draw(RenderContext& context, const Affine& toTarget, Color color) const override;

 private:
  void advance(double nowMs);
  [[nodiscard]] const SpriteSequence& current() const { return sequences_[current_]; }

  std::vector<SpriteSequence> sequences_;
  Size size_;
  std::unique_ptr<Scope> scope_;
  std::size_t current_ = 0;
  int frame_ = 0;
  int loopsDone_ = 0;
  bool playing_ = false;
  double startedMs_ = 0;
  double nowMs_ = 0;
};

}  // namespace varnolo::engine
