/*
 * Describes the game keyboard as one compile-time table of key records, which the functions below
 * expose whole, search by name or turn into a list of atlas frames. The constants place the keys
 * row by row from a shared left margin, so a key's position is its row's start plus a multiple of
 * that row's pitch. Since the lookup and the frame list both read the same table, a key added
 * there reaches both with no further change. Nothing here is modified at run time, so the
 * functions need no set-up and can be called in any order.
 */
#include "game/round/key_table.hpp"

namespace varnolo::game {
namespace {

// Left edges from the base's left edge.
constexpr float kFirst = 18;      // the first key of every row, and CAP
// The digits use this pitch too, so each of them lands exactly on a letter of the top row. The
// tenth key, P or 0, starts at 18 + 9 * 120 = 1098.
constexpr float kTopPitch = 120;  // the top row
// Slightly wider than the top row's pitch. The second row starts its letters at 18 + 102 = 120, so
// L stands at 120 + 8 * 122 = 1096, almost under P at 1098. The third row starts at the margin
// again, and M ends up at 18 + 6 * 122 = 750.
constexpr float kPitch = 122;     // the second and third rows
constexpr float kCapToA = 102;
constexpr float kRow2Letters = kFirst + kCapToA;
// The symbols stand on the second row's letters, so no letter key left beneath them shows between two
// symbols; the first takes the caps key's place, a little further left since it is wider.
constexpr float kFirstSymbol = 5;
// This is the slot after M, since 18 + 7 * 122 = 872. The value is written out instead of derived,
// so it does not follow a change of kFirst or kPitch and has to be adjusted with them.
constexpr float kBackX = 872;
// Starts 162 to the right of BACK, more than one pitch, so it is not on the letter grid. It is
// also a plain number that must be kept in step by hand.
constexpr float kSpaceX = 1034;

// Fields are filled by position in KeyRecord's order: name, typed text, normal, pressed and
// preview frames, group, x, y. The first five are all string views, so two swapped strings still
// compile. Keys of different groups share places on purpose: Q, q and 1 all stand at x 18 in the
// first row, and only the group tells which layout they belong to. Names must stay unique, because
// lookup stops at the first match. The typed text may be longer than one character: emoji6 is two
// code points, a heart and a variation selector, so it must be handled as a string.
constexpr KeyRecord kKeys[] = {
    // Upper-case letters.
    {"Q", "Q", "Qup", "Qdown", "Qdown2", KeyGroup::DefaultLetter, kFirst, keys::kRow1},
    {"W", "W", "Wup", "Wdown", "Wdown2", KeyGroup::DefaultLetter, kFirst + 1 * kTopPitch, keys::kRow1},
    {"E", "E", "Eup", "Edown", "Edown2", KeyGroup::DefaultLetter, kFirst + 2 * kTopPitch, keys::kRow1},
    {"R", "R", "Rup", "Rdown", "Rdown2", KeyGroup::DefaultLetter, kFirst + 3 * kTopPitch, keys::kRow1},
    {"T", "T", "Tup", "Tdown", "Tdown2", KeyGroup::DefaultLetter, kFirst + 4 * kTopPitch, keys::kRow1},
    {"Y", "Y", "Yup", "Ydown", "Ydown2", KeyGroup::DefaultLetter, kFirst + 5 * kTopPitch, keys::kRow1},
    {"U", "U", "Uup", "Udown", "Udown2", KeyGroup::DefaultLetter, kFirst + 6 * kTopPitch, keys::kRow1},
    {"I", "I", "Iup", "Idown", "Idown2", KeyGroup::DefaultLetter, kFirst + 7 * kTopPitch, keys::kRow1},
    {"O", "O", "Oup", "Odown", "Odown2", KeyGroup::DefaultLetter, kFirst + 8 * kTopPitch, keys::kRow1},
    {"P", "P", "Pup", "Pdown", "Pdown2", KeyGroup::DefaultLetter, kFirst + 9 * kTopPitch, keys::kRow1},
    {"A", "A", "Aup", "Adown", "Adown2", KeyGroup::DefaultLetter, kRow2Letters, keys::kRow2},
    {"S", "S", "Sup", "Sdown", "Sdown2", KeyGroup::DefaultLetter, kRow2Letters + 1 * kPitch, keys::kRow2},
    {"D", "D", "Dup", "Ddown", "Ddown2", KeyGroup::DefaultLetter, kRow2Letters + 2 * kPitch, keys::kRow2},
    {"F", "F", "Fup", "Fdown", "Fdown2", KeyGroup::DefaultLetter, kRow2Letters + 3 * kPitch, keys::kRow2},
    {"G", "G", "Gup", "Gdown", "Gdown2", KeyGroup::DefaultLetter, kRow2Letters + 4 * kPitch, keys::kRow2},
    {"H", "H", "Hup", "Hdown", "Hdown2", KeyGroup::DefaultLetter, kRow2Letters + 5 * kPitch, keys::kRow2},
    {"J", "J", "Jup", "Jdown", "Jdown2", KeyGroup::DefaultLetter, kRow2Letters + 6 * kPitch, keys::kRow2},
    {"K", "K", "Kup", "Kdown", "Kdown2", KeyGroup::DefaultLetter, kRow2Letters + 7 * kPitch, keys::kRow2},
    {"L", "L", "Lup", "Ldown", "Ldown2", KeyGroup::DefaultLetter, kRow2Letters + 8 * kPitch, keys::kRow2},
    {"Z", "Z", "Zup", "Zdown", "Zdown2", KeyGroup::DefaultLetter, kFirst, keys::kRow3},
    {"X", "X", "Xup", "Xdown", "Xdown2", KeyGroup::DefaultLetter, kFirst + 1 * kPitch, keys::kRow3},
    {"C", "C", "Cup", "Cdown", "Cdown2", KeyGroup::DefaultLetter, kFirst + 2 * kPitch, keys::kRow3},
    {"V", "V", "Vup", "Vdown", "Vdown2", KeyGroup::DefaultLetter, kFirst + 3 * kPitch, keys::kRow3},
    {"B", "B", "Bup", "Bdown", "Bdown2", KeyGroup::DefaultLetter, kFirst + 4 * kPitch, keys::kRow3},
    {"N", "N", "Nup", "Ndown", "Ndown2", KeyGroup::DefaultLetter, kFirst + 5 * kPitch, keys::kRow3},
    {"M", "M", "Mup", "Mdown", "Mdown2", KeyGroup::DefaultLetter, kFirst + 6 * kPitch, keys::kRow3},
    // Lower-case letters, at the same places.
    {"q", "q", "smallqup", "smallqdown", "smallqdown2", KeyGroup::LowerLetter, kFirst, keys::kRow1},
    {"w", "w", "smallwup", "smallwdown", "smallwdown2", KeyGroup::LowerLetter, kFirst + 1 * kTopPitch,
     keys::kRow1},
    {"e", "e", "smalleup", "smalledown", "smalledown2", KeyGroup::LowerLetter, kFirst + 2 * kTopPitch,
     keys::kRow1},
    {"r", "r", "smallrup", "smallrdown", "smallrdown2", KeyGroup::LowerLetter, kFirst + 3 * kTopPitch,
     keys::kRow1},
    {"t", "t", "smalltup", "smalltdown", "smalltdown2", KeyGroup::LowerLetter, kFirst + 4 * kTopPitch,
     keys::kRow1},
    {"y", "y", "smallyup", "smallydown", "smallydown2", KeyGroup::LowerLetter, kFirst + 5 * kTopPitch,
     keys::kRow1},
    {"u", "u", "smalluup", "smalludown", "smalludown2", KeyGroup::LowerLetter, kFirst + 6 * kTopPitch,
     keys::kRow1},
    {"i", "i", "smalliup", "smallidown", "smallidown2", KeyGroup::LowerLetter, kFirst + 7 * kTopPitch,
     keys::kRow1},
    {"o", "o", "smalloup", "smallodown", "smallodown2", KeyGroup::LowerLetter, kFirst + 8 * kTopPitch,
     keys::kRow1},
    {"p", "p", "smallpup", "smallpdown", "smallpdown2", KeyGroup::LowerLetter, kFirst + 9 * kTopPitch,
     keys::kRow1},
    {"a", "a", "smallaup", "smalladown", "smalladown2", KeyGroup::LowerLetter, kRow2Letters, keys::kRow2},
    {"s", "s", "smallsup", "smallsdown", "smallsdown2", KeyGroup::LowerLetter, kRow2Letters + 1 * kPitch,
     keys::kRow2},
    {"d", "d", "smalldup", "smallddown", "smallddown2", KeyGroup::LowerLetter, kRow2Letters + 2 * kPitch,
     keys::kRow2},
    {"f", "f", "smallfup", "smallfdown", "smallfdown2", KeyGroup::LowerLetter, kRow2Letters + 3 * kPitch,
     keys::kRow2},
    {"g", "g", "smallgup", "smallgdown", "smallgdown2", KeyGroup::LowerLetter, kRow2Letters + 4 * kPitch,
     keys::kRow2},
    {"h", "h", "smallhup", "smallhdown", "smallhdown2", KeyGroup::LowerLetter, kRow2Letters + 5 * kPitch,
     keys::kRow2},
    {"j", "j", "smalljup", "smalljdown", "smalljdown2", KeyGroup::LowerLetter, kRow2Letters + 6 * kPitch,
     keys::kRow2},
    {"k", "k", "smallkup", "smallkdown", "smallkdown2", KeyGroup::LowerLetter, kRow2Letters + 7 * kPitch,
     keys::kRow2},
    {"l", "l", "smalllup", "smallldown", "smallldown2", KeyGroup::LowerLetter, kRow2Letters + 8 * kPitch,
     keys::kRow2},
    {"z", "z", "smallzup", "smallzdown", "smallzdown2", KeyGroup::LowerLetter, kFirst, keys::kRow3},
    {"x", "x", "smallxup", "smallxdown", "smallxdown2", KeyGroup::LowerLetter, kFirst + 1 * kPitch,
     keys::kRow3},
    {"c", "c", "smallcup", "smallcdown", "smallcdown2", KeyGroup::LowerLetter, kFirst + 2 * kPitch,
     keys::kRow3},
    {"v", "v", "smallvup", "smallvdown", "smallvdown2", KeyGroup::LowerLetter, kFirst + 3 * kPitch,
     keys::kRow3},
    {"b", "b", "smallbup", "smallbdown", "smallbdown2", KeyGroup::LowerLetter, kFirst + 4 * kPitch,
     keys::kRow3},
    {"n", "n", "smallnup", "smallndown", "smallndown2", KeyGroup::LowerLetter, kFirst + 5 * kPitch,
     keys::kRow3},
    {"m", "m", "smallmup", "smallmdown", "smallmdown2", KeyGroup::LowerLetter, kFirst + 6 * kPitch,
     keys::kRow3},
    {keys::kCap, "", "capslockup", "capslockdown", "capslockdown2", KeyGroup::Cap, kFirst, keys::kRow2},
    // Digits and symbols.
    {"1", "1", "num1up", "num1down", "num1down2", KeyGroup::NumberSymbol, kFirst, keys::kRow1},
    {"2", "2", "num2up", "num2down", "num2down2", KeyGroup::NumberSymbol, kFirst + 1 * kTopPitch,
     keys::kRow1},
    {"3", "3", "num3up", "num3down", "num3down2", KeyGroup::NumberSymbol, kFirst + 2 * kTopPitch,
     keys::kRow1},
    {"4", "4", "num4up", "num4down", "num4down2", KeyGroup::NumberSymbol, kFirst + 3 * kTopPitch,
     keys::kRow1},
    {"5", "5", "num5up", "num5down", "num5down2", KeyGroup::NumberSymbol, kFirst + 4 * kTopPitch,
     keys::kRow1},
    {"6", "6", "num6up", "num6down", "num6down2", KeyGroup::NumberSymbol, kFirst + 5 * kTopPitch,
     keys::kRow1},
    {"7", "7", "num7up", "num7down", "num7down2", KeyGroup::NumberSymbol, kFirst + 6 * kTopPitch,
     keys::kRow1},
    {"8", "8", "num8up", "num8down", "num8down2", KeyGroup::NumberSymbol, kFirst + 7 * kTopPitch,
     keys::kRow1},
    {"9", "9", "num9up", "num9down", "num9down2", KeyGroup::NumberSymbol, kFirst + 8 * kTopPitch,
     keys::kRow1},
    {"0", "0", "num0up", "num0down", "num0down2", KeyGroup::NumberSymbol, kFirst + 9 * kTopPitch,
     keys::kRow1},
    {"-", "-", "minusup", "minusdown", "minusdown2", KeyGroup::NumberSymbol, kFirstSymbol, keys::kRow2},
    {"'", "'", "apostropheup", "apostrophedown", "apostrophedown2", KeyGroup::NumberSymbol, kRow2Letters,
     keys::kRow2},
    {".", ".", "periodup", "perioddown", "perioddown2", KeyGroup::NumberSymbol, kRow2Letters + 1 * kPitch,
     keys::kRow2},
    {",", ",", "commaup", "commadown", "commadown2", KeyGroup::NumberSymbol, kRow2Letters + 2 * kPitch,
     keys::kRow2},
    {"!", "!", "exclaimup", "exclaimdown", "exclaimdown2", KeyGroup::NumberSymbol, kRow2Letters + 3 * kPitch,
     keys::kRow2},
    {"?", "?", "questionup", "questiondown", "questiondown2", KeyGroup::NumberSymbol,
     kRow2Letters + 4 * kPitch, keys::kRow2},
    {"@", "@", "atup", "atdown", "atdown2", KeyGroup::NumberSymbol, kRow2Letters + 5 * kPitch, keys::kRow2},
    {"#", "#", "hashup", "hashdown", "hashdown2", KeyGroup::NumberSymbol, kRow2Letters + 6 * kPitch,
     keys::kRow2},
    {"&", "&", "ampup", "ampdown", "ampdown2", KeyGroup::NumberSymbol, kRow2Letters + 7 * kPitch,
     keys::kRow2},
    {"+", "+", "plusup", "plusdown", "plusdown2", KeyGroup::NumberSymbol, kRow2Letters + 8 * kPitch,
     keys::kRow2},
    {"emoji1", "\U0001F600", "emoji1up", "emoji1down", "", KeyGroup::NumberSymbol, kFirst, keys::kRow3},
    {"emoji2", "\U0001F602", "emoji2up", "emoji2down", "", KeyGroup::NumberSymbol, kFirst + 1 * kPitch,
     keys::kRow3},
    {"emoji3", "\U0001F60D", "emoji3up", "emoji3down", "", KeyGroup::NumberSymbol, kFirst + 2 * kPitch,
     keys::kRow3},
    {"emoji4", "\U0001F60E", "emoji4up", "emoji4down", "", KeyGroup::NumberSymbol, kFirst + 3 * kPitch,
     keys::kRow3},
    {"emoji5", "\U0001F44D", "emoji5up", "emoji5down", "", KeyGroup::NumberSymbol, kFirst + 4 * kPitch,
     keys::kRow3},
    {"emoji6", "\u2764\uFE0F", "emoji6up", "emoji6down", "", KeyGroup::NumberSymbol, kFirst + 5 * kPitch,
     keys::kRow3},
    {"emoji7", "\U0001F3A8", "emoji7up", "emoji7down", "", KeyGroup::NumberSymbol, kFirst + 6 * kPitch,
     keys::kRow3},
    // BACK and SPACE show in every layout.
    {keys::kBack, "", "backup", "backdown", "", KeyGroup::Always, kBackX, keys::kRow3},
    {keys::kSpace, " ", "spaceup", "spacedown", "", KeyGroup::Always, kSpaceX, keys::kRow3},
};

}  // namespace

// The span takes its length from the array, so it grows with the table by itself. It views storage
// that lasts as long as the program, so callers may keep the span or pointers into it, and it
// yields the records in the order they are written above.
std::span<const KeyRecord> keyTable() {
  return kKeys;
}

// Walks the table from the start, which is cheap for a keyboard's worth of keys. The search goes
// by name and not by typed text: the space key is found as "SPACE", not " ", and the first emoji
// key as "emoji1".
const KeyRecord* findKey(std::string_view name) {
  // Bound by reference because the address of the element is returned; with a copy the pointer
  // would dangle as soon as the loop moved on.
  for (const auto& key : kKeys) {
    // The comparison is exact and case-sensitive, which keeps the two letter layouts apart: "Q"
    // gives the upper-case record, "q" the lower-case one, and "cap" does not find "CAP".
    if (key.name == name) return &key;
  }
  // An unknown name is an ordinary result, not an error, so callers have to test the pointer
  // before using it.
  return nullptr;
}

// Builds a fresh vector on each call, so a caller that needs the list repeatedly should keep it.
std::vector<FrameRef> keyFrames() {
  // These four belong to no key record, so the loop below would not supply them. They come first
  // in the result, followed by the keys' frames in table order.
  std::vector<FrameRef> frames{keyboard_frames::kBase, keyboard_frames::kPlate, keyboard_frames::kNumbers,
                               keyboard_frames::kLetters};
  for (const auto& key : kKeys) {
    // Copies only the string views, not the characters; the names themselves are literals and
    // outlive the returned list.
    for (const auto frame : {key.upImg, key.downImg, key.dynImg}) {
      // A key without a preview leaves that field empty, and the check keeps a nameless frame out
      // of the list. The atlas is fixed here, so an image named in the table has to be in the
      // keyboard atlas. Repeated names are not merged: two keys sharing an image would list it
      // twice.
      if (!frame.empty()) frames.push_back({Atlas::KeyBoard, frame});
    }
  }
  return frames;
}

}  // namespace varnolo::game
