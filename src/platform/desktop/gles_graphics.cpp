/*
 * Draws batches of textured, optionally masked triangles through one shader program, into the
 * window or into textures that carry a framebuffer. A pass starts with begin or beginOver, which
 * push the target on a stack, and finishes with end, which pops it and binds the one below, so
 * passes can nest. Within a pass, draw looks up its textures by id, sets the uniforms and hands
 * vertices and indices to submit, directly or cut into runs for 16-bit indices. Calls that bind
 * another framebuffer in the middle of a pass put the current target back through bindTarget.
 */
#include "platform/desktop/gles_graphics.hpp"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace varnolo::platform::desktop {

namespace {

// Vertex attribute slots, bound before linking.
constexpr GLuint kPositionSlot = 0;
constexpr GLuint kUvSlot = 1;
constexpr GLuint kColorSlot = 2;
// Used both as the value of a sampler uniform and as the offset from GL_TEXTURE0, so the two must
// stay in step.
constexpr GLint kTextureUnit = 0;
constexpr GLint kMaskUnit = 1;
// 65536 vertices are numbered 0 to 65535, exactly the range of a 16-bit index.
constexpr std::size_t kMaxShortVertices = 65536;

// The mask coordinates are computed per vertex: an affine map of the position interpolates exactly.
constexpr const char* kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec4 uProjection;
uniform vec3 uMaskRow0;
uniform vec3 uMaskRow1;
varying vec2 vUv;
varying vec4 vColor;
varying vec2 vMaskUv;
void main() {
  gl_Position = vec4(aPosition * uProjection.xy + uProjection.zw, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
  vec3 p = vec3(aPosition, 1.0);
  vMaskUv = vec2(dot(uMaskRow0, p), dot(uMaskRow1, p));
}
)";

// Luminance by the Rec. 601 weights, for both the grayscale effect and mask coverage. Outside the mask's
// 0..1 square the coverage is 0, so a plain mask clips to its rectangle.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uTexture;
uniform sampler2D uMask;
uniform bool uUseMask;
uniform bool uGrayscale;
varying vec2 vUv;
varying vec4 vColor;
varying vec2 vMaskUv;
const vec3 kLuminance = vec3(0.299, 0.587, 0.114);
void main() {
  vec4 c = texture2D(uTexture, vUv) * vColor;
  if (uGrayscale) c.rgb = vec3(dot(c.rgb, kLuminance));
  if (uUseMask) {
    vec2 inside = step(vec2(0.0), vMaskUv) * step(vMaskUv, vec2(1.0));
    c *= dot(texture2D(uMask, vMaskUv).rgb, kLuminance) * inside.x * inside.y;
  }
  gl_FragColor = c;
}
)";

// Throws with the driver's log, cut to 511 characters, after deleting the failed shader.
GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader does not compile: ") + log);
  }
  return shader;
}

GLuint link() {
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Slot bindings take effect at the next link, so these calls must stay ahead of glLinkProgram;
  // submit relies on the fixed slots.
  glBindAttribLocation(program, kPositionSlot, "aPosition");
  glBindAttribLocation(program, kUvSlot, "aUv");
  glBindAttribLocation(program, kColorSlot, "aColor");
  glLinkProgram(program);
  // An attached shader is only marked here and goes away with the program, so the program keeps
  // working.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    char log[512] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    throw std::runtime_error(std::string("shader program does not link: ") + log);
  }
  return program;
}

// Compares whole names by putting spaces around both the list and the name: "GL_OES_element_index"
// is not found in a list that holds only "GL_OES_element_index_uint".
bool hasExtension(const char* name) {
  const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (list == nullptr) return false;
  const std::string all = std::string(" ") + list + " ";
  return all.find(std::string(" ") + name + " ") != std::string::npos;
}

// With null pixels the storage is allocated but its contents are undefined. The new texture stays
// bound on the active unit, which createRenderTarget and draw do not depend on, as they name their
// textures themselves.
GLuint makeTexture(int width, int height, const void* pixels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // GL ES 2 samples a texture whose sides are not powers of two only with clamped edges and no
  // mipmaps; with the default repeat mode it would read as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return texture;
}

// Empties GL's queue of error flags and tells whether it was already empty. Call it before an
// operation to discard older errors, and after it to learn whether that operation failed.
bool noErrors() {
  bool ok = true;
  while (glGetError() != GL_NO_ERROR) ok = false;
  return ok;
}

}  // namespace

