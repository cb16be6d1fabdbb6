/*
 * Draws the guess box above the keyboard and drives everything that happens in it: typing, the
 * blinking cursor, the hint dashes and the sending of a guess. The state lives in Parts, which
 * keeps handles to display objects in the keyboard group and shares RoundUiState with the rest of
 * the round. A key goes from type() into `typing`, onto the screen as a text and into
 * pendingAnswer, which submitGuess() sends and a timer clears shortly after. createGuessBox() has
 * to come first, because the cursor, the dashes and the hint letter are placed from the base
 * position and box size it records.
 */
#include "game/round/guess_box.hpp"

#include <nlohmann/json.hpp>

#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "engine/time/scope.hpp"
#include "engine/time/transitions.hpp"
#include "engine/widgets/button.hpp"
#include "game/account/player_state.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"
#include "game/round/guess_typing.hpp"
#include "game/round/keyboard.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;

// Heights from the keyboard base's centre.
constexpr float kBoxY = -210;
constexpr float kCursorY = -190;
constexpr float kStripY = -280;
constexpr float kDashY = -265;
constexpr float kHintLetterY = -280;

constexpr float kBoxGap = 20;             // between the plate and the box
// With the strip 720 wide, its centre at 378 puts it from 18 to 738, measured from the box's left
// edge.
constexpr float kStripOffset = 378;       // the strip's centre from the box's left edge
constexpr float kGuessButtonInset = 183;  // the guess button's left edge from the box's right edge, as built
constexpr float kGuessButtonInsetRound = 186;  // and from the round's start on
constexpr float kCursorFromCentre = 100;
constexpr float kCursorGap = 10;  // between the typed text and the cursor
constexpr float kBannerRise = 50;
constexpr float kWideLetterShift = 15;  // W and M stand this much left of their dash

constexpr Size kStripSize{720, 80};
constexpr float kStripRadius = 20;
constexpr float kStripAlpha = 0.8f;
constexpr Size kCursorSize{35, 12};
// The width comes from DashLayout so that the bars drawn match the offsets layoutDashes() computes
// from it.
constexpr Size kDashSize{DashLayout::kDashWidth, 12};
constexpr float kGuessTextSize = 55;

constexpr Color kCursorYellow = Color::rgb(0xf7c531);
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kLetterBlue = Color::rgb(0x3488d4);
constexpr float kBlinkLow = 0.1f;

constexpr std::string_view kGuessButtonEvent = "button_GuessBtn";
constexpr std::string_view kGuessedVerdict = "guessed";

// The userAnswer reply, read once; a field of the wrong type counts as absent.
struct UserAnswerReply {
  std::optional<std::string> ans;

  static UserAnswerReply read(const json& body) {
    UserAnswerReply reply;
    if (body.is_object()) {
      const auto it = body.find("ans");
      if (it != body.end() && it->is_string()) reply.ans = it->get<std::string>();
    }
    return reply;
  }
};

// Left edges: the keyboard's pieces are placed by their left edge and the height of their centre.
void placeLeft(engine::DisplayObject& object, float left, float y) {
  // With the anchor at 0, x() of a piece placed here is its left edge; later code reads box->x()
  // and dash->x() that way.
  object.setAnchor(0, 0.5f);
  object.setPosition(left, y);
}

template <class T>
void placeLeft(const engine::Handle<T>& handle, float left, float y) {
  if (T* object = handle.get()) placeLeft(*object, left, y);
}

// A button is positioned by its centre, so half its width is added: a left edge of 100 and a width
// of 160 give x = 180.
void setLeft(engine::Button& button, float left) {
  button.setX(left + button.width() / 2);
}

// Keeps the height. For the two looks, anchored at their left edge, a new width moves only the
// right edge.
void setWidth(engine::Image& image, float width) {
  image.setSize({width, image.height()});
}

