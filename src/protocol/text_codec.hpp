#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varnolo::protocol {

// The server reads every character of an outgoing text frame as one byte and narrows it again, so each byte
// above 0x7F goes out as the two-byte UTF-8 form of the character with that number (0xE9 becomes C3 A9).
[[nodiscard]] std::string widen(std::string_view bytes);

// What a received body that is not JSON gives its reader: the runs of printable bytes from the first '{' or
// '[' on, each second control byte after that closing a run ("x{a\x01\x02b" gives "{a" and "b").
[[nodiscard]] std::vector<std::string> textRuns(std::string_view bytes);

}  // namespace varnolo::protocol
