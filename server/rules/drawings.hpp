#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varnolo::server {

// One drawing of the round: the word to guess with what the hints tell of it, and its points in drawing
// order.
struct Drawing {
  std::string word;         // upper case; a blank may separate two words
  std::string group;        // what the group hint shows
  std::string description;  // what the description hint shows
  int letter = 1;           // 1-based position in `word` of the letter that the letter hint shows
  std::vector<std::string> points;
};

// The drawings the local server plays, drawn here by code at start in the 1920 by 1080 design area.
class DrawingLibrary {
 public:
  static constexpr std::string_view kFolder = "drawings/";

  DrawingLibrary();

  [[nodiscard]] const std::vector<Drawing>& all() const { return drawings_; }
  // The drawing's file on the file store, such as "drawings/ice-cream.zip".
  [[nodiscard]] static std::string path(const Drawing& drawing);
  // The file the game downloads: a zip of one entry whose first line is the JSON array of the points. Throws
  // when libzip fails.
  [[nodiscard]] static std::string archive(const Drawing& drawing);

 private:
  std::vector<Drawing> drawings_;
};

}  // namespace varnolo::server
