#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/render/texture.hpp"
#include "platform/geometry.hpp"

namespace varnolo::engine {
class Engine;
class Group;
class Image;
}  // namespace varnolo::engine

namespace varnolo::game {

// One atlas a screen family: a sheet image cut into named frames by its sheet data.
enum class Atlas {
  MainMenu,
  KeyBoard,
  InGame,
  Leaderboard,
  Login,
  Shop,
  Rate,
  Unfriend,
  HeartBar,
  Reward,
  Loading,
  Bonus,
  ProfilePic,
};

inline constexpr std::size_t kAtlasCount = 13;

// The key an atlas is known by, and its two files under the resource folder.
struct AtlasFiles {
  Atlas atlas;
  std::string_view key;
  std::string_view image;
  std::string_view sheetData;
};

// In the order of `Atlas`.
inline constexpr std::array<AtlasFiles, kAtlasCount> kAtlasFiles{{
    {Atlas::MainMenu, "mainmenu", "images/mainmenu/mainmenu.png", "images/mainmenu/mainmenu.json"},
    {Atlas::KeyBoard, "keyBoard", "images/keyBoard/keyBoard.png", "images/keyBoard/keyBoard.json"},
    {Atlas::InGame, "ingame", "images/ingame/ingame.png", "images/ingame/ingame.json"},
    {Atlas::Leaderboard, "leaderboard", "images/leaderBoard/leaderboard.png",
     "images/leaderBoard/leaderboard.json"},
    {Atlas::Login, "login", "images/popups/login.png", "images/popups/login.json"},
    {Atlas::Shop, "shop", "images/popups/shop.png", "images/popups/shop.json"},
    {Atlas::Rate, "rate", "images/popups/rate.png", "images/popups/rate.json"},
    {Atlas::Unfriend, "unfriend", "images/popups/unfriend.png", "images/popups/unfriend.json"},
    {Atlas::HeartBar, "heartbar", "images/heartBar/heartbar.png", "images/heartBar/heartbar.json"},
    {Atlas::Reward, "reward", "images/reward/reward.png", "images/reward/reward.json"},
    {Atlas::Loading, "loading", "images/loading/loading.png", "images/loading/loading.json"},
    {Atlas::Bonus, "bonus", "images/bonus/bonus.png", "images/bonus/bonus.json"},
    {Atlas::ProfilePic, "profilepic", "images/profilepic/profilepic.png",
     "images/profilepic/profilepic.json"},
}};

[[nodiscard]] constexpr const AtlasFiles& atlasFiles(Atlas atlas) {
  return kAtlasFiles[static_cast<std::size_t>(atlas)];
}

// The atlas of a key as the dialogs name it; nothing for a key that the table lacks.
[[nodiscard]] constexpr std::optional<Atlas> atlasFromKey(std::string_view key) {
  for (const auto& files : kAtlasFiles) {
    if (files.key == key) return files.atlas;
  }
  return std::nullopt;
}

// A frame that the code names: declared as a constant next to the code that shows it, and listed in the frame
// catalog so that a test finds every name that no atlas holds.
struct FrameRef {
  Atlas atlas;
  std::string_view name;
  friend constexpr bool operator==(const FrameRef&, const FrameRef&) = default;
};

// One rectangle of the sheet data, in pixels of the atlas image.
struct SheetFrame {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The sheet data of an atlas: frames numbered from 1 in the byte order of their names, and the image's size.
struct SheetRecord {
  std::vector<SheetFrame> frames;
  int contentWidth = 0;
  int contentHeight = 0;
};

// Reads sheet data JSON; nothing when it is not JSON or lacks the frame list or the content size. A frame
// with a field missing or of the wrong type is dropped (and so are the positions after it: they would no
// longer match).
[[nodiscard]] std::optional<SheetRecord> parseSheetRecord(std::string_view json);

// Prints one console line of the desktop simulator.
using ConsoleSink = std::function<void(std::string_view line)>;

// The atlas image on the graphics device and its sheet data. Once destroyed it has neither: every lookup
// answers nothing, while the images made from it before keep showing, as each holds the device texture
// itself.
class AtlasTexture {
 public:
  AtlasTexture(Atlas atlas, std::shared_ptr<engine::Texture> sheetImage, SheetRecord sheet,
               ConsoleSink missingFrame);

