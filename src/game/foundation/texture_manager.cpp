/*
 * Turns an atlas's JSON and image into an AtlasTexture, caches it by enum value, and makes images
 * of single frames from it. A request goes from getTexture() through build() only when the cache
 * slot is empty; parsed sheet data sits in a second cache that destroyTexture() leaves alone. File
 * problems end in an empty texture here, so callers test lookups rather than catch errors.
 */
#include "game/foundation/texture_manager.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/engine.hpp"

namespace varnolo::game {

namespace {

// On the phones "normal_font" is the extra-bold face; the desktop simulator has them the other way round.
constexpr std::string_view kExtraBoldFont = "data/fonts/CHANGA-EXTRABOLD";
constexpr std::string_view kSemiBoldFont = "data/fonts/CHANGA-SEMIBOLD";

// The simulator's line for a frame name that the atlas lacks.
constexpr std::string_view kMissingFramePrefix = "key  :  ";

// Accepts JSON integers only: 12 passes, while 12.0 and "12" count as missing, which makes
// parseFrame() reject the whole frame.
std::optional<int> wholeNumber(const nlohmann::json& object, const char* field) {
  const auto it = object.find(field);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int>();
}

std::optional<SheetFrame> parseFrame(const nlohmann::json& frame) {
  if (!frame.is_object()) return std::nullopt;
  const auto name = frame.find("name");
  if (name == frame.end() || !name->is_string()) return std::nullopt;
  const auto x = wholeNumber(frame, "x");
  const auto y = wholeNumber(frame, "y");
  const auto width = wholeNumber(frame, "width");
  const auto height = wholeNumber(frame, "height");
  if (!x || !y || !width || !height) return std::nullopt;
  return SheetFrame{name->get<std::string>(), *x, *y, *width, *height};
}

}  // namespace

std::optional<SheetRecord> parseSheetRecord(std::string_view json) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // line tests.
  const auto root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  const auto frames = root.find("frames");
  const auto width = wholeNumber(root, "sheetContentWidth");
  const auto height = wholeNumber(root, "sheetContentHeight");
  if (frames == root.end() || !frames->is_array() || !width || !height) return std::nullopt;
  SheetRecord record;
  record.contentWidth = *width;
  record.contentHeight = *height;
  for (const auto& frame : *frames) {
    auto parsed = parseFrame(frame);
    // Stops instead of skipping: with a good, b broken and c good, only a is kept. Skipping b
    // would give c position 2 although the data has it at 3.
    if (!parsed) break;
    record.frames.push_back(std::move(*parsed));
  }
  return record;
}

AtlasTexture::AtlasTexture(Atlas atlas, std::shared_ptr<engine::Texture> sheetImage, SheetRecord sheet,
                           ConsoleSink missingFrame)
    : atlas_(atlas),
      sheetImage_(std::move(sheetImage)),
      sheet_(std::move(sheet)),
      missingFrame_(std::move(missingFrame)) {
  // Positions are stored from 1, so the first frame maps to 1; find() subtracts 1 again to index
  // the vector.
  for (std::size_t i = 0; i < sheet_.frames.size(); ++i) {
    // A name given twice keeps its first position.
    indexByName_.emplace(sheet_.frames[i].name, static_cast<int>(i) + 1);
  }
}

std::optional<int> AtlasTexture::frameIndex(std::string_view name) const {
  const auto it = indexByName_.find(name);
  if (it == indexByName_.end()) {
    if (missingFrame_) missingFrame_(std::string(kMissingFramePrefix) + std::string(name));
    return std::nullopt;
  }
  return it->second;
}

// The silent lookup behind widthHeight() and region(); only frameIndex() reports a missing name.
// The pointer leads into sheet_ and is good only until release().
const SheetFrame* AtlasTexture::find(std::string_view name) const {
  const auto it = indexByName_.find(name);
  if (it == indexByName_.end()) return nullptr;
  return &sheet_.frames[static_cast<std::size_t>(it->second - 1)];
}

std::optional<Size> AtlasTexture::widthHeight(std::string_view name) const {
  const SheetFrame* frame = find(name);
  if (frame == nullptr) return std::nullopt;
  return Size{static_cast<float>(frame->width), static_cast<float>(frame->height)};
}