// Takes the object off the display if it still exists and empties the handle either way, so a
// second call does nothing.
template <class T>
void removeObject(engine::Handle<T>& handle) {
  if (auto object = handle.lock()) object->removeFromParent();
  handle.reset();
}

// Acts on a release over `object`; the touch is the object's throughout.
void onRelease(engine::DisplayObject& object, std::function<void()> action) {
  object.setTouchListener([action = std::move(action)](const engine::TouchEvent& e) {
    if (e.phase == engine::TouchEvent::Phase::Ended) action();
    return true;
  });
}

}  // namespace

// Listeners and timers capture a reference to this object. GuessBox holds it by unique_ptr and
// cannot be copied, so its address stays the same for the box's whole life.
struct GuessBox::Parts {
  Parts(const ScreenContext& c, RoundUiState& s, GuessBoxHooks h)
      : context(c),
        state(s),
        hooks(std::move(h)),
        scope(c.engine.makeScope()),
        blinkScope(c.engine.makeScope()),
        heldGuessGroup(std::make_shared<engine::Group>()),
        guessGroup(heldGuessGroup) {}

  [[nodiscard]] float boxY() const { return base.y + kBoxY; }
  [[nodiscard]] engine::TextStyle guessStyle(Color color) const {
    return context.style(FontKey::Normal, kGuessTextSize, color);
  }

  // The guess group lies in the keyboard group from the cursor's making on; until then the box holds it.
  void attachGuessGroup() {
    // If either group is missing, heldGuessGroup stays as it is and a later call can try again.
    // Once the keyboard group has the guess group, our strong reference goes, and the guess
    // group's life then depends on its parent.
    auto group = guessGroup.lock();
    auto keyboardGroup = keyBoardGroup.lock();
    if (!group || !keyboardGroup) return;
    keyboardGroup->insert(group);
    heldGuessGroup.reset();
  }
  // The texts, dashes, cursor and hint letter are children of the old group and leave the screen
  // with it, so their handles are only dropped here and not removed one by one.
  void newGuessGroup() {
    removeObject(guessGroup);
    heldGuessGroup = std::make_shared<engine::Group>();
    guessGroup = heldGuessGroup;
    guessTexts.clear();
    dashes.clear();
    cursor.reset();
    hintGuessText.reset();
  }

  // The shown texts and the typed keys go together, since back() expects one text for each key.
  // pendingAnswer is left to the callers, and each of them clears it.
  void clearTexts() {
    for (auto& text : guessTexts) removeObject(text);
    guessTexts.clear();
    typing.clear();
  }
  // The typed text is centred on cursorHomeX, so its right edge lies half its width further on.
  // With home at 400 and a text 120 wide, the cursor's left edge goes to 400 + 60 + 10 = 470. An
  // empty handle sends it home.
  void placeCursorAfter(const engine::Handle<engine::Text>& text) {
    engine::RectShape* bar = cursor.get();
    if (bar == nullptr) return;
    const engine::Text* shown = text.get();
    bar->setX(shown != nullptr ? cursorHomeX + shown->width() / 2 + kCursorGap : cursorHomeX);
  }
  // The clear 50 ms after the guess button: everything typed goes, the cursor comes home and shows.
  void clearAfterGuess() {
    clearTexts();
    state.pendingAnswer.clear();
    if (engine::RectShape* bar = cursor.get()) {
      bar->setX(cursorHomeX);
      // Needed after a full box: the fifteenth key hides the cursor, and back() does not show it
      // again.
      bar->setVisible(true);
    }
  }

