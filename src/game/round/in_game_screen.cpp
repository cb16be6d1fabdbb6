/*
 * Builds and rearranges the view of a drawing round: backdrop, replayed drawing, timer dial,
 * guessed counter, loading animation and the overlay with the unguessed word. The screen owns five
 * long-lived groups and the parts that draw into them, and it links those parts through callbacks,
 * so that a key press or a hint reaches another part by way of the screen. Round-wide flags sit in
 * the shared state object. What is built per round is kept through handles that are locked before
 * use, so a removed object simply turns the call into nothing. The constructor makes the parts,
 * createUI places the drawing in a view, and createDrawingTimerUI then adds the timer and public
 * chat.
 */
#include "game/round/in_game_screen.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/widgets/button.hpp"
#include "game/friends/friends_panel.hpp"
#include "game/game.hpp"
#include "game/round/drawing_replayer.hpp"
#include "game/round/guess_box.hpp"
#include "game/round/hint_bar.hpp"
#include "game/round/keyboard.hpp"
#include "game/round/public_chat.hpp"
#include "game/round/round_effects.hpp"
#include "game/round/stroke_painter.hpp"

namespace varnolo::game {

namespace {

constexpr FrameRef kTimerBase{Atlas::InGame, "timerbase"};
constexpr FrameRef kWordNotGuessed{Atlas::InGame, "wordnotguessed"};

constexpr std::string_view kDrawingSpace = "images/ingame/drawingspace.jpg";
constexpr std::string_view kLoadingFolder = "images/Drawing Load Animation/";
constexpr std::string_view kLoadingAtlas = "loadinganimation.atlas";
constexpr std::string_view kLoadingSkeleton = "loadinganimation.json";
constexpr std::string_view kLoadingFixed = "loadinganimtion2";
constexpr std::string_view kLoadingOther = "loadinganimation1";
constexpr std::string_view kLoadingText = "Loading Drawing...";
constexpr std::string_view kGuessedPlayerText = "players guessed";
// Never shown: they only size the counter texts before the first push.
constexpr std::string_view kCountPlaceholder = "100000";
constexpr std::string_view kRestPlaceholder = "/181300";

constexpr Color kPaper{0.969f, 0.925f, 0.824f, 1};
constexpr Color kCounterColour{0.101f, 0.101f, 0.101f, 1};
constexpr Color kLoadingColour{1, 0.705f, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr float kDrawingSpaceMargin = 30;
// Added to the frame's own height while its width stays, so the dial is stretched vertically.
constexpr float kTimerBaseExtraHeight = 50;
// Small enough that two digits stay inside the dial, whose top keeps clear of the screen's edge.
constexpr float kTimerTextSize = 52;
// The middle of the dial drawn on the timer's frame, from the frame's centre.
constexpr Vec2 kTimerTextOffset{8, 30};
constexpr float kCounterSize = 45;
constexpr float kLoadingTextSize = 40;
constexpr float kLoadingTextBelow = 100;
constexpr float kLoadingScale = 0.5f;
constexpr float kOverlayExtraWidth = 400;
constexpr float kOverlayAlpha = 0.8f;
constexpr float kNotGuessedWordSize = 85;
constexpr Vec2 kNotGuessedWordOffset{20, 60};
// Moves the drawing and keyboard groups right, on wide iOS screens only; the heart, word and bonus
// groups stay at 0.
constexpr float kIosShift = 100;

}  // namespace

// The groups are created first because the parts below receive them or reach them through hooks.
// drawingGrp_ is not put on the stage here: createUI inserts it into the round's view.
InGameScreen::InGameScreen(const ScreenContext& context, RoundUiState& state)
    : context_(&context),
      state_(&state),
      scope_(context.engine.makeScope()),
      drawingGrp_(std::make_shared<engine::Group>()),
      keyBoardGroup_(std::make_shared<engine::Group>()),
      heartBarGroup_(std::make_shared<engine::Group>()),
      wordnotguessedMainGrp_(std::make_shared<engine::Group>()),
      bonusGroup_(std::make_shared<engine::Group>()) {
  if (context.wideIos()) {
    drawingGrp_->setX(kIosShift);
    keyBoardGroup_->setX(kIosShift);
  }
  // Above the whole round view, in this order from the back.
  auto& stage = context.engine.stage();
  stage.insert(keyBoardGroup_);
  stage.insert(heartBarGroup_);
  stage.insert(wordnotguessedMainGrp_);
  stage.insert(bonusGroup_);

  // Creation order matters: the keyboard and the hint bar take a reference to the guess box, and
  // the hint bar also takes one to the effects, so both must exist before them. The hooks capture
  // the screen itself and look the parts up when called, so a hook may name a part that is made
  // later.
  guessBox_ = std::make_unique<GuessBox>(
      context, state, GuessBoxHooks{.shortenPublicChat = [this] { publicChatTransNPosition(true, false); }});
  effects_ = std::make_unique<RoundEffects>(context);
  friendsPanel_ = std::make_unique<FriendsPanel>(context, state, *this);
  keyboard_ = std::make_unique<GameKeyboard>(
      context, state, keyBoardGroup_, *guessBox_,
      KeyboardHooks{.chatKey = [this](const KeyRecord& key) { friendsPanel_->chatKey(key); },
                    .searchKey = [this](const KeyRecord& key) { friendsPanel_->searchKey(key); },
                    .keepPanelOpen = [this] { friendsPanel_->chatTransition(true, true); },
                    .createGuessedCounter = [this] { createGuessedCounter(); },
                    .removeHintAnims = [this] { effects_->removeHintAnims(); }});
  hintBar_ =
      std::make_unique<HintBar>(context, state, *guessBox_, *effects_, keyBoardGroup_,
                                HintBarHooks{.timerBaseRight = [this] { return timerBaseRight(); },
                                             .lowerGuessedCounter = [this] { lowerGuessedCounter(); }});
}

InGameScreen::~InGameScreen() {
  // The parts hold handles into the groups; end them before the groups go.
  hintBar_.reset();
  // The keyboard and the hint bar were given references to the guess box, so they end before it;
  // the hint bar also ends before the effects it refers to.
  keyboard_.reset();
  guessBox_.reset();
  publicChat_.reset();
  effects_.reset();
  friendsPanel_.reset();
  for (const auto& group :
       {drawingGrp_, keyBoardGroup_, heartBarGroup_, wordnotguessedMainGrp_, bonusGroup_}) {
    // The parent shares ownership of an inserted group, so dropping the member pointer alone would
    // leave the group on display.
    if (group) group->removeFromParent();
  }
}

// Lays a paper-coloured sheet over the full view, as its rearmost child. A finished touch on it
// closes the friends panel and puts the keyboard away.
void InGameScreen::createBackGround(engine::Group& view) {
  const Size v = context_->view();
  auto background = std::make_shared<engine::RectShape>(Size{v.width, v.height}, engine::ShapeStyle{kPaper});
  background->setPosition(v.width / 2, v.height / 2);
  background->setTouchListener([this](const engine::TouchEvent& e) {
    // Earlier phases are accepted without effect; the work waits for the end of the touch.
    if (e.phase != engine::TouchEvent::Phase::Ended) return true;
    // While input is disabled or the leader board is open, the touch is consumed but closes
    // nothing.
    if (state_->disableFlag || state_->isLeaderBoard) return true;
    friendsPanel_->closePanel();
    // The flag is set once the keyboard has been sent away, so a further tap closes the panel but
    // does not start the chat and keyboard transitions again.
    if (!state_->keyBoardTransFlag) {
      publicChatTransNPosition(false, true);
      keyboard_->keyBoardTransition(false);
      state_->keyBoardTransFlag = true;
    }
    return true;
  });
  // It stays touchable while hidden under the replayer's canvas.
  background->setHitTestable(true);
  view.insertAt(0, background);
  backGround_ = background;
}

// Stacks the view from back to front: paper, picture, the replayer's group, then drawingGrp_ with
// the timer and hints above the strokes. createBackGround may run before or after this for the
// stacking, since it inserts at index 0 itself.
void InGameScreen::createUI(engine::Group& view, engine::Handle<engine::Group> panelGroup) {
  const Size v = context_->view();
  auto& engine = context_->engine;
  // When the texture cannot be loaded the view goes on without the picture.
  if (auto picture = engine.loadTexture(engine.directories().resources / kDrawingSpace)) {
    const Rect all{0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height())};
    auto image = std::make_shared<engine::Image>(
        engine::TextureRegion{picture, all}, Size{v.width - kDrawingSpaceMargin, v.height}, "drawingspace");
    // Anchored at the middle of its left edge, so the whole margin falls on the right: in a view
    // 1080 wide the picture covers 0 to 1050.
    image->setAnchor(0, 0.5f);
    image->setPosition(0, v.height / 2);
    image->setAlpha(0.5f);
    backDrawingImg_ = view.insert(image);
  }
  // Makes a handle from the view's existing shared ownership, which requires that the view is
  // already held by a shared pointer. resetDraw needs it to put the groups back.
  sceneGroup_ =
      engine::Handle<engine::Group>(std::static_pointer_cast<engine::Group>(view.shared_from_this()));
  view.insert(context_->replayer.getGroup());
  view.insert(drawingGrp_);
  if (auto background = backGround_.lock()) {
    background->setAlpha(1);
    view.toBack(background.get());
  }
  friendsPanel_->createUI(view, std::move(panelGroup));
  // Cancels the task of an earlier call, so that one frame callback runs however often the UI is
  // created.
  scope_->cancel(coverTask_);
  coverTask_ = scope_->onFrame([this](const engine::FrameEvent&) { showLayersUnderCanvas(); });
}

void InGameScreen::showLayersUnderCanvas() {
  // The canvas is opaque: while it covers the view, what lies under it costs a frame and shows nothing.
  const bool shown = !context_->replayer.coversView();
  // Sets visibility only when it changes, as this runs on each frame, and skips a layer that is
  // missing.
  const auto show = [shown](engine::DisplayObject* layer) {
    if (layer != nullptr && layer->visible() != shown) layer->setVisible(shown);
  };
  show(backGround_.get());
  show(backDrawingImg_.get());
}

// Creates the public chat and the timer for a round and returns the dial with its still empty
// text, for the caller to fill. Both go into drawingGrp_, so they show and hide with it.
InGameScreen::TimerAssets InGameScreen::createDrawingTimerUI() {
  const Size v = context_->view();
  publicChat_ = std::make_unique<PublicChat>(*context_);
  publicChat_->createPublicChatUI(*drawingGrp_);

  // A timer left from an earlier call is removed first; otherwise two dials would lie on top of
  // each other.
  if (auto old = drawingAssetsGrp_.lock()) old->removeFromParent();
  auto timerGroup = std::make_shared<engine::Group>();
  auto base = context_->textures.frameImage(kTimerBase);
  base->setSize({base->width(), base->height() + kTimerBaseExtraHeight});
  base->setPosition(v.width * kTimerXFraction, kTimerY);
  timerBackGround_ = timerGroup->insert(base);
  auto text = timerGroup->add<engine::Text>(context_->fonts(), "",
                                            context_->style(FontKey::Bold, kTimerTextSize, kWhite));
  // Placed relative to the base, so it must follow the base's own positioning.
  text->setPosition(base->x() + kTimerTextOffset.x, base->y() + kTimerTextOffset.y);

  guessBox_->createGuessCursor();
  drawingGrp_->insert(timerGroup);
  drawingAssetsGrp_ = timerGroup;

  // The keyboard's mode buttons follow the target that has the keyboard.
  const bool chatOrSearch =
      state_->keyboardMode == KeyboardMode::Chat || state_->keyboardMode == KeyboardMode::Search;
  auto numbers = keyboard_->numbersButton().lock();
  auto letters = keyboard_->lettersButton().lock();
  auto switches = keyboard_->switchGroup().lock();
  // With chat or search as target and the transition flag set, both mode buttons are hidden. With
  // the flag clear, the switch group and the numbers button show. For guessing they show only when
  // the slide is closed and not open; any other combination leaves the buttons as they are.
  if (chatOrSearch && state_->keyBoardTransFlag) {
    if (numbers) numbers->setVisible(false);
    if (letters) letters->setVisible(false);
  } else if (chatOrSearch) {
    if (switches) switches->setVisible(true);
    if (numbers) numbers->setVisible(true);
  } else if (state_->keyboardMode == KeyboardMode::Guess && !state_->openSlideFlag &&
             state_->closeSlideFlag) {
    if (numbers) numbers->setVisible(true);
    if (letters) letters->setVisible(false);
    if (switches) switches->setVisible(true);
  }
  return {timerBackGround_, text};
}

// Adds the two counter texts hidden, with placeholder contents. If either text still exists
// nothing is made, so repeated calls do not stack counters; showGuessedCounter fills and reveals
// them.
void InGameScreen::createGuessedCounter() {
  if (guessedUserText_.lock() || allUserText_.lock()) return;
  const Size v = context_->view();
  auto count = drawingGrp_->add<engine::Text>(context_->fonts(), std::string(kCountPlaceholder),
                                              context_->style(FontKey::Normal, kCounterSize, kCounterColour));
  count->setPosition(v.width / 2 + kCounterFromCentre, kCounterY);
  count->setVisible(false);
  auto rest = drawingGrp_->add<engine::Text>(
      context_->fonts(), std::string(kRestPlaceholder),
      context_->style(FontKey::Normal, kCounterSize, kCounterColour, engine::TextAlign::Left));
  // Anchored at its left edge so that it continues where the count ends: a count centred at 500
  // and 60 wide puts this text's start at 530.
  rest->setAnchor(0, 0.5f);
  rest->setPosition(count->x() + count->width() / 2, kCounterY);
  rest->setVisible(false);
  guessedUserText_ = count;
  allUserText_ = rest;
}

// Does nothing until createGuessedCounter has made both texts. Each push rewrites, re-centres and
// raises them.
void InGameScreen::showGuessedCounter(std::int64_t guessed, std::int64_t all) {
  auto count = guessedUserText_.lock();
  auto rest = allUserText_.lock();
  if (!count || !rest) return;
  const Size v = context_->view();
  // The count is capped at the total: 7 guessed of 5 shows as "5/5 players guessed".
  count->setText(std::to_string(std::min(guessed, all)));
  count->setX(v.width / 2 + kCountCentreFromCentre);
  count->setVisible(true);
  drawingGrp_->toFront(count.get());
  // Appended in steps: GCC 12 at -O3 misreads "/" + std::string as an overlapping copy (-Wrestrict).
  std::string restText = "/";
  restText += std::to_string(all);
  restText += ' ';
  restText += kGuessedPlayerText;
  rest->setText(restText);
  // Must come after the count's new text and position, because the count's width changes with its
  // digits.
  rest->setX(count->x() + count->width() / 2);
  rest->setVisible(true);
  drawingGrp_->toFront(rest.get());
}

void InGameScreen::hideGuessedCounter() {
  for (const auto& text : {guessedUserText_.lock(), allUserText_.lock()}) {
    if (!text) continue;
    text->setVisible(false);
    // Undoes lowerGuessedCounter, so the next round's counter starts at its normal height even if
    // hint 4 was bought.
    text->setY(kCounterY);
  }
}

void InGameScreen::lowerGuessedCounter() {
  for (const auto& text : {guessedUserText_.lock(), allUserText_.lock()}) {
    if (text) text->setY(kCounterLoweredY);
  }
}

// Looks at the count text alone; the two texts are created together and removed together in
// removeKeyBoardComponents.
bool InGameScreen::counterExists() const {
  return guessedUserText_.lock() != nullptr;
}

// Bundles what the stroke painters need from the screen. The callbacks use this screen, so an
// algorithm holding them must not run after the screen has gone.
StrokeScreen InGameScreen::strokeScreen() {
  return StrokeScreen{.counterExists = [this] { return counterExists(); },
                      .raiseOverlays = [this] { raiseOverlays(); },
                      .view = context_->view()};
}

// Brings the hints and then the timer to the front of their own parents. Where they share a parent
// the timer ends on top, being raised last.
void InGameScreen::raiseOverlays() {
  if (auto hints = hintBar_->hintGroup().lock()) {
    if (auto* parent = hints->parent()) parent->toFront(hints.get());
  }
  if (auto timer = drawingAssetsGrp_.lock()) {
    if (auto* parent = timer->parent()) parent->toFront(timer.get());
  }
}

void InGameScreen::createDrawingUI(std::optional<std::int64_t> first, std::optional<std::int64_t> last,
                                   std::optional<std::int64_t> total, bool de) {
  // Without both ends of the range nothing is changed, not even the replayer's maximum. A missing
  // total does not stop the call and is handed on as it is.
  if (!first || !last) return;
  auto& replayer = context_->replayer;
  replayer.max(total);
  // The drawing algorithm is set before the range is added, so the new strokes find the live
  // painter in place.
  replayer.setDrawAlgo(drawStrokeLive(strokeScreen()));
  raiseOverlays();
  replayer.addRange(*first, *last, de);
}

// Uses the instant painter for the strokes drawn up to `counter`, then hands over to the live
// painter before playback resumes.
void InGameScreen::drawInstant(std::int64_t counter) {
  if (auto* parent = drawingGrp_->parent()) parent->toFront(drawingGrp_.get());
  auto& replayer = context_->replayer;
  replayer.setDrawAlgo(drawStrokeInstant(strokeScreen()));
  replayer.draw(counter);
  // Has to precede play(); otherwise the strokes that follow would also go through the instant
  // painter.
  replayer.setDrawAlgo(drawStrokeLive(strokeScreen()));
  replayer.drawIt();
  replayer.isDrawing();
  replayer.play();
  // Raised last, so the hints and the timer end in front after the drawing has been redone.
  raiseOverlays();
}

void InGameScreen::animationForLoadingDrawing(bool fixed) {
  // A second call replaces the first, so one removal always ends what shows.
  removeAnimationLoadingDrawing();
  const Size v = context_->view();
  auto group = drawingGrp_->add<engine::Group>().lock();
  animationGroupLoadingD_ = group;
  auto text = group->add<engine::Text>(context_->fonts(), std::string(kLoadingText),
                                       context_->style(FontKey::Normal, kLoadingTextSize, kLoadingColour));
  text->setPosition(v.width / 2, v.height / 2 + kLoadingTextBelow);
  loadingText_ = text;
  // `fixed` settles the choice; otherwise a random 0 picks kLoadingOther and a 1 picks
  // kLoadingFixed.
  const std::string_view animation =
      fixed ? kLoadingFixed : (context_->game.random().between(0, 1) == 0 ? kLoadingOther : kLoadingFixed);
  try {
    loadingAnimation_ = SkeletalAnimation(
        context_->engine, *group,
        SkeletalAnimation::Setup{.folder = context_->engine.directories().resources / kLoadingFolder,
                                 .atlasFile = std::string(kLoadingAtlas),
                                 .skeletonFile = std::string(kLoadingSkeleton),
                                 .animation = std::string(animation),
                                 .x = v.width / 2,
                                 .y = v.height / 2,
                                 .scale = kLoadingScale,
                                 .loop = true,
                                 .startAtOnce = true});
  } catch (const std::runtime_error&) {
    // Without its files the text alone says that the drawing loads.
  }
}

// Stops the animation before removing the group it was built into. It may be called when nothing
// is showing, as animationForLoadingDrawing does on its first run.
void InGameScreen::removeAnimationLoadingDrawing() {
  loadingAnimation_.stop();
  if (auto text = loadingText_.lock()) text->removeFromParent();
  if (auto group = animationGroupLoadingD_.lock()) group->removeFromParent();
  // Clearing the handles makes loadingDrawingShown report false at once, even if something else
  // still holds the group.
  loadingText_ = {};
  animationGroupLoadingD_ = {};
}

bool InGameScreen::loadingDrawingShown() const {
  return animationGroupLoadingD_.lock() != nullptr;
}

// Gives the hint bar the dial's right edge in timer group coordinates: a base at x 200 and 120
// wide yields 260. Empty before the timer is built and after deletePreviousDrawing.
std::optional<float> InGameScreen::timerBaseRight() const {
  auto base = timerBackGround_.lock();
  if (!base || !drawingAssetsGrp_.lock()) return std::nullopt;
  return base->x() + base->width() / 2;
}

// Covers the round with a dim sheet, a picture and the word that nobody guessed. The sheet is
// wider than the view by 200 on each side.
void InGameScreen::wordNotGuessedUI(const std::string& word) {
  const Size v = context_->view();
  auto group = wordNotGuessedGroup_.lock();
  if (!group) {
    group = std::make_shared<engine::Group>();
    wordNotGuessedGroup_ = group;
  }
  auto dim = group->add<engine::RectShape>(Size{v.width + kOverlayExtraWidth, v.height},
                                           engine::ShapeStyle{Color{0, 0, 0, 1}});
  dim->setPosition(v.width / 2, v.height / 2);
  dim->setAlpha(kOverlayAlpha);
  // Both listeners only report the input as handled, so a touch on the sheet triggers no action of
  // its own.
  dim->setTouchListener([](const engine::TouchEvent&) { return true; });
  dim->setTapListener([](const engine::TapEvent&) { return true; });
  auto image = context_->textures.frameImage(kWordNotGuessed);
  image->setPosition(v.width / 2, v.height / 2);
  group->insert(image);
  auto text = group->add<engine::Text>(context_->fonts(), word,
                                       context_->style(FontKey::Bold, kNotGuessedWordSize, kWhite));
  text->setPosition(image->x() + kNotGuessedWordOffset.x, image->y() + kNotGuessedWordOffset.y);
  // The member is just a handle; until this insertion the local pointer is what keeps a newly made
  // group alive.
  wordnotguessedMainGrp_->insert(group);
  if (state_->keyboardMode == KeyboardMode::Chat || state_->keyboardMode == KeyboardMode::Search) {
    if (auto switches = keyboard_->switchGroup().lock()) switches->setVisible(true);
    if (auto numbers = keyboard_->numbersButton().lock()) numbers->setVisible(true);
  }
}

// Removes the overlay with its children. With the handle cleared, the next wordNotGuessedUI starts
// from a new group.
void InGameScreen::removeWrongGuessed() {
  if (auto group = wordNotGuessedGroup_.lock()) group->removeFromParent();
  wordNotGuessedGroup_ = {};
}

// The chat exists only from createDrawingTimerUI on, and the background or the guess box can ask
// for a transition earlier; such a request is dropped.
void InGameScreen::publicChatTransNPosition(bool shrunk, bool expanded) {
  if (publicChat_ && publicChat_->exists()) publicChat_->transNPosition(shrunk, expanded);
}

// Clears what belongs to the finished round but keeps the long-lived groups and parts for the next
// one. The next purchase then starts from hint 1 again.
void InGameScreen::deletePreviousDrawing() {
  if (publicChat_) publicChat_->clear();
  if (auto timer = drawingAssetsGrp_.lock()) timer->removeFromParent();
  drawingAssetsGrp_ = {};
  // With this handle empty, timerBaseRight gives no value until the next timer is built.
  timerBackGround_ = {};
  resetDraw();
  guessBox_->deletePreviousDrawing();
  hintBar_->resetCounters();
}

// Empties the replayer and hides the drawing group, which stays hidden until
// visibleDrawingGroup(false) shows it.
void InGameScreen::resetDraw() {
  auto& replayer = context_->replayer;
  replayer.reset();
  drawingGrp_->setVisible(false);
  if (auto view = sceneGroup_.lock()) {
    // The replayer's group is fetched after its reset and inserted before drawingGrp_, which keeps
    // the timer and hints above the strokes.
    view->insert(replayer.getGroup());
    view->insert(drawingGrp_);
  }
}

void InGameScreen::guessBackVisible() {
  guessBox_->guessBackVisible();
}

void InGameScreen::invisibleGuessingBox() {
  guessBox_->invisibleGuessingBox();
}

// Here `yes` works the other way round from its name: false makes the drawing group visible, true
// leaves its visibility alone. Either value makes guessing the keyboard's target if there was
// none, and shows the guess box for the round.
void InGameScreen::visibleDrawingGroup(bool yes) {
  if (!drawingGrp_) return;
  if (!yes) drawingGrp_->setVisible(true);
  // This branch also restyles the cursor and hides the switch group. It sets the mode to Guess, so
  // the next test for None fails and the letter case is not switched twice.
  if (yes && state_->keyboardMode == KeyboardMode::None) {
    state_->keyboardMode = KeyboardMode::Guess;
    guessBox_->changeTheCursorMotionAndColor();
    keyboard_->switchLetterCase(false);
    if (auto switches = keyboard_->switchGroup().lock()) switches->setVisible(false);
  }
  if (state_->keyboardMode == KeyboardMode::None) {
    state_->keyboardMode = KeyboardMode::Guess;
    keyboard_->switchLetterCase(false);
  }
  guessBox_->showForRound();
}

// Hands the keyboard a callback that removes the guessed counter, so its removal is timed by the
// keyboard's. The handles are cleared too, which lets createGuessedCounter build new texts later.
void InGameScreen::removeKeyBoardComponents() {
  keyboard_->removeKeyBoardComponents([this] {
    for (const auto& text : {guessedUserText_.lock(), allUserText_.lock()}) {
      if (text) text->removeFromParent();
    }
    guessedUserText_ = {};
    allUserText_ = {};
  });
}

void InGameScreen::clear() {
  // The hint button's shine and glow end with the hint bar's removal, which follows.
  effects_->removeHintAnims();
  effects_->removeSpinnerAnimationFriends();
}

void InGameScreen::clearForScene() {
  friendsPanel_->clearForScene();
}

void InGameScreen::clearTexter() {}

void InGameScreen::resetLocalVariables() {
  state_->resetLocalVariables();
}

// Only detaches the two groups. The screen still owns them, so their contents survive, and
// resetDraw can insert the drawing group again.
void InGameScreen::removeDrawingAndKeyboard() {
  if (drawingGrp_) drawingGrp_->removeFromParent();
  if (keyBoardGroup_) keyBoardGroup_->removeFromParent();
}

}  // namespace varnolo::game