GlesGraphics::GlesGraphics(SDL_Window* window, Indices indices)
    : window_(window), wideIndices_(indices == Indices::Best && hasExtension("GL_OES_element_index_uint")) {
  program_ = link();
  // glUniform calls write to the program in use, so it must be selected before the samplers get
  // their units.
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uTexture"), kTextureUnit);
  glUniform1i(glGetUniformLocation(program_, "uMask"), kMaskUnit);
  uniforms_.projection = glGetUniformLocation(program_, "uProjection");
  uniforms_.useMask = glGetUniformLocation(program_, "uUseMask");
  uniforms_.maskRow0 = glGetUniformLocation(program_, "uMaskRow0");
  uniforms_.maskRow1 = glGetUniformLocation(program_, "uMaskRow1");
  uniforms_.grayscale = glGetUniformLocation(program_, "uGrayscale");
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
  noErrors();
  // Comes last because it goes through the normal drawing path, which needs the program, the
  // uniforms, the buffers and the texture size limit; with a limit of 0 createTexture would refuse
  // even one pixel.
  warmUp();
}

// The driver builds its code for a shader at the first draw; doing that now spares the first frame.
void GlesGraphics::warmUp() {
  Bitmap white(1, 1);
  std::fill(white.pixels.begin(), white.pixels.end(), std::uint8_t{255});
  const TextureId texture = createTexture(white);
  const TextureId target = createRenderTarget(1, 1);
  // ~0U sets all four colour bytes to 255, so the white texel is drawn untinted and opaque.
  const Vertex vertices[] = {{0, 0, 0, 0, ~0U}, {1, 0, 1, 0, ~0U}, {0, 1, 0, 1, ~0U}};
  const std::uint32_t indices[] = {0, 1, 2};
  begin(target, {0, 0, 0, 0});
  draw({texture, std::nullopt, false, vertices, indices});
  end();
  // Waits for the device, so that the work is really done here and not put off to a later frame.
  glFinish();
  destroyTexture(target);
  destroyTexture(texture);
  // The warm-up draw was counted and only a pass on the window resets the counters, so they are
  // cleared by hand.
  stats_ = {};
}

GlesGraphics::~GlesGraphics() {
  for (auto& [id, t] : textures_) {
    if (t.framebuffer != 0) glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteTextures(1, &t.texture);
  }
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteProgram(program_);
}

// Ids count up from 1 and are not reused after destroyTexture, so a stale id finds nothing in the
// map.
TextureId GlesGraphics::add(GlTexture texture) {
  const TextureId id{nextId_++};
  textures_[id.value] = texture;
  return id;
}

// Returns an empty id when the bitmap is empty, exceeds the device's size limit or holds fewer
// than four bytes per pixel: a 2 by 3 bitmap needs at least 24. The last check keeps GL from
// reading past the end of the buffer.
TextureId GlesGraphics::createTexture(const Bitmap& bitmap) {
  if (bitmap.empty() || bitmap.width > maxTextureSize_ || bitmap.height > maxTextureSize_ ||
      bitmap.pixels.size() <
          static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height) * 4) {
    return {};
  }
  // Flags left by earlier calls would otherwise be blamed on this upload.
  noErrors();
  const GLuint texture = makeTexture(bitmap.width, bitmap.height, bitmap.pixels.data());
  if (!noErrors()) {
    glDeleteTextures(1, &texture);
    return {};
  }
  return add({texture, 0, bitmap.width, bitmap.height});
}

// May be called in the middle of a pass: it binds its own framebuffer to check and clear it, then
// restores the target being drawn to. On failure both GL objects are deleted and the id is empty.
TextureId GlesGraphics::createRenderTarget(int width, int height) {
  if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) return {};
  noErrors();
  const GLuint texture = makeTexture(width, height, nullptr);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    // The contents of a new texture are undefined in GL ES; ours start transparent.
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  const bool ok = noErrors() && complete;
  // With no pass open this is the empty id, which bindTarget takes as the window.
  const TextureId current = targets_.empty() ? TextureId{} : targets_.back();
  if (!ok) {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    bindTarget(current);
    return {};
  }
  const TextureId id = add({texture, framebuffer, width, height});
  // Brings back the viewport and projection as well as the framebuffer; without it, the rest of an
  // open pass would land in the new texture.
  bindTarget(current);
  return id;
}

void GlesGraphics::destroyTexture(TextureId id) {
  const auto it = textures_.find(id.value);
  if (it == textures_.end()) return;
  // Deleting the framebuffer that is currently bound makes GL fall back to framebuffer 0, the
  // window's.
  if (it->second.framebuffer != 0) glDeleteFramebuffers(1, &it->second.framebuffer);
  glDeleteTextures(1, &it->second.texture);
  textures_.erase(it);
}

Size GlesGraphics::textureSize(TextureId id) const {
  const auto it = textures_.find(id.value);
  if (it == textures_.end()) return {};
  return {static_cast<float>(it->second.width), static_cast<float>(it->second.height)};
}