  // The screen's one blink: alpha 1 and 0.1 in turn, each way in `ms`.
  void fadeInOut(const std::shared_ptr<engine::DisplayObject>& object, double ms = kBlinkMs) {
    // The previous target may have been caught halfway down to 0.1, so it gets full alpha back
    // before the blink moves on.
    if (auto previous = blinking.lock(); previous && previous->visible()) previous->setAlpha(1);
    // Without this reset the old chain would keep restarting itself beside the new one.
    fadeInOutDelete();
    blinking = object;
    blinkTowards(object, true, ms);
  }
  // Each finished fade starts the next in the other direction, until the scope is reset or the
  // object is gone. The first leg goes up to 1, so an object already at full alpha holds still for
  // 700 ms, then fades to 0.1 in the next 700 ms.
  void blinkTowards(const std::weak_ptr<engine::DisplayObject>& weak, bool up, double ms) {
    const auto object = weak.lock();
    if (!object) return;
    engine::TransitionSpec spec;
    spec.alpha = up ? 1.f : kBlinkLow;
    spec.timeMs = ms;
    spec.easing = engine::Easing::InOutQuad;
    // The blink's own scope drops the chain, so the completion never outlives it.
    spec.onComplete = [this, weak, up, ms] { blinkTowards(weak, !up, ms); };
    blinkScope->transition(object, std::move(spec));
  }
  // This is the scope's own reset, called through the arrow, not unique_ptr's: the scope object
  // stays and serves the next blink.
  void fadeInOutDelete() { blinkScope->reset(); }

  // Dashes are stored from left to right. Once revealLetter() has hidden the first, the second
  // becomes the one that blinks.
  [[nodiscard]] engine::RectShape* firstVisibleDash() const {
    for (const auto& dash : dashes) {
      if (engine::RectShape* d = dash.get(); d != nullptr && d->visible()) return d;
    }
    return nullptr;
  }

  // Stopped: the blink ends and the cursor, or else the first dash, turns white. Otherwise it blinks yellow.
  void cursorMotion(bool stop) {
    // Visibility picks the target: when the cursor is hidden, as after the fifteenth key, the
    // colour and the blink go to the first visible dash instead, and to nothing if there is none.
    const auto bar = cursor.lock();
    const bool cursorShows = bar && bar->visible();
    if (stop) {
      fadeInOutDelete();
      if (cursorShows) {
        bar->setFill(kWhite);
      } else if (engine::RectShape* dash = firstVisibleDash()) {
        dash->setFill(kWhite);
      }
      return;
    }
    if (cursorShows) {
      fadeInOut(bar);
      bar->setFill(kCursorYellow);
      if (engine::Group* parent = bar->parent()) parent->toFront(bar.get());
    } else if (engine::RectShape* dash = firstVisibleDash()) {
      fadeInOut(dash->shared_from_this());
      dash->setFill(kCursorYellow);
    }
  }
  [[nodiscard]] bool bannerShows() const {
    const engine::Image* image = banner.get();
    return image != nullptr && image->visible();
  }

  void onAnswer(const json& body) {
    const auto reply = UserAnswerReply::read(body);
    // An absent `ans` compares unequal to the verdict, so a reply that cannot be read leaves the
    // pending answer as it is.
    if (reply.ans == kGuessedVerdict) state.pendingAnswer.clear();
    // The flag was false when the guess went out, and only the round's report of the player's right guess
    // sets it since; a late verdict on this guess must not reopen guessing, so the reply leaves it alone.
  }

  void selectedReleased();
  void unselectedReleased();

  // Both are references, so the screen context and the round state must outlive the box.
  const ScreenContext& context;
  RoundUiState& state;
  GuessBoxHooks hooks;
  std::unique_ptr<engine::Scope> scope;       // replies and the clear after a guess
  std::unique_ptr<engine::Scope> blinkScope;  // the blink alone, so that stopping it stops nothing else
  // Not owned, and null until createGuessBox() runs, hence the null checks in the release
  // handlers.
  GameKeyboard* keyboard = nullptr;
  engine::Handle<engine::Group> keyBoardGroup;
  Vec2 base;
  Rect plate;

  engine::Handle<engine::RectShape> dashBackGround;
  engine::Handle<engine::Image> selected;    // `guessingBackGroundOrg`
  engine::Handle<engine::Image> unselected;  // `guessingBackGroundFake`
  engine::Handle<engine::Image> banner;
  engine::Handle<engine::Button> guessButton;
  // The selected look's width and left edge as built. The round start and hint 1 return both looks
  // to this width, and the dashes are measured from this edge.
  float defaultW = 0;
  float defaultX = 0;

