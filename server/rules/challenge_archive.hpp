#pragma once

#include <string>

namespace varnolo::server {

// The weekly challenge's archive as the menu unpacks it: "Fullimage.png", a faint grey ghost of the picture
// that the page shows before any tile, and the picture's 100
// tiles "Weeklyimage_01.png" to "Weeklyimage_100.png", row by row over a 10 by 10 grid. The picture is
// drawChallengePicture's.
class ChallengeArchive {
 public:
  static constexpr int kPictureSize = 550;
  static constexpr int kTilesPerSide = 10;
  static constexpr int kTileSize = kPictureSize / kTilesPerSide;
  static constexpr const char* kFullPicture = "Fullimage.png";

  // The name of tile n, counted from 1.
  [[nodiscard]] static std::string tileName(int n);
  // The zip file's bytes. Throws when libzip or the picture encoder fails.
  [[nodiscard]] static std::string build();
};

}  // namespace varnolo::server
