#include "platform/desktop/sdl_font_rasterizer.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <utf8.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>

namespace varnolo::platform::desktop {

namespace {

constexpr std::string_view kNotoFolder = "/usr/share/fonts/truetype/noto";
constexpr std::string_view kCjkFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// General text first, then scripts by how likely a player types them, then symbols; emoji last, so that a
// character with both forms comes out as text unless an emoji presentation selector asks otherwise.
constexpr std::string_view kNotoFaces[] = {
    "NotoSans-Regular",           "NotoSansArabic-Regular",   "NotoSansHebrew-Regular",
    "NotoSansDevanagari-Regular", "NotoSansBengali-Regular",  "NotoSansThai-Regular",
    "NotoSansArmenian-Regular",   "NotoSansGeorgian-Regular", "NotoSansEthiopic-Regular",
    "NotoSansTamil-Regular",      "NotoSansTelugu-Regular",   "NotoSansKannada-Regular",
    "NotoSansMalayalam-Regular",  "NotoSansGujarati-Regular", "NotoSansGurmukhi-Regular",
    "NotoSansSinhala-Regular",    "NotoSansKhmer-Regular",    "NotoSansLao-Regular",
    "NotoSansMyanmar-Regular",    "NotoSansSymbols-Regular",  "NotoSansSymbols2-Regular",
    "NotoSansMath-Regular",
};
constexpr std::string_view kEmojiFace = "NotoColorEmoji";

// Pixel sizes at which a face is opened to tell outlines (heights differ) from a fixed strike (they match).
constexpr int kProbeSmall = 20;
constexpr int kProbeLarge = 80;
// Larger than any line the game draws; it bounds the memory of one picture.
constexpr int kMaxPixelSize = 1024;
constexpr int kOpaque = 255;
constexpr char32_t kEmojiPresentation = 0xFE0F;
constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kTab = 0x09;
constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;

struct FontCloser {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

int pixelsOf(float size) {
  return std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize);
}

// Marks, joiners and selectors that belong with the character before them.
bool joinsPrevious(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE00 && c <= 0xFE0F) ||
         c == 0x200C || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
         (c >= 0xE0100 && c <= 0xE01EF);
}

// Format characters with no picture of their own: dropped when the face of their run lacks them.
bool invisible(char32_t c) {
  return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0020 && c <= 0xE007F) ||
         (c >= 0xE0100 && c <= 0xE01EF);
}

// Pictographs whose usual form is the colour one.
bool pictograph(char32_t c) {
  return c >= 0x1F000 && c <= 0x1FAFF;
}

enum class Direction { Neutral, LeftToRight, RightToLeft };

// A simple bidirectional model for a left-to-right interface: Hebrew, Arabic and their neighbours read right
// to left, spaces and punctuation follow what surrounds them, digits and everything else read left to right.
Direction directionOf(char32_t c) {
  if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
      (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF)) {
    return Direction::RightToLeft;
  }
  const bool asciiSymbol = c < 0x80 && !(c >= '0' && c <= '9') && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
  if (asciiSymbol || (c >= 0x2000 && c <= 0x206F) || c == 0x00A0 || joinsPrevious(c))
    return Direction::Neutral;
  return Direction::LeftToRight;
}

// Whether each character reads right to left: a neutral one does so between two that do.
std::vector<bool> rightToLeft(const std::vector<char32_t>& codePoints) {
  std::vector<bool> rtl(codePoints.size(), false);
  // Whether the next character after each one that has a direction reads right to left; one pass from the
  // end, so that a long run of neutrals costs no more than its length.
  std::vector<std::optional<bool>> after(codePoints.size());
  for (std::size_t i = codePoints.size(); i > 1; --i) {
    const Direction d = directionOf(codePoints[i - 1]);
    after[i - 2] = d == Direction::Neutral ? after[i - 1] : std::optional<bool>(d == Direction::RightToLeft);
  }
  std::optional<bool> before;
  for (std::size_t i = 0; i < codePoints.size(); ++i) {
    const Direction d = directionOf(codePoints[i]);
    if (d != Direction::Neutral) {
      before = d == Direction::RightToLeft;
      rtl[i] = *before;
      continue;
    }
    if (joinsPrevious(codePoints[i]) && i > 0) {
      rtl[i] = rtl[i - 1];
      continue;
    }
    rtl[i] = before.value_or(false) && after[i].value_or(false);
  }
  return rtl;
}

