/*
 * Builds the round's on-screen keyboard from a key table and an atlas, and turns touches into
 * input for a chat, a search or the guess box. A button's listener calls onKey, which handles the
 * sound, the preview and the BACK repeat and passes the key to sendToIdentify; that flips the case
 * for CAP and hands other keys to handleKeyInput, which picks the target by the shared mode. A
 * layout is only the visibility of a few groups. RoundUiState carries the letter case and the
 * lowered flag across rebuilds, and removeKeyBoardComponents has to run before createKeyBoardUI
 * builds again.
 */
#include "game/round/keyboard.hpp"

#include <vector>

#include "engine/engine.hpp"
#include "engine/time/transitions.hpp"
#include "engine/widgets/button.hpp"
#include "game/round/guess_box.hpp"

namespace varnolo::game {
namespace {

// The base image: its left edge, and its centre this far above the visible bottom with half its height.
constexpr float kBaseLeft = -15;
constexpr float kBaseBottomGap = 30;
// The layout switch, from the base's left edge and centre.
constexpr float kPlateX = 50;
constexpr float kSwitchX = 57;
constexpr float kSwitchY = -205;
// Half the keyboard's width: a closed panel leaves it centred.
constexpr float kHalfWidth = 600;
constexpr float kWideIosShift = 100;
// The preview stands above its key: left of it and a key's width and more higher.
constexpr float kPreviewLeft = 40;
constexpr float kPreviewRise = 30;
constexpr float kEdgePreviewLeft = 5;  // the keys at the left edge keep their preview on the screen
constexpr float kEdgePreviewDrop = 50;
constexpr float kExclaimPreviewDrop = 25;

constexpr int kLettersLayout = 1;
constexpr int kNumbersLayout = 29;

// Matched by prefix, so a further key whose name starts with "emoji" goes without a preview too.
bool isEmojiKey(std::string_view name) {
  return name.starts_with("emoji");
}

// A button is positioned by its centre, while the key table and the switch give left edges: a left
// edge of 100 and a width of 80 put the centre at 140.
void placeLeft(engine::Button& button, float left, float y) {
  button.setPosition(left + button.width() / 2, y);
}

}  // namespace

// Keeps what was built as handles, not as owners: the nodes belong to the keyboard group and can
// go with it, so a handle is locked before its node is used. The context, the state and the guess
// box are references and must outlive the keyboard.
struct GameKeyboard::Parts {
  Parts(const ScreenContext& c, RoundUiState& s, engine::Handle<engine::Group> g, GuessBox& box,
        KeyboardHooks h)
      : context(c),
        state(s),
        group(std::move(g)),
        guessBox(box),
        hooks(std::move(h)),
        scope(c.engine.makeScope()) {}

  void onKey(const KeyRecord& key, engine::ButtonPhase phase);
  void showPreview(const KeyRecord& key);
  // Cancelling the timer as well keeps an old timeout from taking down the preview of a later key.
  void removePreview() {
    if (auto image = preview.lock()) image->removeFromParent();
    preview.reset();
    scope->cancel(previewTimer);
  }
  void stopBackRepeat() { scope->cancel(backRepeat); }
  // Emptying the id makes a second call do nothing.
  void stopMove() {
    if (move) context.engine.transitions().cancel(move);
    move = {};
  }
  // Finds the name in the key table and takes the button at the same index. Both sizes bound the
  // search because `keys` is empty before the first build and after a removal; an unknown name
  // gives an empty handle.
  [[nodiscard]] engine::Handle<engine::Button> keyButton(std::string_view name) const {
    const auto table = keyTable();
    for (std::size_t i = 0; i < table.size() && i < keys.size(); ++i) {
      if (table[i].name == name) return keys[i];
    }
    return {};
  }

  const ScreenContext& context;
  RoundUiState& state;
  engine::Handle<engine::Group> group;  // `keyBoardGroup`
  GuessBox& guessBox;
  KeyboardHooks hooks;
  // Key listeners, the BACK repeat, the preview's timer and the moves: all end with the keyboard.
  std::unique_ptr<engine::Scope> scope;
  engine::TaskId backRepeat;
  engine::TaskId previewTimer;
  engine::TaskId move;

