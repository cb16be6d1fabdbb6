/*
 * Checks the built-in drawings point by point, then the zip files they are served as, then the
 * sketching code on shapes chosen to be difficult. Points are texts of six comma-separated
 * numbers, with "s" and "e" around each stroke, and the first test parses each one to hold it
 * against the limits below. The second test sends the archives through the file store and unpacks
 * them from disk, so it covers the whole way from a drawing to the file's first line. The tests
 * share no state beyond the temporary folder.
 */
#include "server/rules/drawings.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <variant>

#include "platform/archive.hpp"
#include "server/rules/file_store.hpp"
#include "server/rules/sketch.hpp"

namespace varnolo::server {
namespace {

// The design area a drawing keeps inside, and the game's limits for a point.
constexpr double kLeft = 60;
constexpr double kRight = 1800;
constexpr double kTop = 60;
constexpr double kBottom = 1000;
constexpr int kSmallest = 4;
constexpr int kLargest = 14;
// The game refuses a drawing file under this size, and has slots for this many typed keys.
constexpr std::size_t kLeastArchive = 500;
constexpr std::size_t kLongestAnswer = 15;

// The fields stand in the order of the text: "100,200,0,0.5,1,6" is x 100, y 200, the colour 0,
// 0.5, 1 and size 6.
struct ParsedPoint {
  double x, y, red, green, blue;
  int size;
};

// Gives nothing for a wrong number of fields, for text after a number or for a size that is not
// whole, such as 6.5. A field that does not start with a number makes std::stod throw instead,
// which also fails the test.
std::optional<ParsedPoint> parse(const std::string& text) {
  std::vector<double> fields;
  std::stringstream in(text);
  std::string field;
  while (std::getline(in, field, ',')) {
    std::size_t used = 0;
    const double value = std::stod(field, &used);
    // std::stod stops at the first character it cannot use, so "12px" would otherwise pass as 12.
    if (used != field.size()) return std::nullopt;
    fields.push_back(value);
  }
  if (fields.size() != 6 || fields[5] != std::floor(fields[5])) return std::nullopt;
  return ParsedPoint{fields[0], fields[1], fields[2], fields[3], fields[4], static_cast<int>(fields[5])};
}

TEST(Drawings, EachIsAWellFormedDrawingOfItsWord) {
  const DrawingLibrary library;
  ASSERT_GE(library.all().size(), 24U);
  std::set<std::string> words;
  bool twoWords = false;
  for (const Drawing& d : library.all()) {
    SCOPED_TRACE(d.word);
    EXPECT_TRUE(words.insert(d.word).second) << "each word once";
    EXPECT_LE(d.word.size(), kLongestAnswer);
    twoWords = twoWords || d.word.find(' ') != std::string::npos;
    // The letter counts from 1. Both bounds are asserted, not just expected, because the next
    // check indexes the word with it.
    ASSERT_GE(d.letter, 1);
    ASSERT_LE(static_cast<std::size_t>(d.letter), d.word.size());
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(d.word[static_cast<std::size_t>(d.letter) - 1])));
    EXPECT_GE(d.description.size(), 30U);
    EXPECT_LE(d.description.size(), 60U);
    EXPECT_FALSE(d.group.empty());