std::optional<std::vector<unsigned char>> readFile(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error || size == 0) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes(size);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return std::nullopt;
  return bytes;
}

// A copy of an SDL surface as a premultiplied bitmap.
Bitmap premultipliedCopy(SDL_Surface* rendered) {
  Surface converted;
  SDL_Surface* surface = rendered;
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted.reset(SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) return {};
    surface = converted.get();
  }
  Bitmap out(surface->w, surface->h);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    const auto* src =
        static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    std::uint8_t* dst = out.row(y);
    for (int x = 0; x < surface->w; ++x) {
      std::uint32_t argb = 0;
      std::memcpy(&argb, src + static_cast<std::ptrdiff_t>(x) * 4, sizeof argb);
      const std::uint32_t a = argb >> 24;
      const auto premultiply = [a](std::uint32_t c) {
        return static_cast<std::uint8_t>((c * a + kOpaque / 2) / kOpaque);
      };
      dst[x * 4 + 0] = premultiply((argb >> 16) & 0xFF);
      dst[x * 4 + 1] = premultiply((argb >> 8) & 0xFF);
      dst[x * 4 + 2] = premultiply(argb & 0xFF);
      dst[x * 4 + 3] = static_cast<std::uint8_t>(a);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return out;
}

// Resamples a premultiplied bitmap by averaging the source area under each target pixel.
Bitmap resample(const Bitmap& src, int width, int height) {
  Bitmap dst(std::max(width, 0), std::max(height, 0));
  if (src.empty() || dst.empty()) return dst;
  const double sx = static_cast<double>(src.width) / width;
  const double sy = static_cast<double>(src.height) / height;
  for (int dy = 0; dy < height; ++dy) {
    const double y0 = dy * sy, y1 = y0 + sy;
    for (int dx = 0; dx < width; ++dx) {
      const double x0 = dx * sx, x1 = x0 + sx;
      double sum[4] = {0, 0, 0, 0};
      double area = 0;
      for (int yy = static_cast<int>(y0); yy < std::min(src.height, static_cast<int>(std::ceil(y1))); ++yy) {
        const double wy = std::min(y1, yy + 1.0) - std::max(y0, static_cast<double>(yy));
        const std::uint8_t* row = src.row(yy);
        for (int xx = static_cast<int>(x0); xx < std::min(src.width, static_cast<int>(std::ceil(x1))); ++xx) {
          const double weight = wy * (std::min(x1, xx + 1.0) - std::max(x0, static_cast<double>(xx)));
          for (int c = 0; c < 4; ++c) sum[c] += row[xx * 4 + c] * weight;
          area += weight;
        }
      }
      std::uint8_t* out = dst.row(dy) + static_cast<std::ptrdiff_t>(dx) * 4;
      for (int c = 0; c < 4; ++c) {
        out[c] = area > 0 ? static_cast<std::uint8_t>(std::clamp(std::lround(sum[c] / area), 0L, 255L)) : 0;
      }
    }
  }
  return dst;
}

// Lays `piece` over `dst` with its top-left at (x, y), premultiplied "over", clipped to `dst`.
void composite(Bitmap& dst, const Bitmap& piece, int x, int y) {
  for (int py = std::max(0, -y); py < piece.height && y + py < dst.height; ++py) {
    const std::uint8_t* src = piece.row(py);
    std::uint8_t* out = dst.row(y + py);
    for (int px = std::max(0, -x); px < piece.width && x + px < dst.width; ++px) {
      const std::uint8_t* s = src + static_cast<std::ptrdiff_t>(px) * 4;
      std::uint8_t* d = out + static_cast<std::ptrdiff_t>(x + px) * 4;
      const int keep = kOpaque - s[3];
      for (int c = 0; c < 4; ++c)
        d[c] = static_cast<std::uint8_t>(s[c] + (d[c] * keep + kOpaque / 2) / kOpaque);
    }
  }
}

}  // namespace

