/*
 * Two stateless passes over bytes: one turns them into UTF-8 characters, the other cuts a body
 * into printable runs.
 */
#include "protocol/text_codec.hpp"

#include <cstdint>

namespace varnolo::protocol {
namespace {

constexpr std::uint8_t kHighBit = 0x80;
constexpr std::uint8_t kLeadBits = 0xC0;
constexpr std::uint8_t kTrailMask = 0x3F;
constexpr int kTrailBits = 6;
constexpr std::uint8_t kFirstPrintable = 0x20;

}  // namespace

std::string widen(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (const char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b < kHighBit) {
      out.push_back(c);
      continue;
    }
    // The top two bits go in the lead byte, the low six in the trail: 0xFF gives C3 BF.
    out.push_back(static_cast<char>(kLeadBits | (b >> kTrailBits)));
    out.push_back(static_cast<char>(kHighBit | (b & kTrailMask)));
  }
  return out;
}

std::vector<std::string> textRuns(std::string_view bytes) {
  std::vector<std::string> runs;
  std::string run;
  bool started = false;
  // Control bytes are counted across printable ones: only every second one ends a run.
  int controls = 0;
  for (const char c : bytes) {
    if (!started && (c == '{' || c == '[')) started = true;
    if (!started) continue;
    // Without the cast, a signed char would make bytes from 0x80 up negative and count them as
    // controls.
    if (static_cast<std::uint8_t>(c) >= kFirstPrintable) {
      run.push_back(c);
    } else if (controls == 1) {
      runs.push_back(std::move(run));
      run.clear();
      controls = 0;
    } else {
      ++controls;
    }
  }
  // The last run is added even when empty, so input without a bracket gives one empty string.
  runs.push_back(std::move(run));
  return runs;
}

}  // namespace varnolo::protocol