  // Declared before guessGroup, because the constructor initialises guessGroup from it and members
  // are initialised in declaration order. It is null once the keyboard group has taken the group
  // over.
  std::shared_ptr<engine::Group> heldGuessGroup;
  engine::Handle<engine::Group> guessGroup;
  engine::Handle<engine::RectShape> cursor;  // `guessingDash1`
  // Serves twice: as the cursor's left edge with nothing typed, and as the centre of the typed
  // text.
  float cursorHomeX = 0;
  // One entry per key, each showing the whole guess up to that key, with only the last visible.
  // Typing C, A, T leaves "C", "CA" and "CAT", so back() just removes "CAT" and shows "CA".
  std::vector<engine::Handle<engine::Text>> guessTexts;
  GuessTyping typing;
  // Filled by hint 1; index 0 belongs to letter position 1.
  std::vector<engine::Handle<engine::RectShape>> dashes;
  engine::Handle<engine::Text> hintGuessText;
  std::weak_ptr<engine::DisplayObject> blinking;
};

void GuessBox::Parts::selectedReleased() {
  if (state.disableFlag) return;
  state.keyboardMode = KeyboardMode::Guess;
  // While the word-guessed banner shows there is nothing left to type, so no blink is started.
  if (!bannerShows()) cursorMotion(false);
  if (keyboard != nullptr) {
    engine::setShown(keyboard->switchGroup(), true);
    engine::setShown(keyboard->plateImage(), true);
  }
  state.guessBoxSelectedFlag = true;
  if (keyboard != nullptr) keyboard->switchLetterCase(false);
  engine::setShown(selected, true);
  engine::setShown(unselected, false);
  // With this flag unset the tap only switches the looks and the mode; neither the chat nor the
  // keyboard's position is touched.
  if (state.keyBoardTransFlag) {
    if (hooks.shortenPublicChat) hooks.shortenPublicChat();
    if (keyboard != nullptr) keyboard->keyBoardTransition(true);
  }
}

void GuessBox::Parts::unselectedReleased() {
  state.guessBoxSelectedFlag = true;
  engine::setShown(unselected, false);
  engine::setShown(selected, true);
  if (state.keyBoardTransFlag && keyboard != nullptr) keyboard->keyBoardTransition(true);
  // With the banner up, the keyboard mode stays whatever it was.
  if (!bannerShows()) {
    state.keyboardMode = KeyboardMode::Guess;
    cursorMotion(false);
  }
  if (keyboard != nullptr) {
    engine::setShown(keyboard->switchGroup(), true);
    keyboard->switchAlphaToNumbers(1);
    // Set before the key is sent, so the handling of kCap finds it already true.
    state.capIs = true;
    keyboard->sendToIdentify(keys::kCap);
  }
  state.searchClosedFlag = true;
  engine::setShown(cursor, true);
}

GuessBox::GuessBox(const ScreenContext& context, RoundUiState& state, GuessBoxHooks hooks)
    : parts_(std::make_unique<Parts>(context, state, std::move(hooks))) {}

GuessBox::~GuessBox() = default;