std::vector<std::filesystem::path> defaultFallbackFaces() {
  std::vector<std::filesystem::path> faces;
  const std::filesystem::path folder(kNotoFolder);
  for (const auto name : kNotoFaces) faces.push_back(folder / (std::string(name) + ".ttf"));
  faces.emplace_back(kCjkFile);
  faces.push_back(folder / (std::string(kEmojiFace) + ".ttf"));
  return faces;
}

// One face file, read on first use; its opened sizes read from those bytes for as long as they live.
struct Face {
  std::filesystem::path file;
  std::optional<bool> ready;  // unknown until first use; false when the file does not open
  std::vector<unsigned char> bytes;
  bool fixedStrike = false;
  std::map<int, FontPtr> sizes;  // by pixel size; a fixed strike is kept at 0

  explicit Face(std::filesystem::path path) : file(std::move(path)) {}

  [[nodiscard]] FontPtr openAt(int pixelSize) const {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) return nullptr;
    return FontPtr(TTF_OpenFontRW(rw, 1, pixelSize));
  }

  bool load() {
    if (ready) return *ready;
    ready = false;
    auto read = readFile(file);
    if (!read) return false;
    bytes = std::move(*read);
    FontPtr small = openAt(kProbeSmall);
    FontPtr large = openAt(kProbeLarge);
    if (!small || !large) return false;
    fixedStrike = TTF_FontHeight(small.get()) == TTF_FontHeight(large.get());
    if (fixedStrike) {
      // The size picks the strike for such a face; the largest one scales down best.
      FontPtr strike = openAt(kMaxPixelSize);
      sizes.emplace(0, strike ? std::move(strike) : std::move(large));
    } else {
      sizes.emplace(kProbeSmall, std::move(small));
      sizes.emplace(kProbeLarge, std::move(large));
    }
    ready = true;
    return true;
  }

  TTF_Font* at(int pixelSize) {
    if (!load()) return nullptr;
    const int key = fixedStrike ? 0 : pixelSize;
    auto it = sizes.find(key);
    if (it == sizes.end()) it = sizes.emplace(key, openAt(pixelSize)).first;
    return it->second.get();
  }

  // Factor from the face's own pixels to the wanted size: a fixed strike is scaled so its line is one em
  // tall.
  [[nodiscard]] double scaleAt(TTF_Font* font, int pixelSize) const {
    if (!fixedStrike) return 1;
    const int height = TTF_FontHeight(font);
    return height > 0 ? static_cast<double>(pixelSize) / height : 1;
  }
};

// A primary face and the fallbacks behind it, with what each character was found in.
struct Chain {
  std::vector<std::size_t> faces;
  std::unordered_map<char32_t, std::optional<std::size_t>> faceOf;
};

struct Run {
  std::size_t face;
  bool rightToLeft = false;
  std::string text;
};

// Shapes a run in its own direction for as long as it lives; the face is shared by every run.
class DirectionScope {
 public:
  DirectionScope(TTF_Font* font, bool rightToLeft) : font_(rightToLeft ? font : nullptr) {
    if (font_ != nullptr) TTF_SetFontDirection(font_, TTF_DIRECTION_RTL);
  }
  DirectionScope(const DirectionScope&) = delete;
  DirectionScope& operator=(const DirectionScope&) = delete;
  ~DirectionScope() {
    if (font_ != nullptr) TTF_SetFontDirection(font_, TTF_DIRECTION_LTR);
  }

 private:
  TTF_Font* font_;
};

struct SdlFontRasterizer::State {
  bool ttfReady = false;
  std::vector<std::unique_ptr<Face>> faces;  // the fallbacks whose files exist, then the primaries
  std::vector<Chain> fonts;                  // FontId n is fonts[n - 1]; the first is the default
  std::map<std::filesystem::path, FontId> opened;
  std::size_t fallbacks = 0;

  Chain& chainOf(FontId id) {
    const auto index = static_cast<std::size_t>(id.value);
    return index >= 1 && index <= fonts.size() ? fonts[index - 1] : fonts.front();
  }

