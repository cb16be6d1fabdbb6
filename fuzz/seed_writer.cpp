// Writes the seed inputs of the drawing and archive targets from what the local server serves: the drawings'
// text files and archives, and the weekly challenge's archive cut down to a few of its tiles.
//   fuzz_seed_writer FOLDER     writes FOLDER/drawing_reader/* and FOLDER/archive_reader/*
#include <algorithm>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/archive.hpp"
#include "server/rules/challenge_archive.hpp"
#include "server/rules/drawings.hpp"
#include "server/rules/zip_writer.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTextPoints = 250;

void write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// The smallest few drawings keep the fuzzer's inputs short.
std::vector<const varnolo::server::Drawing*> smallest(const varnolo::server::DrawingLibrary& library,
                                                      std::size_t count) {
  std::vector<const varnolo::server::Drawing*> out;
  for (const auto& d : library.all()) out.push_back(&d);
  std::sort(out.begin(), out.end(),
            [](const auto* a, const auto* b) { return a->points.size() < b->points.size(); });
  out.resize(std::min(count, out.size()));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_seed_writer FOLDER\n";
    return 2;
  }
  try {
    const fs::path root = argv[1];
    const varnolo::server::DrawingLibrary library;
    for (const auto* drawing : smallest(library, 3)) {
      const std::string name = fs::path(varnolo::server::DrawingLibrary::path(*drawing)).stem().string();
      // The text files are cut to their first strokes, to keep the inputs short; the archives are whole.
      const auto head = std::min(drawing->points.size(), kTextPoints);
      const nlohmann::json points = std::vector<std::string>(
          drawing->points.begin(), drawing->points.begin() + static_cast<std::ptrdiff_t>(head));
      write(root / "drawing_reader" / name, points.dump() + "\n");
      write(root / "archive_reader" / ("drawing-" + name + ".zip"),
            varnolo::server::DrawingLibrary::archive(*drawing));
    }
    // A drawing cut short, with its stroke markers, a line ending of a phone's editor and a broken point.
    const auto& first = *smallest(library, 1).front();
    nlohmann::json cut = nlohmann::json::array();
    for (std::size_t i = 0; i < first.points.size() && i < 40; ++i) cut.push_back(first.points[i]);
    cut.push_back("1e39,2,0,0,0,4");
    cut.push_back(7);
    write(root / "drawing_reader" / "cut-crlf", cut.dump() + "\r\nsecond line\n");

    // The weekly challenge's archive cut down to three of its real tiles: the whole one is too big to mutate.
    const fs::path unpacked = fs::temp_directory_path() / "varnolo-seed-challenge";
    fs::remove_all(unpacked);
    write(unpacked / "challenge.zip", varnolo::server::ChallengeArchive::build());
    if (!std::holds_alternative<std::vector<fs::path>>(
            varnolo::platform::unzip(unpacked / "challenge.zip", unpacked))) {
      throw std::runtime_error("the challenge archive does not unpack");
    }
    std::vector<std::pair<std::string, std::string>> tiles;
    for (const int n : {1, 2, 100}) {
      const std::string name = varnolo::server::ChallengeArchive::tileName(n);
      std::ifstream in(unpacked / name, std::ios::binary);
      tiles.emplace_back(name, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    fs::remove_all(unpacked);
    write(root / "archive_reader" / "challenge-tiles.zip", varnolo::server::writeZip(tiles));
    // The challenge's entry names in a folder, with bodies small enough to mutate.
    write(root / "archive_reader" / "challenge-names.zip",
          varnolo::server::writeZip({{"week/", ""},
                                     {"week/Fullimage.png", std::string(64, 'g')},
                                     {"week/Weeklyimage_01.png", "\x89PNG\r\n\x1a\n"},
                                     {"week/Weeklyimage_100.png", std::string(300, '\0')}}));
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