// All five pieces are built hidden. createGuessCursor() and showForRound() later show the look
// that fits the keyboard mode, together with the guess button.
void GuessBox::createGuessBox(GameKeyboard& keyboard, engine::Group& keyBoardGroup, Vec2 base, Rect plate) {
  Parts& p = *parts_;
  p.keyboard = &keyboard;
  // Requires that the group is already owned by a shared_ptr. Only a handle is kept, so the box
  // does not keep the keyboard group alive.
  p.keyBoardGroup = std::static_pointer_cast<engine::Group>(keyBoardGroup.shared_from_this());
  p.base = base;
  p.plate = plate;
  const auto atlas = p.context.textures.getTexture(Atlas::KeyBoard);
  // A plate ending at x = 300 puts the box's left edge at 320 and the strip's centre at 698.
  const float boxLeft = plate.right() + kBoxGap;

  auto strip = keyBoardGroup.add<engine::RectShape>(kStripSize, engine::ShapeStyle{{0, 0, 0, kStripAlpha}},
                                                    kStripRadius);
  strip->setPosition(boxLeft + kStripOffset, base.y + kStripY);
  strip->setVisible(false);
  p.dashBackGround = strip;

  auto box = TextureManager::newFrameImage(*atlas, guess_box_frames::kSelected.name);
  keyBoardGroup.insert(box);
  placeLeft(*box, boxLeft, p.boxY());
  box->setVisible(false);
  p.defaultW = box->width();
  p.defaultX = boxLeft;
  // The box's listeners belong to images the keyboard group owns; the guard keeps them from outliving us.
  onRelease(*box, p.scope->guard([&p] { p.selectedReleased(); }));
  p.selected = box;

  auto banner = TextureManager::newFrameImage(*atlas, guess_box_frames::kGuessedBanner.name);
  keyBoardGroup.insert(banner);
  banner->setPosition(strip->x(), strip->y());
  banner->setVisible(false);
  p.banner = banner;

  auto other = TextureManager::newFrameImage(*atlas, guess_box_frames::kUnselected.name);
  keyBoardGroup.insert(other);
  placeLeft(*other, boxLeft, p.boxY());
  // Both looks get the same width, so the outline does not jump when one replaces the other.
  setWidth(*other, p.defaultW);
  other->setVisible(false);
  onRelease(*other, p.scope->guard([&p] { p.unselectedReleased(); }));
  p.unselected = other;

  auto button =
      engine::Button::make(TextureManager::newFrameImage(*atlas, guess_box_frames::kGuessUp.name),
                           TextureManager::newFrameImage(*atlas, guess_box_frames::kGuessDown.name));
  keyBoardGroup.insert(button);
  button->setY(p.boxY());
  setLeft(*button, boxLeft + p.defaultW - kGuessButtonInset);
  button->setVisible(false);
  button->setOnRelease(p.scope->guard([this] { submitGuess(); }));
  p.guessButton = button;

  engine::setShown(keyboard.baseImage(), false);
}

// Brings the box back to its built width, replaces the cursor and shows what the keyboard mode
// calls for. It needs a live guess group, which guessBackVisible() provides.
void GuessBox::createGuessCursor() {
  Parts& p = *parts_;
  const auto group = p.guessGroup.lock();
  if (!group) return;
  engine::Image* box = p.selected.get();
  if (box != nullptr) {
    setWidth(*box, p.defaultW);
    if (engine::Image* other = p.unselected.get()) setWidth(*other, p.defaultW);
    if (engine::Button* button = p.guessButton.get())
      setLeft(*button, box->x() + p.defaultW - kGuessButtonInsetRound);
  }

  // Without this, the previous round start's bar would stay in the group beside the new one.
  removeObject(p.cursor);
  const float boxLeft = box != nullptr ? box->x() : p.defaultX;
  auto bar = group->add<engine::RectShape>(kCursorSize, engine::ShapeStyle{kCursorYellow});
  // For a box 746 wide the cursor starts 373 - 100 = 273 from its left edge.
  placeLeft(bar, boxLeft + p.defaultW / 2 - kCursorFromCentre, p.base.y + kCursorY);
  p.cursor = bar;
  p.cursorHomeX = bar->x();
  p.fadeInOut(bar.lock());

  // In the Chat and Search modes the bar is made and blinks all the same, only hidden, so a later
  // tap on the unselected look merely has to show it. None leaves both looks as they are.
  switch (p.state.keyboardMode) {
    case KeyboardMode::Guess:
      engine::setShown(p.selected, true);
      bar->setVisible(true);
      engine::setShown(p.unselected, false);
      break;
    case KeyboardMode::Chat:
    case KeyboardMode::Search:
      engine::setShown(p.unselected, true);
      engine::setShown(p.selected, false);
      bar->setVisible(false);
      if (p.state.keyBoardTransFlag && p.keyboard != nullptr) {
        engine::setShown(p.keyboard->numbersButton(), false);
        engine::setShown(p.keyboard->lettersButton(), false);
      }
      break;
    case KeyboardMode::None:
      break;
  }
  engine::setShown(p.guessButton, true);
  p.attachGuessGroup();
}

