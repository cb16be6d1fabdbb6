#include "game/foundation/frame_catalog.hpp"

namespace varnolo::game {

namespace {

void append(std::vector<FrameRef>& all, std::span<const FrameRef> frames) {
  all.insert(all.end(), frames.begin(), frames.end());
}

}  // namespace

std::vector<FrameRef> namedFrames() {
  std::vector<FrameRef> all;
  append(all, kLetterAvatarFrames);
  append(all, overlay_frames::kAll);
  append(all, rate_frames::kAll);
  append(all, loading_frames::kAll);
  return all;
}

}  // namespace varnolo::game