std::optional<engine::TextureRegion> AtlasTexture::region(std::string_view name) const {
  const SheetFrame* frame = find(name);
  if (frame == nullptr || !sheetImage_) return std::nullopt;
  return engine::TextureRegion{sheetImage_,
                               Rect{static_cast<float>(frame->x), static_cast<float>(frame->y),
                                    static_cast<float>(frame->width), static_cast<float>(frame->height)}};
}

// The missing-frame sink stays, so on the simulator a name asked for through frameIndex() after
// this is still printed.
void AtlasTexture::release() {
  sheetImage_.reset();
  sheet_ = {};
  indexByName_.clear();
  destroyed_ = true;
}

TextureManager::TextureManager(engine::Engine& engine, Device device, ConsoleSink console)
    : engine_(engine), device_(device), console_(std::move(console)) {}

ConsoleSink TextureManager::standardOutput() {
  return [](std::string_view line) {
    // Written by length, since a string_view need not end in a null character.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  };
}

std::shared_ptr<AtlasTexture> TextureManager::getTexture(Atlas atlas) {
  auto& cached = cache_[static_cast<std::size_t>(atlas)];
  // build() never returns null, so the empty texture of a failed load is cached too; the files are
  // not tried again until destroyTexture() clears the slot.
  if (!cached) cached = build(atlas);
  return cached;
}

std::shared_ptr<AtlasTexture> TextureManager::build(Atlas atlas) {
  const AtlasFiles& files = atlasFiles(atlas);
  const auto& resources = engine_.directories().resources;
  auto& sheet = sheets_[static_cast<std::size_t>(atlas)];
  if (!sheet) {
    const auto json = engine_.files().read(resources / files.sheetData);
    auto parsed = json ? parseSheetRecord(*json) : std::nullopt;
    // A failed read or parse is stored as an empty record, which fills the slot as well: the JSON
    // is not read again in this manager's lifetime, even after destroyTexture(). The image below
    // is loaded on every build.
    sheet = parsed ? std::move(*parsed) : SheetRecord{};
  }
  auto image = engine_.loadTexture(resources / files.image);
  // Frames without their picture would draw nothing and hit nothing: the atlas counts as empty.
  SheetRecord frames = image ? *sheet : SheetRecord{};
  // An empty sink on the phone keeps frameIndex() quiet.
  ConsoleSink missing = device_ == Device::DesktopSimulator ? console_ : ConsoleSink{};
  return std::make_shared<AtlasTexture>(atlas, std::move(image), std::move(frames), std::move(missing));
}

void TextureManager::destroyTexture(Atlas atlas) {
  auto& cached = cache_[static_cast<std::size_t>(atlas)];
  if (!cached) return;
  // Emptied before the cache lets go, because screens may still hold this shared object; resetting
  // the pointer alone would leave them with a working texture.
  cached->release();
  cached.reset();
}

void TextureManager::destroyAllTextures() {
  // Relies on the enum values running from 0 to kAtlasCount - 1 without gaps. Atlases that were
  // not built are skipped in destroyTexture().
  for (std::size_t i = 0; i < kAtlasCount; ++i) destroyTexture(static_cast<Atlas>(i));
}

std::string_view TextureManager::fontFileName(FontKey key) const {
  const bool phone = device_ == Device::Phone;
  if (key == FontKey::Normal) return phone ? kExtraBoldFont : kSemiBoldFont;
  return phone ? kSemiBoldFont : kExtraBoldFont;
}

std::shared_ptr<engine::Image> TextureManager::newFrameImage(const AtlasTexture& texture,
                                                             std::string_view frame) {
  // Asked for once through frameIndex, so that the simulator names a missing frame.
  if (!texture.frameIndex(frame))
    return std::make_shared<engine::Image>(engine::TextureRegion{}, Size{}, std::string(frame));
  // The frame exists at this point, so no region means no sheet image. build() pairs a missing
  // image with no frames, but a texture constructed directly can have frames alone; its image then
  // keeps the frame's size and draws from an empty region.
  auto region = texture.region(frame);
  const Size size = texture.widthHeight(frame).value_or(Size{});
  return std::make_shared<engine::Image>(region.value_or(engine::TextureRegion{}), size, std::string(frame));
}

engine::Handle<engine::Image> TextureManager::newFrameImage(const AtlasTexture& texture,
                                                            std::string_view frame, engine::Group& parent) {
  return parent.insert(newFrameImage(texture, frame));
}

}  // namespace varnolo::game