void GuessBox::changeTheCursorMotionAndColor(bool stop) {
  parts_->cursorMotion(stop);
}

void GuessBox::type(const std::string& text) {
  Parts& p = *parts_;
  // With all fifteen slots taken the key is dropped before the display or the pending answer
  // changes.
  if (!p.typing.type(text)) return;
  if (!p.guessTexts.empty()) engine::setShown(p.guessTexts.back(), false);
  if (const auto group = p.guessGroup.lock()) {
    auto shown = group->add<engine::Text>(p.context.fonts(), p.typing.text(), p.guessStyle(kWhite));
    shown->setPosition(p.cursorHomeX, p.boxY());
    p.guessTexts.push_back(shown);
  } else {
    // Even without a group an empty entry is added, so that back() finds one entry for each key.
    p.guessTexts.emplace_back();
  }
  p.placeCursorAfter(p.guessTexts.back());
  if (p.typing.full()) engine::setShown(p.cursor, false);
  // submitGuess() reads the guess from the shared state and not from `typing`, so the two are
  // brought level after every key.
  p.state.pendingAnswer = p.typing.text();
}

void GuessBox::back() {
  Parts& p = *parts_;
  if (!p.typing.back()) return;
  // Relies on guessTexts holding an entry for the key that has just been taken back.
  removeObject(p.guessTexts.back());
  p.guessTexts.pop_back();
  if (!p.guessTexts.empty()) {
    engine::setShown(p.guessTexts.back(), true);
    p.placeCursorAfter(p.guessTexts.back());
  } else {
    // An empty handle stands for "no text" and puts the cursor at its home position.
    p.placeCursorAfter({});
  }
  // The cursor keeps its visibility: after a fifteenth key it stays hidden until the box is cleared.
  p.state.pendingAnswer = p.typing.text();
}

bool GuessBox::selectedLookShown() const {
  const engine::Image* box = parts_->selected.get();
  return box != nullptr && box->visible();
}

bool GuessBox::bannerShown() const {
  return parts_->bannerShows();
}

// The event and the sound need only a pending answer, while the request also needs guessedFlag to
// be false. The clear is scheduled in every case, even after a press with nothing typed.
void GuessBox::submitGuess() {
  Parts& p = *parts_;
  RoundUiState& s = p.state;
  if (!s.pendingAnswer.empty()) {
    p.context.log(kGuessButtonEvent);
    p.context.play(Sound::ChatSend);
  }
  if (!s.guessedFlag && !s.pendingAnswer.empty()) {
    const std::string id = p.context.player.localId().value_or("");
    const auto& name = p.context.player.userName();
    // A guest has no user name and goes by the id.
    json body{
        {"userAnswer", s.pendingAnswer}, {"username", id}, {"user", name && !name->empty() ? *name : id}};
    // The body already holds its own copy of the answer, so the clear 50 ms later cannot change
    // what is sent. The guard drops a reply that arrives after the box is gone.
    p.context.network.request(routes::kUserAnswer, std::move(body),
                              p.scope->guard([&p](const json& reply) { p.onAnswer(reply); }));
  }
  p.scope->after(kClearAfterGuessMs, [&p] { p.clearAfterGuess(); });
}