  // The base image's left edge and centre height in the group. The keys, the switch and the
  // previews are all placed from these two, so they must be set before anything else is laid out.
  float baseLeft = kBaseLeft;
  float baseY = 0;
  engine::Handle<engine::Image> base;
  engine::Handle<engine::Image> plate;
  engine::Handle<engine::Group> switchGroup;
  engine::Handle<engine::Button> numbers;
  engine::Handle<engine::Button> letters;
  engine::Handle<engine::Group> defaultLetter;
  engine::Handle<engine::Group> lowerLetter;
  engine::Handle<engine::Group> numberSymbol;
  engine::Handle<engine::Group> cap;
  std::vector<engine::Handle<engine::Button>> keys;  // by the key table's order
  engine::Handle<engine::Image> preview;
  bool capObjVariable = false;  // the letters layout showed before a rebuild
  // Lets the listeners reach the public methods. The keyboard can be neither copied nor moved, so
  // the pointer holds as long as these Parts do.
  GameKeyboard* self = nullptr;
};

// Letters type on release, while BACK acts on the press and then repeats. Each phase other than
// Pressed ends the repeat or the preview, but only Released types, so a touch that is taken away
// leaves no letter.
void GameKeyboard::Parts::onKey(const KeyRecord& key, engine::ButtonPhase phase) {
  const bool back = key.name == keys::kBack;
  if (phase == engine::ButtonPhase::Pressed) {
    context.play(Sound::Keyboard);
    // A new press on any key ends a running repeat, so two repeats can't run side by side.
    stopBackRepeat();
    if (back) {
      // The repeat runs first, so a target that finds nothing left to delete can stop it at once.
      backRepeat = scope->repeat(kBackRepeatMs, 0, [this] { self->sendToIdentify(keys::kBack); });
      self->sendToIdentify(keys::kBack);
    } else {
      showPreview(key);
    }
    return;
  }
  if (back) {
    // A release anywhere, and a touch taken away, end the repeat alike.
    stopBackRepeat();
    return;
  }
  removePreview();
  if (phase == engine::ButtonPhase::Released) self->sendToIdentify(key.name);
}

void GameKeyboard::Parts::showPreview(const KeyRecord& key) {
  if (key.dynImg.empty() || key.name == keys::kCap || key.name == keys::kSpace || isEmojiKey(key.name))
    return;
  // One preview at a time: a second key pressed while the first still shows its preview gets none
  // of its own.
  if (preview) return;
  const auto keyboardGroup = group.lock();
  const auto button = keyButton(key.name).lock();
  if (!keyboardGroup || !button) return;
  const auto atlas = context.textures.getTexture(Atlas::KeyBoard);
  const float keyLeft = baseLeft + key.x;
  const float keyY = baseY + key.y;
  float left = keyLeft - kPreviewLeft;
  // Higher on the screen is a smaller y. A key 90 wide gets its preview 90 + 30 = 120 above it;
  // for Q, q and 1 that shrinks to 70 and for ! to 95, and these start 5 instead of 40 left of the
  // key.
  float y = keyY - (button->width() + kPreviewRise);
  if (key.name == "Q" || key.name == "q" || key.name == "1") {
    left = keyLeft - kEdgePreviewLeft;
    y += kEdgePreviewDrop;
  } else if (key.name == "!") {
    left = keyLeft - kEdgePreviewLeft;
    y += kExclaimPreviewDrop;
  }
  auto image = TextureManager::newFrameImage(*atlas, key.dynImg, *keyboardGroup);
  image->setAnchor(0, 0.5f);
  image->setPosition(left, y);
  preview = image;
  scope->cancel(previewTimer);
  // A key held for longer than this loses its preview but still types on release.
  previewTimer = scope->after(kPreviewMs, [this] { removePreview(); });
}

GameKeyboard::GameKeyboard(const ScreenContext& context, RoundUiState& state,
                           engine::Handle<engine::Group> keyBoardGroup, GuessBox& guessBox,
                           KeyboardHooks hooks)
    : parts_(std::make_unique<Parts>(context, state, std::move(keyBoardGroup), guessBox, std::move(hooks))) {
  parts_->self = this;
}

GameKeyboard::~GameKeyboard() {
  // The keys outlive the keyboard in their group; what they started ends here.
  parts_->stopMove();
  parts_->removePreview();
}

// Lays everything out from the base image, whose height fixes baseY, so the base comes first. It
// adds to the group without emptying it, so an earlier build must be taken out before.
bool GameKeyboard::createKeyBoardUI(bool panelOpen, bool rebuild) {
  Parts& p = *parts_;
  const auto group = p.group.lock();
  if (!group) return false;
  const auto atlas = p.context.textures.getTexture(Atlas::KeyBoard);
  // Checked before any hook or state is touched, so a missing atlas leaves things as they were.
  // The caller still gets true, as false is kept for a missing group.
  if (atlas->sheet().frames.empty() || !atlas->sheetImage()) return true;
  p.stopBackRepeat();
  p.removePreview();
  const Size view = p.context.view();

  if (p.hooks.removeHintAnims) p.hooks.removeHintAnims();
  if (panelOpen) {
    p.state.openSlideFlag = true;
    if (p.hooks.keepPanelOpen) p.hooks.keepPanelOpen();
    group->setX(p.context.wideIos() ? kWideIosShift : 0);
  } else {
    // Half the view less half the keyboard: a view 1400 wide puts the group at 700 - 600 = 100.
    group->setX(view.width / 2 - kHalfWidth);
    // A keyboard that had finished lowering stays lowered through a rebuild; otherwise the group
    // keeps the y it has.
    if (p.state.keyBoardTransFlag) group->setY(kLoweredY);
  }

  auto base = TextureManager::newFrameImage(*atlas, keyboard_frames::kBase.name, *group);
  base->setAnchor(0, 0.5f);
  p.baseLeft = kBaseLeft;
  // With a base 400 high in a view of 1000 the centre is at 1000 - (200 + 30) = 770 and the bottom
  // edge at 970; the raised group's y of 30 then moves that edge down to 1000.
  p.baseY = view.height - (base->height() / 2 + kBaseBottomGap);
  base->setPosition(p.baseLeft, p.baseY);
  p.base = base;

  auto switches = std::make_shared<engine::Group>();
  auto plate = TextureManager::newFrameImage(*atlas, keyboard_frames::kPlate.name, *switches);
  plate->setAnchor(0, 0.5f);
  plate->setPosition(p.baseLeft + kPlateX, p.baseY + kSwitchY);
  p.plate = plate;

  // The plate is anchored at the middle of its left side, so its top lies half its height above y:
  // a y of 565 and a height of 60 give 535. The guess box is given this rectangle, so the plate
  // must be placed first.
  const Rect plateBox{plate->x(), plate->y() - plate->height() / 2, plate->width(), plate->height()};
  p.guessBox.createGuessBox(*this, *group, {p.baseLeft, p.baseY}, plateBox);
  if (p.hooks.createGuessedCounter) p.hooks.createGuessedCounter();
  if (rebuild) {
    if (p.hooks.removeHintAnims) p.hooks.removeHintAnims();
    p.guessBox.createGuessCursor();
  }

  // Makes one of the two layout buttons, with the same frame for both faces. It starts hidden,
  // since the layout decides later which of the two shows.
  const auto switchButton = [&](FrameRef frame, int layout) {
    auto button = engine::Button::make(TextureManager::newFrameImage(*atlas, frame.name),
                                       TextureManager::newFrameImage(*atlas, frame.name));
    switches->insert(button);
    placeLeft(*button, p.baseLeft + kSwitchX, p.baseY + kSwitchY);
    button->setVisible(false);
    button->setOnRelease(p.scope->guard([this, layout] { switchAlphaToNumbers(layout); }));
    return engine::Handle<engine::Button>(button);
  };
  p.numbers = switchButton(keyboard_frames::kNumbers, kNumbersLayout);
  p.letters = switchButton(keyboard_frames::kLetters, kLettersLayout);
  group->insert(switches);
  // The whole switch stays hidden until the keyboard is raised or a chat or search gets its layout
  // back.
  switches->setVisible(false);
  p.switchGroup = switches;

  auto defaultLetter = std::make_shared<engine::Group>();
  auto lowerLetter = std::make_shared<engine::Group>();
  auto numberSymbol = std::make_shared<engine::Group>();
  auto cap = std::make_shared<engine::Group>();
  // Keys marked Always go straight into the keyboard group, so a change of layout or case doesn't
  // hide them.
  const auto groupOf = [&](KeyGroup keyGroup) -> engine::Group& {
    switch (keyGroup) {
      case KeyGroup::DefaultLetter:
        return *defaultLetter;
      case KeyGroup::LowerLetter:
        return *lowerLetter;
      case KeyGroup::NumberSymbol:
        return *numberSymbol;
      case KeyGroup::Cap:
        return *cap;
      case KeyGroup::Always:
        break;
    }
    return *group;
  };
  p.keys.clear();
  // Each record adds one button in table order, because keyButton matches by index; skipping a
  // record here would shift the keys after it.
  for (const KeyRecord& key : keyTable()) {
    auto button = engine::Button::make(TextureManager::newFrameImage(*atlas, key.upImg),
                                       TextureManager::newFrameImage(*atlas, key.downImg));
    groupOf(key.group).insert(button);
    placeLeft(*button, p.baseLeft + key.x, p.baseY + key.y);
    // The listener refers to the table's record rather than a copy, so the table has to outlive
    // the buttons. The guard ties it to the scope, since a button can live on in its group after
    // the keyboard is gone.
    button->setOnEvent(p.scope->guard([&p, &key](engine::ButtonPhase phase) { p.onKey(key, phase); }));
    p.keys.emplace_back(button);
  }
  // A fresh build shows the capitals; setKeyBoardToChat counts on this when it picks the case.
  lowerLetter->setVisible(false);
  numberSymbol->setVisible(false);
  p.defaultLetter = group->insert(defaultLetter);
  p.lowerLetter = group->insert(lowerLetter);
  p.numberSymbol = group->insert(numberSymbol);
  p.cap = group->insert(cap);
  base->setVisible(true);
  return true;
}

// Raising shows the pieces before the move and lowering hides them only after it, so they are seen
// travelling both ways. keyBoardTransFlag turns false as soon as a raise starts and true only when
// a lowering has ended.
void GameKeyboard::keyBoardTransition(bool open) {
  Parts& p = *parts_;
  const auto group = p.group.lock();
  if (!group) return;
  // The newer move wins: a lowering that ended after a raising would hide the raised keys.
  p.stopMove();
  engine::TransitionSpec spec;
  spec.timeMs = kMoveMs;
  if (open) {
    spec.y = kRaisedY;
    spec.onComplete = [&p] { engine::setShown(p.base, true); };
    engine::setShown(p.base, true);
    engine::setShown(p.plate, true);
    engine::setShown(engine::isShown(p.defaultLetter) ? p.numbers : p.letters, true);
    engine::setShown(p.switchGroup, true);
    p.state.keyBoardTransFlag = false;
  } else {
    spec.y = kLoweredY;
    spec.onComplete = [&p] {
      engine::setShown(p.plate, false);
      engine::setShown(p.numbers, false);
      engine::setShown(p.letters, false);
      engine::setShown(p.base, false);
      p.state.keyBoardTransFlag = true;
    };
  }
  p.move = p.scope->transition(group, std::move(spec));
}

// capIs tells which case the next CAP brings. From false, CAP shows the small letters and sets it
// to true; the next CAP shows the capitals and sets it back to false.
void GameKeyboard::sendToIdentify(std::string_view key) {
  Parts& p = *parts_;
  if (key != keys::kCap) {
    handleKeyInput(key);
    return;
  }
  const bool upper = p.state.capIs;
  setCapitalLetters(upper);
  p.state.capIs = !upper;
}

void GameKeyboard::handleKeyInput(std::string_view key) {
  Parts& p = *parts_;
  const KeyRecord* record = findKey(key);
  // Unknown names are dropped, and so is CAP, which works only through sendToIdentify.
  if (record == nullptr || record->name == keys::kCap) return;
  switch (p.state.keyboardMode) {
    case KeyboardMode::Chat:
      if (p.hooks.chatKey) p.hooks.chatKey(*record);
      break;
    case KeyboardMode::Search:
      if (p.hooks.searchKey) p.hooks.searchKey(*record);
      break;
    case KeyboardMode::Guess:
      // Without a selected look in the guess box there is nowhere to type, so the key is ignored,
      // BACK included.
      if (!p.guessBox.selectedLookShown()) break;
      if (record->name == keys::kBack) {
        p.guessBox.back();
      } else {
        // What is typed is the record's text, not the name by which the key is looked up.
        p.guessBox.type(std::string(record->txt));
      }
      break;
    case KeyboardMode::None:
      break;
  }
}

// Values other than the two layout numbers change nothing.
void GameKeyboard::switchAlphaToNumbers(int n) {
  Parts& p = *parts_;
  if (n == kNumbersLayout) {
    engine::setShown(p.defaultLetter, false);
    engine::setShown(p.cap, false);
    engine::setShown(p.numberSymbol, true);
    engine::setShown(p.numbers, false);
    engine::setShown(p.letters, true);
  } else if (n == kLettersLayout) {
    // Only one letter group is shown; the other keeps its visibility.
    engine::setShown(p.state.capIs ? p.lowerLetter : p.defaultLetter, true);
    engine::setShown(p.numberSymbol, false);
    engine::setShown(p.cap, true);
    engine::setShown(p.numbers, true);
    engine::setShown(p.letters, false);
  }
}

// Changes only what is seen. capIs is left to the caller, as sendToIdentify sets it right after.
void GameKeyboard::setCapitalLetters(bool upper) {
  Parts& p = *parts_;
  engine::setShown(p.defaultLetter, upper);
  engine::setShown(p.lowerLetter, !upper);
}

// The argument has the opposite sense to setCapitalLetters: true means small letters. It also
// brings back the base and the plate, and leaves capIs alone.
void GameKeyboard::switchLetterCase(bool lower) {
  Parts& p = *parts_;
  engine::setShown(p.base, true);
  engine::setShown(p.plate, true);
  engine::setShown(p.lowerLetter, lower);
  engine::setShown(p.defaultLetter, !lower);
}

// Must run before the components are removed, while the caps group still exists. That group is
// hidden on the numbers layout, so its visibility tells which layout was up.
void GameKeyboard::beforeSetKeyBoardToChat() {
  parts_->capObjVariable = engine::isShown(parts_->cap);
}

// Does its work only while a chat or a search has the keyboard; in the other modes a rebuild keeps
// the layout it was built with.
void GameKeyboard::setKeyBoardToChat() {
  Parts& p = *parts_;
  if (p.state.keyboardMode != KeyboardMode::Chat && p.state.keyboardMode != KeyboardMode::Search) return;
  if (p.capObjVariable) {
    switchAlphaToNumbers(kLettersLayout);
    engine::setShown(p.numbers, true);
  } else {
    switchAlphaToNumbers(kNumbersLayout);
    engine::setShown(p.letters, true);
  }
  engine::setShown(p.switchGroup, true);
  engine::setShown(p.plate, true);
  // Letters come back in lower case; the numbers layout keeps the capitals ready beneath it.
  p.state.capIs = false;
  if (!engine::isShown(p.defaultLetter)) p.state.capIs = true;
  // Reuses the CAP toggle to set groups and flag together. After a rebuild to letters the capitals
  // are visible, so capIs is false here, and the toggle shows the small letters and leaves it
  // true.
  sendToIdentify(keys::kCap);
}

// Ends the repeat, the preview and the move first, so that none of them acts on nodes that are
// being removed. If the group itself is gone it returns at once, without calling `removeCounter`.
void GameKeyboard::removeKeyBoardComponents(const std::function<void()>& removeCounter) {
  Parts& p = *parts_;
  const auto group = p.group.lock();
  if (!group) return;
  p.stopBackRepeat();
  p.removePreview();
  p.stopMove();
  p.guessBox.remove();
  if (removeCounter) removeCounter();
  group->clear();
  p.keys.clear();
}

void GameKeyboard::stopBackRepeat() {
  parts_->stopBackRepeat();
}

bool GameKeyboard::built() const {
  return parts_->base.alive();
}

// The base is anchored at its left edge, so half its width is added: -15 and a width of 1200 give
// 585. Without a base image the left edge alone comes back.
float GameKeyboard::baseX() const {
  const engine::Image* base = parts_->base.get();
  return parts_->baseLeft + (base != nullptr ? base->width() / 2 : 0);
}

float GameKeyboard::baseY() const {
  return parts_->baseY;
}

engine::Handle<engine::Group> GameKeyboard::switchGroup() const {
  return parts_->switchGroup;
}

engine::Handle<engine::Button> GameKeyboard::numbersButton() const {
  return parts_->numbers;
}

engine::Handle<engine::Button> GameKeyboard::lettersButton() const {
  return parts_->letters;
}

engine::Handle<engine::Image> GameKeyboard::baseImage() const {
  return parts_->base;
}

engine::Handle<engine::Image> GameKeyboard::plateImage() const {
  return parts_->plate;
}

bool GameKeyboard::lettersShown() const {
  return engine::isShown(parts_->cap);
}

engine::Handle<engine::Button> GameKeyboard::key(std::string_view name) const {
  return parts_->keyButton(name);
}

}  // namespace varnolo::game
