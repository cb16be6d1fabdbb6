// varnolo-atlas-packer: builds the game's atlas sheets and single pictures from SVG art.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "atlas_builder.hpp"
#include "jpeg_writer.hpp"
#include "pack_error.hpp"
#include "palette.hpp"
#include "svg_rasterizer.hpp"

namespace fs = std::filesystem;
using namespace varnolo::tools::atlas;

// Fontconfig, pango and glib keep their caches until the process ends; those are not leaks of ours.
extern "C" const char*
__lsan_default_options() {  // NOLINT(bugprone-reserved-identifier): the sanitizer's hook
  return "detect_leaks=0";
}

namespace {

// Fontconfig reads FONTCONFIG_FILE once, at its first use: this must run before anything is rendered.
void useFontsConf(const fs::path& fontsConf) {
  // Without the option, Fontconfig's own lookup stays in force.
  if (fontsConf.empty()) return;
  if (!fs::is_regular_file(fontsConf))
    throw PackError(fmt::format("{}: no such fontconfig file", fontsConf.string()));
  // Fontconfig reads a relative name against its own folder, not ours.
  setenv("FONTCONFIG_FILE", fs::absolute(fontsConf).c_str(), 1);
}

}  // namespace

// Parsing and work have separate try blocks: CLI11 chooses the exit code for command line errors,
// and anything thrown later becomes one message on stderr and EXIT_FAILURE.
int main(int argc, char** argv) {
  CLI::App app{"Renders SVG art into atlas sheets (PNG and sheet data JSON) and single PNG pictures."};
  // Exactly one subcommand is needed, so when atlas was not parsed below, picture was.
  app.require_subcommand(1);
  // Lets --palette and --fonts-conf also follow the subcommand's own arguments. Subcommands
  // inherit this setting when they are added, so it must be set before add_subcommand.
  app.fallthrough();
  fs::path palettePath;
  fs::path fontsConf;
  app.add_option("--palette", palettePath,
                 "palette JSON: colour names to \"#rrggbb\", written @name@ in SVGs")
      ->required();
  app.add_option("--fonts-conf", fontsConf,
                 "fontconfig file that makes the game's fonts visible to SVG text");

  auto* atlasCommand = app.add_subcommand("atlas", "pack every <frame>.svg and <frame>.use of a folder");
  fs::path folder;
  fs::path outputBase;
  fs::path artRoot;
  atlasCommand->add_option("folder", folder, "the atlas folder (a missing folder packs an empty atlas)")
      ->required();
  atlasCommand
      ->add_option("output", outputBase, "output path without extension: writes OUTPUT.png and OUTPUT.json")
      ->required();
  atlasCommand->add_option("--art-root", artRoot,
                           "folder that .use paths are relative to (default: FOLDER/../..)");

  auto* pictureCommand =
      app.add_subcommand("picture", "render one SVG to a PNG (or a JPEG when OUTPUT ends in .jpg)");
  fs::path input;
  fs::path output;
  // A missing input is caught while parsing; the atlas folder has no such check, since a missing
  // one is allowed.
  pictureCommand->add_option("input", input, "the SVG")->required()->check(CLI::ExistingFile);
  pictureCommand->add_option("output", output, "the PNG to write")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help arrives here as well, and exit() prints the text and returns 0 for it.
    return app.exit(error);
  }

  try {
    useFontsConf(fontsConf);
    // Loaded for both subcommands, so a bad palette fails even an atlas without frames.
    const Palette palette = Palette::load(palettePath);
    if (atlasCommand->parsed()) {
      if (artRoot.empty()) artRoot = folder.lexically_normal().parent_path().parent_path();
      const auto frames = listFrames(folder, artRoot);
      const PackedAtlas atlas = pack(frames, palette, folder.string());
      auto png = outputBase;
      // += keeps dots in the base name: ui.v2 becomes ui.v2.png, where replace_extension would
      // give ui.png.
      png += ".png";
      auto json = outputBase;
      json += ".json";
      // listFrames and pack are done by now, so an error thrown by either leaves both outputs as
      // they were.
      writePng(atlas.sheet, png);
      writeFile(json, sheetJson(atlas));
    } else {
      const std::string source = input.string();
      const Raster picture = rasterise(palette.substitute(readFile(input), source), source);
      // The comparison is exact: .jpeg and .JPG take the PNG branch.
      if (output.extension() == ".jpg") {
        writeJpeg(picture, output);
      } else {
        writePng(picture, output);
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "varnolo-atlas-packer: %s\n", error.what());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