Vec2 GuessBox::clearForHint() {
  Parts& p = *parts_;
  engine::setShown(p.cursor, true);
  if (!p.typing.empty()) {
    p.clearTexts();
    if (engine::Image* box = p.selected.get()) setWidth(*box, p.defaultW);
    if (engine::Image* other = p.unselected.get()) setWidth(*other, p.defaultW);
  }
  // Done even with nothing typed, so that no earlier answer can be sent once the dashes stand.
  p.state.pendingAnswer.clear();
  // The looks go back to their default place before the dashes are laid out, because the dashes
  // are placed from defaultX.
  guessAssetsForHint();
  createDashDynamicallyAfterHint();
  const engine::Image* box = p.selected.get();
  // The same point worked out from the recorded defaults, for when the box image no longer exists.
  if (box == nullptr) return {p.defaultX + p.defaultW / 2, p.boxY()};
  // x() is the left edge, so half the width leads to the centre: 320 + 746 / 2 = 693. y() is the
  // centre's height already.
  return {box->x() + box->width() / 2, box->y()};
}

void GuessBox::guessAssetsForHint() {
  Parts& p = *parts_;
  for (const auto& look : {p.selected, p.unselected}) {
    if (engine::Image* image = look.get()) {
      image->setPosition(p.defaultX, p.boxY());
      setWidth(*image, p.defaultW);
    }
  }
  p.state.pendingAnswer.clear();
  if (engine::Button* button = p.guessButton.get()) {
    setLeft(*button, p.defaultX + p.defaultW - kGuessButtonInsetRound);
  }
  engine::setShown(p.dashBackGround, true);
}

// Call it once for an answer: it writes the answer back without its first space, so a second run
// on "A B C" would turn "AB C" into "ABC".
void GuessBox::createDashDynamicallyAfterHint() {
  Parts& p = *parts_;
  // "ICE CREAM" has 9 characters, so the row counts as 9 * 30 + 8 * 15 = 390 and the margin is
  // (746 - 390) / 2 = 178. Eight dashes follow: 178, 223 and 268 for the first word, then 313 + 53
  // = 366 up to 546 for the second.
  const DashLayout layout = layoutDashes(p.state.answerString);
  for (auto& dash : p.dashes) removeObject(dash);
  p.dashes.clear();
  if (const auto group = p.guessGroup.lock()) {
    for (const float offset : layout.offsets) {
      auto dash = group->add<engine::RectShape>(kDashSize, engine::ShapeStyle{kWhite});
      placeLeft(dash, p.defaultX + offset, p.base.y + kDashY);
      p.dashes.push_back(dash);
    }
  }
  // From here on the answer has no first space, and letter positions count letters.
  p.state.answerString = layout.answerWithoutSpace;
  p.attachGuessGroup();
  if (p.state.guessBoxSelectedFlag) {
    engine::setShown(p.selected, true);
  } else if (auto other = p.unselected.lock()) {
    other->setVisible(true);
    if (engine::Group* parent = other->parent()) parent->toFront(other.get());
  }
}

std::optional<Vec2> GuessBox::revealLetter(const std::string& letter, std::size_t position) {
  Parts& p = *parts_;
  // Positions start at 1 and count letters without the first space. This test also covers a round
  // in which hint 1 has not laid out any dashes, and letters past the last dash.
  if (position == 0 || position > p.dashes.size()) return std::nullopt;
  engine::RectShape* dash = p.dashes[position - 1].get();
  const auto group = p.guessGroup.lock();
  if (dash == nullptr || !group) return std::nullopt;
  // Hidden, not removed: erasing it would shift the positions of the dashes after it.
  dash->setVisible(false);
  removeObject(p.hintGuessText);
  const bool wide = letter == "W" || letter == "w" || letter == "M" || letter == "m";
  // A dash at 411 puts an "I" at 411 and a "W" at 396.
  const Vec2 at{dash->x() - (wide ? kWideLetterShift : 0), p.base.y + kHintLetterY};
  auto text = group->add<engine::Text>(p.context.fonts(), letter, p.guessStyle(kLetterBlue));
  placeLeft(text, at.x, at.y);
  group->toBack(text.get());
  p.hintGuessText = text;
  return at;
}

