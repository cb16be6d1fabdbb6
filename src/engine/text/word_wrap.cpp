#include "engine/text/word_wrap.hpp"

#include "engine/text/utf8.hpp"

namespace varnolo::engine {

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t';
}

// The code point at `s[i]` and its length in bytes; a stray or cut byte counts as one character of its own,
// so broken text still advances.
struct Decoded {
  char32_t codePoint;
  std::size_t length;
};

Decoded decode(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t expected = 1;
  char32_t value = lead;
  if ((lead >> 5) == 0x6) {
    expected = 2;
    value = lead & 0x1F;
  } else if ((lead >> 4) == 0xE) {
    expected = 3;
    value = lead & 0x0F;
  } else if ((lead >> 3) == 0x1E) {
    expected = 4;
    value = lead & 0x07;
  }
  std::size_t length = 1;
  while (length < expected && i + length < s.size() && utf8::isContinuation(s[i + length])) {
    value = (value << 6) | (static_cast<unsigned char>(s[i + length]) & 0x3F);
    ++length;
  }
  if (length < expected) return {lead, 1};
  return {value, length};
}

// Marks, joiners and selectors that belong to the character before them: a line never starts with one.
bool joinsPrevious(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE00 && c <= 0xFE0F) ||
         c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
         (c >= 0xE0100 && c <= 0xE01EF);
}

// Bytes of the character at `s[i]` with the marks that follow it; after a joiner the next character joins
// too.
std::size_t characterLength(std::string_view s, std::size_t i) {
  Decoded d = decode(s, i);
  std::size_t end = i + d.length;
  bool joined = false;
  while (end < s.size()) {
    const Decoded next = decode(s, end);
    if (!joined && !joinsPrevious(next.codePoint)) break;
    joined = next.codePoint == 0x200D;
    end += next.length;
  }
  return end - i;
}

std::string_view trimEnd(std::string_view s) {
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Splits a word wider than the line between characters: every full piece goes to `lines`, and the last piece,
// which the next word may still join, is returned.
std::string breakWord(std::string_view word, float maxWidth, const LineMeasure& measure,
                      std::vector<std::string>& lines) {
  std::string piece;
  for (std::size_t i = 0; i < word.size();) {
    const std::string_view character = word.substr(i, characterLength(word, i));
    std::string candidate = piece;
    candidate.append(character);
    if (!piece.empty() && measure(candidate) > maxWidth) {
      lines.push_back(std::move(piece));
      piece.assign(character);
    } else {
      piece = std::move(candidate);
    }
    i += character.size();
  }
  return piece;
}

void wrapParagraph(std::string_view paragraph, float maxWidth, const LineMeasure& measure,
                   std::vector<std::string>& lines) {
  std::string line;
  bool broken = false;  // a wrapped line drops the spaces it starts with; a paragraph keeps its indent
  std::size_t pos = 0;
  while (pos < paragraph.size()) {
    std::size_t wordStart = pos;
    while (wordStart < paragraph.size() && isSpace(paragraph[wordStart])) ++wordStart;
    std::size_t wordEnd = wordStart;
    while (wordEnd < paragraph.size() && !isSpace(paragraph[wordEnd])) ++wordEnd;
    if (wordStart == wordEnd) break;
    const std::string_view spaces = paragraph.substr(pos, wordStart - pos);
    const std::string_view word = paragraph.substr(wordStart, wordEnd - wordStart);
    pos = wordEnd;

    std::string candidate = line;
    if (!line.empty() || !broken) candidate.append(spaces);
    candidate.append(word);
    if (measure(candidate) <= maxWidth) {
      line = std::move(candidate);
      continue;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    broken = true;
    line = measure(word) <= maxWidth ? std::string(word) : breakWord(word, maxWidth, measure, lines);
  }
  lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> wrapWords(std::string_view utf8, float maxWidth, const LineMeasure& measure) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = utf8.find('\n', start);
    std::string_view paragraph =
        utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    if (maxWidth > 0) {
      wrapParagraph(paragraph, maxWidth, measure, lines);
    } else {
      lines.emplace_back(trimEnd(paragraph));
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace varnolo::engine