// Measured in pixels, which on a high-density screen can be more than the window's size in screen
// units.
Size GlesGraphics::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Pixel coordinates with y down for every target. A render target's first row is the top of the picture, as
// in an uploaded bitmap, so that captures sample and read upright; the window's first row is its bottom.
void GlesGraphics::bindTarget(TextureId target) {
  float w = 0, h = 0;
  // Stays true for the window, the target whose first row is at the bottom. An id that is not in
  // the map is handled as the window too.
  bool flip = true;
  const auto it = textures_.find(target.value);
  if (target && it != textures_.end()) {
    glBindFramebuffer(GL_FRAMEBUFFER, it->second.framebuffer);
    w = static_cast<float>(it->second.width);
    h = static_cast<float>(it->second.height);
    flip = false;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const Size s = drawableSize();
    w = s.width;
    h = s.height;
  }
  glViewport(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h));
  glUseProgram(program_);
  // Maps pixels to GL's -1..1 range. With an 800 by 600 window, x = 400 becomes 400 * 2 / 800 - 1
  // = 0, while y = 0 becomes 1 (the top) and y = 600 becomes -1. A render target of that size
  // keeps the sign: y = 0 becomes -1, its first row.
  const float sy = flip ? -2.f / h : 2.f / h;
  glUniform4f(uniforms_.projection, 2.f / w, sy, -1.f, flip ? 1.f : -1.f);
}

void GlesGraphics::begin(TextureId target, Color clear) {
  // Must run before the clear: it binds the target and turns off the scissor test, which would
  // limit the cleared area.
  beginOver(target);
  // The target holds premultiplied colours, so red at half alpha is cleared to (0.5, 0, 0, 0.5).
  glClearColor(clear.r * clear.a, clear.g * clear.a, clear.b * clear.a, clear.a);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Opens a pass that keeps what the target already shows.
void GlesGraphics::beginOver(TextureId target) {
  // Counting restarts with each pass on the window, so render target passes nested in it are
  // included and those finished before it are not.
  if (!target) stats_ = {};
  targets_.push_back(target);
  bindTarget(target);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // The source is already multiplied by its alpha, so it is added as it is: (0.5, 0, 0, 0.5) over
  // opaque white gives (1, 0.5, 0.5, 1). Scaling it by alpha again would darken translucent edges.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Shows the frame only when the window's own pass ends; without an open pass it does nothing.
void GlesGraphics::end() {
  if (targets_.empty()) return;
  const TextureId ended = targets_.back();
  targets_.pop_back();
  if (!ended) SDL_GL_SwapWindow(window_);
  // The outer pass goes on drawing, so it needs its framebuffer, viewport and projection again.
  if (!targets_.empty()) bindTarget(targets_.back());
}

// Ignores a batch with no vertices, with less than one triangle or with an unknown texture.
void GlesGraphics::draw(const DrawBatch& batch) {
  if (batch.vertices.empty() || batch.indices.size() < 3) return;
  const auto it = textures_.find(batch.texture.value);
  if (it == textures_.end()) return;
  glActiveTexture(GL_TEXTURE0 + kTextureUnit);
  glBindTexture(GL_TEXTURE_2D, it->second.texture);
  // A mask whose texture is unknown is dropped and the batch is drawn unmasked.
  const auto mask = batch.mask ? textures_.find(batch.mask->texture.value) : textures_.end();
  const bool masked = mask != textures_.end();
  glUniform1i(uniforms_.useMask, masked ? 1 : 0);
  if (masked) {
    const Affine& m = batch.mask->toMaskUv;
    // Each row gives one mask coordinate: u = a * x + c * y + tx and v = b * x + d * y + ty. For a
    // mask 100 wide placed at x = 10, a = 0.01, c = 0 and tx = -0.1, so x = 60 gives u = 0.5, the
    // middle.
    glUniform3f(uniforms_.maskRow0, m.a, m.c, m.tx);
    glUniform3f(uniforms_.maskRow1, m.b, m.d, m.ty);
    glActiveTexture(GL_TEXTURE0 + kMaskUnit);
    glBindTexture(GL_TEXTURE_2D, mask->second.texture);
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);
  }
  glUniform1i(uniforms_.grayscale, batch.grayscale ? 1 : 0);
  if (wideIndices_) {
    // Indices left over after the last full triangle are dropped: of 8, 6 are drawn.
    submit(batch.vertices, batch.indices.data(), batch.indices.size() - batch.indices.size() % 3, true);
  } else {
    drawShortElements(batch);
  }
}

// Splits the triangles into runs whose vertices fit 16-bit indices, renumbering the vertices of each run.
void GlesGraphics::drawShortElements(const DrawBatch& batch) {
  // Holds, for each vertex of the batch, its position in the current run, or -1 while the run
  // lacks it. The scratch vectors are members so that their memory is reused from draw to draw.
  remap_.assign(batch.vertices.size(), -1);
  shortVertices_.clear();
  shortIndices_.clear();
  const auto flush = [&] {
    if (shortIndices_.empty()) return;
    submit(shortVertices_, shortIndices_.data(), shortIndices_.size(), false);
    shortVertices_.clear();
    shortIndices_.clear();
    // The next run numbers its vertices from 0 again, so positions in the old one no longer mean
    // anything.
    std::fill(remap_.begin(), remap_.end(), -1);
  };
  const std::size_t count = batch.indices.size() - batch.indices.size() % 3;
  for (std::size_t t = 0; t < count; t += 3) {
    bool valid = true;
    for (std::size_t k = 0; k < 3; ++k) valid = valid && batch.indices[t + k] < batch.vertices.size();
    // A triangle that points past the vertices is skipped alone; the others are still drawn.
    if (!valid) continue;
    // Assumes the worst case of three new vertices, so that a triangle never straddles two runs:
    // with 65533 in the run it still fits, with 65534 a new run starts.
    if (shortVertices_.size() + 3 > kMaxShortVertices) flush();
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t index = batch.indices[t + k];
      // A vertex shared by several triangles is copied once per run: indices 7, 8, 9, 9, 8, 10
      // become 0, 1, 2, 2, 1, 3 over four vertices.
      if (remap_[index] < 0) {
        remap_[index] = static_cast<std::int32_t>(shortVertices_.size());
        shortVertices_.push_back(batch.vertices[index]);
      }
      shortIndices_.push_back(static_cast<std::uint16_t>(remap_[index]));
    }
  }
  // The last run is rarely full, so nothing inside the loop would send it.
  flush();
}

