#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace varnolo::engine {

// Width of one line of text, in whatever units the caller wraps in.
using LineMeasure = std::function<float(std::string_view utf8)>;

// Breaks UTF-8 text into lines no wider than `maxWidth`: between words where it can, between characters
// (never inside one) when a single word is wider than a line. A line break in the text always breaks, so the
// result holds at least one line, perhaps empty. Spaces at the end of a line are dropped, so they never count
// towards its width. A `maxWidth` of 0 or less breaks at line breaks only.
[[nodiscard]] std::vector<std::string> wrapWords(std::string_view utf8, float maxWidth,
                                                 const LineMeasure& measure);

}  // namespace varnolo::engine