  bool provides(std::size_t face, int pixelSize, char32_t c) {
    TTF_Font* font = faces[face]->at(pixelSize);  // the size matters not, but it is the one opened anyway
    return font != nullptr && TTF_GlyphIsProvided32(font, c) != 0;
  }

  std::optional<std::size_t> faceFor(Chain& chain, int pixelSize, char32_t c) {
    if (const auto it = chain.faceOf.find(c); it != chain.faceOf.end()) return it->second;
    std::optional<std::size_t> found;
    for (const std::size_t face : chain.faces) {
      if (provides(face, pixelSize, c)) {
        found = face;
        break;
      }
    }
    chain.faceOf.emplace(c, found);
    return found;
  }

  std::optional<std::size_t> colourFaceFor(Chain& chain, int pixelSize, char32_t c) {
    for (const std::size_t face : chain.faces) {
      if (provides(face, pixelSize, c) && faces[face]->fixedStrike) return face;
    }
    return std::nullopt;
  }

  // Splits a line by the first face of the chain that has each character and by direction, in the order the
  // runs are shown; marks stay with their base and joined emoji stay together.
  std::vector<Run> runs(Chain& chain, int pixelSize, std::string_view utf8) {
    std::vector<Run> out;
    if (chain.faces.empty()) return out;
    const std::string valid = utf8::replace_invalid(std::string(utf8));
    std::vector<char32_t> codePoints;
    utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(codePoints));
    for (char32_t& c : codePoints) {
      if (c == kTab) c = ' ';
    }
    std::erase_if(codePoints, [](char32_t c) { return c < kFirstPrintable || c == kDelete; });
    const std::vector<bool> rtl = rightToLeft(codePoints);
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
      const char32_t c = codePoints[i];
      const bool afterJoiner = i > 0 && codePoints[i - 1] == kZeroWidthJoiner;
      std::optional<std::size_t> face;
      if ((joinsPrevious(c) || afterJoiner) && !out.empty() && provides(out.back().face, pixelSize, c)) {
        face = out.back().face;
      } else if (joinsPrevious(c) && invisible(c)) {
        continue;
      } else if (pictograph(c) || (i + 1 < codePoints.size() && codePoints[i + 1] == kEmojiPresentation)) {
        face = colourFaceFor(chain, pixelSize, c);
      }
      if (!face) face = faceFor(chain, pixelSize, c);
      // Nothing has it: the primary face shows its missing-glyph box.
      if (!face) face = chain.faces.front();
      if (out.empty() || out.back().face != *face || out.back().rightToLeft != rtl[i]) {
        out.push_back({*face, rtl[i], {}});
      }
      utf8::append(c, std::back_inserter(out.back().text));
    }
    // Neighbouring right-to-left runs read from the right: the last of them is shown first.
    for (auto first = out.begin(); first != out.end();) {
      if (!first->rightToLeft) {
        ++first;
        continue;
      }
      auto last = std::find_if(first, out.end(), [](const Run& r) { return !r.rightToLeft; });
      std::reverse(first, last);
      first = last;
    }
    return out;
  }

  int runWidth(const Run& run, int pixelSize) {
    TTF_Font* font = faces[run.face]->at(pixelSize);
    int w = 0, h = 0;
    const DirectionScope direction(font, run.rightToLeft);
    if (font == nullptr || TTF_SizeUTF8(font, run.text.c_str(), &w, &h) != 0) return 0;
    return static_cast<int>(std::lround(w * faces[run.face]->scaleAt(font, pixelSize)));
  }

  struct Line {
    int ascent = 0;
    int descent = 0;
    int height = 0;
  };

  Line lineOf(Chain& chain, int pixelSize) {
    if (chain.faces.empty()) return {};
    Face& face = *faces[chain.faces.front()];
    TTF_Font* font = face.at(pixelSize);
    if (font == nullptr) return {};
    const double scale = face.scaleAt(font, pixelSize);
    const auto scaled = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    return {scaled(TTF_FontAscent(font)), scaled(-TTF_FontDescent(font)), scaled(TTF_FontHeight(font))};
  }
};