    int points = 0;
    bool inStroke = false;
    std::optional<ParsedPoint> previous;
    std::set<std::tuple<double, double, double>> colours;
    for (const std::string& text : d.points) {
      if (text == "s" || text == "e") {
        // An "s" is right only outside a stroke and an "e" only inside one, so the two values must
        // differ.
        EXPECT_NE(inStroke, text == "s") << "strokes open and close in turn";
        inStroke = text == "s";
        // The jump from one stroke to the next is no gap to measure.
        previous.reset();
        continue;
      }
      const auto p = parse(text);
      ASSERT_TRUE(p) << text;
      EXPECT_TRUE(inStroke) << text;
      ++points;
      EXPECT_TRUE(p->x >= kLeft && p->x <= kRight && p->y >= kTop && p->y <= kBottom) << text;
      EXPECT_TRUE(p->size >= kSmallest && p->size <= kLargest) << text;
      for (const double c : {p->red, p->green, p->blue}) EXPECT_TRUE(c >= 0 && c <= 1) << text;
      colours.insert({p->red, p->green, p->blue});
      if (previous) {
        // Measured in a straight line between neighbours in one stroke: from (100,100) to
        // (103,104) it is 5, which passes.
        const double gap = std::hypot(p->x - previous->x, p->y - previous->y);
        EXPECT_TRUE(gap >= 3 && gap <= 8) << "a gap of " << gap << " before " << text;
      }
      previous = p;
    }
    // The last stroke must be closed too.
    EXPECT_FALSE(inStroke);
    EXPECT_GE(points, 600);
    EXPECT_LE(points, 3000);
    EXPECT_GE(colours.size(), 3U);
  }
  EXPECT_TRUE(twoWords);
}

TEST(Drawings, TheFileStoreServesEachAsAZipWhoseFirstLineIsItsPoints) {
  const DrawingLibrary library;
  platform::DiskFileSystem disk;
  const PlayerStore players(disk, std::filesystem::path(::testing::TempDir()) / "drawings_players.json");
  std::map<std::string, std::string, std::less<>> archives;
  for (const Drawing& d : library.all())
    archives.emplace(DrawingLibrary::path(d), DrawingLibrary::archive(d));
  const FileStore store({}, "", players, archives);

  const auto folder = std::filesystem::path(::testing::TempDir()) / "varnolo_drawings";
  for (const Drawing& d : library.all()) {
    SCOPED_TRACE(d.word);
    const auto file = store.get(DrawingLibrary::path(d));
    ASSERT_TRUE(file);
    EXPECT_GT(file->body.size(), kLeastArchive);
    // Starting from an empty folder keeps the previous word's unpacked file from being read for
    // this one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // unzip opens the file.
    std::ofstream(folder / "drawing.zip", std::ios::binary) << file->body;
    const auto unpacked = platform::unzip(folder / "drawing.zip", folder / "out");
    ASSERT_TRUE(std::holds_alternative<std::vector<std::filesystem::path>>(unpacked));
    const auto& entries = std::get<std::vector<std::filesystem::path>>(unpacked);
    ASSERT_EQ(entries.size(), 1U);
    std::ifstream in(folder / "out" / entries[0]);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(nlohmann::json::parse(first), nlohmann::json(d.points));
  }
  // Pins both the order of the library and the form of the path, so moving the eleventh drawing
  // fails here.
  EXPECT_EQ(DrawingLibrary::path(library.all()[10]), "drawings/ice-cream.zip");
}

TEST(Sketch, ResamplesSharpCornersWithinTheGapsAndFillsByScanLines) {
  Sketch sketch;
  sketch.pen({0, 0, 0}, 6);
  // A hairpin: samples around its tip would stand almost on top of each other.
  sketch.line({{100, 100}, {400, 102}, {100, 104}});
  sketch.fill({{100, 200}, {300, 200}, {300, 300}, {100, 300}}, 25);
  std::optional<std::pair<double, double>> previous;
  int strokes = 0;
  for (const std::string& text : sketch.points()) {
    if (text == "s" || text == "e") {
      strokes += text == "s" ? 1 : 0;
      previous.reset();
      continue;
    }
    double x = 0;
    double y = 0;
    ASSERT_EQ(std::sscanf(text.c_str(), "%lf,%lf", &x, &y), 2);
    if (previous) {
      const double gap = std::hypot(x - previous->first, y - previous->second);
      EXPECT_TRUE(gap >= 3 && gap <= 8) << gap;
    }
    previous = {x, y};
    if (strokes == 2) {
      // The second stroke is the fill. Its lines stay strictly between the top and bottom edges
      // but may touch the sides.
      EXPECT_TRUE(y > 200 && y < 300 && x >= 100 && x <= 300) << text;
    }
  }
  EXPECT_EQ(strokes, 2) << "a square fills in one zigzag";
}

}  // namespace
}  // namespace varnolo::server