  [[nodiscard]] Atlas atlas() const { return atlas_; }
  // The atlas image that buttons take as their sheet; null when the image did not load or after destroy.
  [[nodiscard]] const std::shared_ptr<engine::Texture>& sheetImage() const { return sheetImage_; }
  [[nodiscard]] const SheetRecord& sheet() const { return sheet_; }
  [[nodiscard]] bool destroyed() const { return destroyed_; }

  // Position from 1 in `sheet().frames`; nothing for a name the atlas lacks (which the simulator also
  // prints).
  [[nodiscard]] std::optional<int> frameIndex(std::string_view name) const;
  [[nodiscard]] std::optional<Size> widthHeight(std::string_view name) const;
  // The frame's rectangle of the atlas image; nothing when the atlas lacks the frame or has no image.
  [[nodiscard]] std::optional<engine::TextureRegion> region(std::string_view name) const;

 private:
  friend class TextureManager;
  void release();
  [[nodiscard]] const SheetFrame* find(std::string_view name) const;

  Atlas atlas_;
  std::shared_ptr<engine::Texture> sheetImage_;
  SheetRecord sheet_;
  std::map<std::string, int, std::less<>> indexByName_;
  ConsoleSink missingFrame_;
  bool destroyed_ = false;
};

// The two font keys of the game's texts: "normal_font" and "bold_font".
enum class FontKey { Normal, Bold };

// Which row of the font table applies: the phones', which the game always uses, or the desktop simulator's.
enum class Device { Phone, DesktopSimulator };

// Builds each atlas the first time a screen asks for it and keeps it until released; makes images of frames.
// One for the whole run; `engine` must outlive it.
class TextureManager {
 public:
  explicit TextureManager(engine::Engine& engine, Device device = Device::Phone,
                          ConsoleSink console = standardOutput());
  TextureManager(const TextureManager&) = delete;
  TextureManager& operator=(const TextureManager&) = delete;

  static ConsoleSink standardOutput();

  // The cached texture of `atlas`, or a new one, built and cached. A missing or broken file gives a texture
  // with no frames.
  [[nodiscard]] std::shared_ptr<AtlasTexture> getTexture(Atlas atlas);
  // Empties the cached texture of `atlas` and forgets it; nothing when none is cached.
  void destroyTexture(Atlas atlas);
  void destroyAllTextures();
  [[nodiscard]] bool isCached(Atlas atlas) const {
    return cache_[static_cast<std::size_t>(atlas)] != nullptr;
  }

  // The font file (without extension) behind a font key on this device.
  [[nodiscard]] std::string_view fontFileName(FontKey key) const;

  // An image of `frame` at the frame's own size, labelled with its name, in no group: the caller owns it. A
  // frame the atlas lacks gives an empty image of no size, still labelled.
  [[nodiscard]] static std::shared_ptr<engine::Image> newFrameImage(const AtlasTexture& texture,
                                                                    std::string_view frame);
  // The same image, put on top of `parent`, which owns it.
  static engine::Handle<engine::Image> newFrameImage(const AtlasTexture& texture, std::string_view frame,
                                                     engine::Group& parent);
  // An image of a named frame, from its atlas (built when not cached), in no group.
  [[nodiscard]] std::shared_ptr<engine::Image> frameImage(FrameRef frame) {
    return newFrameImage(*getTexture(frame.atlas), frame.name);
  }

 private:
  std::shared_ptr<AtlasTexture> build(Atlas atlas);

  engine::Engine& engine_;
  Device device_;
  ConsoleSink console_;
  std::array<std::shared_ptr<AtlasTexture>, kAtlasCount> cache_;
  // Sheet data is read once a run: later builds of an atlas reuse it.
  std::array<std::optional<SheetRecord>, kAtlasCount> sheets_;
};

}  // namespace varnolo::game