SdlFontRasterizer::SdlFontRasterizer(const std::vector<std::filesystem::path>& fallbacks)
    : state_(std::make_unique<State>()) {
  state_->ttfReady = TTF_Init() == 0;
  if (state_->ttfReady) {
    for (const auto& file : fallbacks) {
      std::error_code error;
      if (std::filesystem::is_regular_file(file, error))
        state_->faces.push_back(std::make_unique<Face>(file));
    }
  }
  state_->fallbacks = state_->faces.size();
  Chain defaults;
  for (std::size_t i = 0; i < state_->fallbacks; ++i) defaults.faces.push_back(i);
  state_->fonts.push_back(std::move(defaults));
}

SdlFontRasterizer::~SdlFontRasterizer() {
  const bool ttfReady = state_->ttfReady;
  state_.reset();  // every face closes before the library shuts
  if (ttfReady) TTF_Quit();
}

std::size_t SdlFontRasterizer::fallbackCount() const {
  return state_->fallbacks;
}

FontId SdlFontRasterizer::open(const std::filesystem::path& file) {
  if (!state_->ttfReady) return {};
  std::error_code error;
  const auto key = std::filesystem::weakly_canonical(file, error);
  const auto& path = error ? file : key;
  if (const auto it = state_->opened.find(path); it != state_->opened.end()) return it->second;
  auto face = std::make_unique<Face>(file);
  if (!face->load()) return {};
  state_->faces.push_back(std::move(face));
  Chain chain;
  chain.faces.push_back(state_->faces.size() - 1);
  for (std::size_t i = 0; i < state_->fallbacks; ++i) chain.faces.push_back(i);
  state_->fonts.push_back(std::move(chain));
  const FontId id{static_cast<int>(state_->fonts.size())};
  state_->opened.emplace(path, id);
  return id;
}

FontId SdlFontRasterizer::defaultFont() const {
  return FontId{1};
}

LineMetrics SdlFontRasterizer::metrics(FontId font, float pixelSize) {
  const auto line = state_->lineOf(state_->chainOf(font), pixelsOf(pixelSize));
  return {static_cast<float>(line.ascent), static_cast<float>(line.descent), static_cast<float>(line.height)};
}

float SdlFontRasterizer::measure(FontId font, float pixelSize, std::string_view utf8) {
  const int px = pixelsOf(pixelSize);
  int width = 0;
  for (const Run& run : state_->runs(state_->chainOf(font), px, utf8)) width += state_->runWidth(run, px);
  return static_cast<float>(width);
}

Bitmap SdlFontRasterizer::render(FontId font, float pixelSize, std::string_view utf8, Color ink) {
  const int px = pixelsOf(pixelSize);
  Chain& chain = state_->chainOf(font);
  const auto line = state_->lineOf(chain, px);
  const auto runs = state_->runs(chain, px, utf8);
  std::vector<int> widths;
  int total = 0;
  for (const Run& run : runs) {
    widths.push_back(state_->runWidth(run, px));
    total += widths.back();
  }
  Bitmap out(total, line.height);
  if (out.empty()) return out;
  const auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  const SDL_Color textInk{channel(ink.r), channel(ink.g), channel(ink.b), 255};
  const SDL_Color white{255, 255, 255, 255};
  int x = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    Face& face = *state_->faces[runs[i].face];
    TTF_Font* ttf = face.at(px);
    if (ttf != nullptr && widths[i] > 0) {
      const DirectionScope direction(ttf, runs[i].rightToLeft);
      // Colour faces draw their own colours; a tint would only darken them.
      const Surface surface(
          TTF_RenderUTF8_Blended(ttf, runs[i].text.c_str(), face.fixedStrike ? white : textInk));
      if (surface) {
        Bitmap piece = premultipliedCopy(surface.get());
        int ascent = TTF_FontAscent(ttf);
        if (face.fixedStrike) {
          const double scale = face.scaleAt(ttf, px);
          piece = resample(piece, widths[i], static_cast<int>(std::lround(piece.height * scale)));
          ascent = static_cast<int>(std::lround(ascent * scale));
        }
        composite(out, piece, x, line.ascent - ascent);
      }
    }
    x += widths[i];
  }
  return out;
}

}  // namespace varnolo::platform::desktop