void GuessBox::invisibleGuessingBox() {
  Parts& p = *parts_;
  removeObject(p.hintGuessText);
  if (engine::Image* banner = p.banner.get()) {
    banner->setVisible(true);
    banner->setY(banner->y() - kBannerRise);
  }
  p.state.keyboardMode = KeyboardMode::Guess;
  engine::setShown(p.dashBackGround, true);
  // With the dashes gone, dashesShown() turns false and revealLetter() returns nothing.
  for (auto& dash : p.dashes) removeObject(dash);
  p.dashes.clear();
}

void GuessBox::guessBackVisible() {
  Parts& p = *parts_;
  engine::setShown(p.selected, false);
  engine::setShown(p.unselected, false);
  engine::setShown(p.guessButton, false);
  engine::setShown(p.banner, false);
  p.state.guessedFlag = false;
  // The old group can be gone along with the keyboard group that held it. Without a new one,
  // createGuessCursor() would return at once.
  if (!p.guessGroup) p.newGuessGroup();
}

// Chooses between the looks by the same modes as createGuessCursor(), but does not touch the
// cursor.
void GuessBox::showForRound() {
  Parts& p = *parts_;
  engine::setShown(p.guessButton, true);
  switch (p.state.keyboardMode) {
    case KeyboardMode::Guess:
      engine::setShown(p.selected, true);
      engine::setShown(p.unselected, false);
      break;
    case KeyboardMode::Chat:
    case KeyboardMode::Search:
      engine::setShown(p.selected, false);
      if (auto other = p.unselected.lock()) {
        other->setVisible(true);
        if (engine::Group* parent = other->parent()) parent->toFront(other.get());
      }
      break;
    case KeyboardMode::None:
      break;
  }
}

void GuessBox::deletePreviousDrawing() {
  Parts& p = *parts_;
  removeObject(p.hintGuessText);
  // Runs before newGuessGroup(), which drops the text handles but does not empty `typing`.
  p.clearTexts();
  p.state.pendingAnswer.clear();
  engine::setShown(p.dashBackGround, false);
  // The new group belongs to the box alone until createGuessCursor() or the dash layout attaches
  // it to the keyboard group.
  p.newGuessGroup();
  engine::setShown(p.selected, false);
  engine::setShown(p.unselected, false);
  engine::setShown(p.guessButton, false);
}

void GuessBox::hideButtonsForLeaderboard() {
  engine::setShown(parts_->guessButton, false);
}

// Removes the cursor and the pieces createGuessBox() made. The guess group, its dashes and the
// typed keys are not touched here.
void GuessBox::remove() {
  Parts& p = *parts_;
  removeObject(p.cursor);
  removeObject(p.dashBackGround);
  removeObject(p.selected);
  removeObject(p.banner);
  removeObject(p.unselected);
  removeObject(p.guessButton);
}

// The handle goes stale when the round reset replaces the group, so fetch it anew and do not keep
// it across rounds.
engine::Handle<engine::Group> GuessBox::guessGroup() const {
  return parts_->guessGroup;
}

engine::Handle<engine::Image> GuessBox::selectedLook() const {
  return parts_->selected;
}

engine::Handle<engine::Image> GuessBox::unselectedLook() const {
  return parts_->unselected;
}

engine::Handle<engine::RectShape> GuessBox::cursor() const {
  return parts_->cursor;
}

// Counts the dashes laid out, not those visible: one hidden by revealLetter() still counts.
bool GuessBox::dashesShown() const {
  return !parts_->dashes.empty();
}

void GuessBox::hideIdleCursor() {
  if (!dashesShown() && parts_->typing.empty()) engine::setShown(parts_->cursor, false);
}

// A reference to the live text: it changes with every key, so copy it if the value has to last.
const std::string& GuessBox::typedGuessText() const {
  return parts_->typing.text();
}

}  // namespace varnolo::game