// Uploads one set of triangles and draws it with the program, textures and uniforms already set.
// `count` is the number of indices, and `wide` must match their type, since it decides both the
// bytes read and the type GL is told.
void GlesGraphics::submit(std::span<const Vertex> vertices, const void* indices, std::size_t count,
                          bool wide) {
  if (count == 0) return;
  // A new store each draw lets the driver keep the old one for draws still in flight.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const std::size_t indexBytes = count * (wide ? sizeof(std::uint32_t) : sizeof(std::uint16_t));
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices, GL_STREAM_DRAW);
  constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(kPositionSlot);
  glEnableVertexAttribArray(kUvSlot);
  glEnableVertexAttribArray(kColorSlot);
  // Offsets into the bound buffer are passed as pointers, as GL ES 2 wants.
  glVertexAttribPointer(
      kPositionSlot, 2, GL_FLOAT, GL_FALSE, stride,
      reinterpret_cast<const void*>(offsetof(Vertex, x)));  // NOLINT(performance-no-int-to-ptr)
  glVertexAttribPointer(
      kUvSlot, 2, GL_FLOAT, GL_FALSE, stride,
      reinterpret_cast<const void*>(offsetof(Vertex, u)));  // NOLINT(performance-no-int-to-ptr)
  // GL_TRUE scales each byte from 0..255 to 0..1 for the shader; the bytes reach it in memory
  // order as red, green, blue and alpha.
  glVertexAttribPointer(
      kColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
      reinterpret_cast<const void*>(offsetof(Vertex, color)));  // NOLINT(performance-no-int-to-ptr)
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                 nullptr);
  // Counted per submission, so a batch split into three runs adds three draw calls.
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(count / 3);
}

// Returns rows from the top down for either kind of target, and an empty bitmap for an unknown id.
Bitmap GlesGraphics::readPixels(TextureId target) {
  const auto it = textures_.find(target.value);
  const bool window = !target;
  if (!window && it == textures_.end()) return {};
  const Size size = window ? drawableSize() : textureSize(target);
  Bitmap out(static_cast<int>(size.width), static_cast<int>(size.height));
  if (out.empty()) return out;
  glBindFramebuffer(GL_FRAMEBUFFER, window ? 0 : it->second.framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
  // Mesa keeps the back buffer across a swap, offscreen and under X alike, so the window reads as last drawn.
  if (window) {
    // The window's rows come bottom first.
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 4;
    std::vector<std::uint8_t> swap(rowBytes);
    // Rows trade places from both ends inwards: of five, 0 swaps with 4 and 1 with 3, while row 2
    // stays.
    for (int top = 0, bottom = out.height - 1; top < bottom; ++top, --bottom) {
      std::memcpy(swap.data(), out.row(top), rowBytes);
      std::memcpy(out.row(top), out.row(bottom), rowBytes);
      std::memcpy(out.row(bottom), swap.data(), rowBytes);
    }
  }
  // Reading bound another framebuffer, so an open pass gets its own back.
  if (!targets_.empty()) {
    bindTarget(targets_.back());
  }
  return out;
}

void GlesGraphics::finish() {
  glFinish();
}

}  // namespace varnolo::platform::desktop
