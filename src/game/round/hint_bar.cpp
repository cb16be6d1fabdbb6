/*
 * Sells the four hints of a round one after another through a single button and shows what was
 * bought. setupHintPanels() builds the bar with its panels hidden but already filled; buyHint()
 * greys the button and sends the purchase, and settle() shows the panel or the refusal, moves on
 * to the next hint and schedules the button's return. Hints 1 and 3 also act on the guess box, as
 * dashes and as a revealed letter. Call resetCounters() before setupHintPanels(), never after,
 * since it empties the letter list that the setup fills.
 */
#include "game/round/hint_bar.hpp"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "engine/text/utf8.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/json_fields.hpp"
#include "game/foundation/shine_button.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"
#include "game/round/guess_box.hpp"
#include "game/round/hint_text.hpp"
#include "game/round/round_effects.hpp"

namespace varnolo::game {

namespace {

using nlohmann::json;

constexpr float kButtonX = 80;
constexpr float kButtonY = 80;
constexpr std::string_view kMask = "hintmask";

constexpr float kPriceRight = 30;
constexpr float kPriceBelow = 10;
constexpr float kPriceSize = 38;
constexpr float kHeartIconRight = 20;
constexpr float kHeartIconAbove = 30;
constexpr float kHeartTextRight = 45;
constexpr float kHeartTextSize = 42;
constexpr float kHeartTextLongSize = 35;
// A count of 9999 is still drawn at size 42; 10000 has five characters and drops to 35.
constexpr std::size_t kHeartTextLongFrom = 5;  // characters

constexpr float kPanelGap = 8;
constexpr float kPanelHeightWithoutIcon = 70;
constexpr float kPanelRadius = 25;
constexpr float kPanelAlpha = 0.4f;
constexpr float kPanelTextSize = 35;
// Widths at building. The set-up then gives panels 2 and 3 a width of 380 and panel 4 one of 520;
// only the first keeps its 170.
constexpr std::array<float, HintBar::kHintCount> kPanelWidths{170, 170, 370, 580};
constexpr float kAfterTimerBase = 10;
constexpr float kThirdPanelShare = 0.45f;  // of the visible width, without a timer
constexpr float kThirdPanelExtra = 50;
constexpr float kFourthPanelShare = 0.7f;
constexpr float kSecondLineWidth = 390;
constexpr float kSecondLineHeight = 40;
constexpr float kSecondLineRadius = 15;
constexpr float kSecondLineBelow = 41;
constexpr float kSecondTextBelow = 20;
constexpr float kSetUpWidth = 380;  // panels 2 and 3 once the round's hints are in
constexpr float kSetUpFourthWidth = 520;
constexpr float kFourthAfterThird = 20;
// A description in two lines stands 20 above and, at -20 + 40, 20 below the panel's middle; a
// single line stays on the middle.
constexpr float kFirstLineUp = 20;
constexpr float kSecondLineDown = 40;

constexpr float kRefusalWidth = 380;
constexpr float kRefusalRadius = 10;
constexpr float kRefusalTextSize = 42;
constexpr std::string_view kNotEnoughHearts = "Not enough hearts";

constexpr std::array<std::string_view, HintBar::kHintCount> kStartTexts{"", "Group: ", "", ""};
// The letter hint is the purchase whose number stands at its place here: only the third can match.
constexpr std::array<int, HintBar::kHintCount> kHintNumber{777, 2222, 3, 4333};
constexpr std::array<std::string_view, HintBar::kHintCount> kHintEvents{"button_hint1", "button_hint2",
                                                                        "button_hint3", "button_hint4"};
constexpr std::string_view kHintRid = "m";

// Hint 1's reveal plays over the guess box; the letter's sprite above the letter.
constexpr float kRevealLeft = 100;
constexpr float kRevealBelow = 40;
constexpr float kSpriteRight = 20;
constexpr float kSpriteAboveLetter = 70;  // base y - 350 against the letter's base y - 280

const Color kWhite{1, 1, 1, 1};
const Color kDarkGold = Color::rgb(0xbf8a12);
const Color kPanelColor{0, 0, 0, 1};

const ShineButtonLook kHintLook{Atlas::InGame, hint_frames::kUp.name,    hint_frames::kDown.name,
                                kMask,         hint_frames::kShine.name, hint_frames::kGlow.name};

// The reply of a purchase, read once.
struct HintReply {
  // Empty means that the reply gave no verdict, which settle() treats differently from a refusal.
  std::optional<bool> success;
  std::optional<std::int64_t> hearts;

  static HintReply read(const json& reply) {
    return {json_fields::boolean(reply, "success"), json_fields::wholeNumber(reply, "hearts")};
  }
};

struct Panel {
  engine::Handle<engine::RectShape> back;
  engine::Handle<engine::Text> text;
  // Kept beside the display objects so that a panel can be widened in place, and the next one
  // placed from it, without asking the rectangle.
  float left = 0;
};

}  // namespace

// The four pointers are not owned. The constructor sets them, and what they point to must outlive
// the bar.
struct HintBar::Parts {
  const ScreenContext* context = nullptr;
  RoundUiState* state = nullptr;
  GuessBox* guessBox = nullptr;
  RoundEffects* effects = nullptr;
  engine::Handle<engine::Group> keyBoardGroup;
  HintBarHooks hooks;
  // The bar's own timers (the refusal, the restore) end with the bar; replies are guarded for as long as this
  // object lives, so that a late one still settles the hearts.
  std::unique_ptr<engine::Scope> scope;
  std::unique_ptr<engine::Scope> replies;

  engine::Handle<engine::Group> hintGroup;
  std::unique_ptr<ShineButton> button;
  engine::Handle<engine::Text> price;
  engine::Handle<engine::Image> heartIcon;
  engine::Handle<engine::Text> heartText;
  engine::Handle<engine::RectShape> refusalBack;
  engine::Handle<engine::Text> refusalText;
  std::array<Panel, kHintCount> panels;
  engine::Handle<engine::RectShape> secondBack;
  engine::Handle<engine::Text> secondText;
  // Alive only while the button is greyed out; greyOut() checks it so that two calls do not stack
  // two copies.
  engine::Handle<engine::Image> greyCopy;
  // Height and size are taken from the heart icon during the set-up and read by makePanel(), so
  // they must be set before any panel is made.
  float panelY = 0;
  float panelHeight = kPanelHeightWithoutIcon;

  // The number of the hint on sale, from 1. It goes up after a successful purchase only and stands
  // at 5 when all four are bought.
  int clickedHintBtnCount = 1;
  int boughtHintCount = 0;
  // Counts from 1 into secondHintText, hence the `- 1` where the entry is read.
  std::size_t revealIndex = 1;
  bool hintIsClicked = false;
  bool waiting = false;       // a purchase is out and its reply has not come
  bool hintsAllowed = false;  // the button may come back: a bar, no right guess, time left, a hint left
  std::uint64_t bar = 0;      // counts the bars built, so a reply knows whether its bar still stands
  std::vector<LetterHint> secondHintText;
  std::optional<std::int64_t> userHeartCounts;

  [[nodiscard]] engine::TextStyle style(float size, Color color) const {
    return context->style(FontKey::Normal, size, color);
  }

  // Changes the label alone, not the player's stored hearts. An unknown count is shown as 0.
  void writeHearts(std::optional<std::int64_t> hearts) const {
    auto text = heartText.lock();
    if (!text) return;
    std::string shown = std::to_string(hearts.value_or(0));
    // Starts from the label's present style, so only the size changes and the font and colour
    // stay.
    engine::TextStyle s = text->style();
    s.size = engine::utf8::characterCount(shown) >= kHeartTextLongFrom ? kHeartTextLongSize : kHeartTextSize;
    text->setStyle(s);
    text->setText(std::move(shown));
  }

  // Hidden, with its text centred on it.
  Panel makePanel(engine::Group& group, float left, float width, std::string_view text) const {
    Panel p;
    p.left = left;
    auto back =
        group.add<engine::RectShape>(Size{width, panelHeight}, engine::ShapeStyle{kPanelColor}, kPanelRadius);
    // The rectangle is placed by its left edge but the label by its centre: left 200 and width 170
    // put the label at 285.
    back->setAnchor(0, 0.5f);
    back->setPosition(left, panelY);
    back->setAlpha(kPanelAlpha);
    back->setVisible(false);
    p.back = back;
    auto label = group.add<engine::Text>(context->fonts(), std::string(text), style(kPanelTextSize, kWhite));
    label->setPosition(left + width / 2, panelY);
    label->setVisible(false);
    p.text = label;
    return p;
  }

  // Keeps the height and the text. Moving to left 200 and width 380 puts the label's centre at
  // 390; `left` is recorded even if the objects are gone.
  static void resize(Panel& panel, float left, float width) {
    panel.left = left;
    if (auto back = panel.back.lock()) {
      back->setSize({width, back->height()});
      back->setX(left);
    }
    if (auto text = panel.text.lock()) text->setX(left + width / 2);
  }
};

HintBar::HintBar(const ScreenContext& context, RoundUiState& state, GuessBox& guessBox, RoundEffects& effects,
                 engine::Handle<engine::Group> keyBoardGroup, HintBarHooks hooks)
    : parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  p.context = &context;
  p.state = &state;
  p.guessBox = &guessBox;
  p.effects = &effects;
  p.keyBoardGroup = std::move(keyBoardGroup);
  p.hooks = std::move(hooks);
  // Both scopes exist from the start because removeHintPanels(), which the destructor also calls,
  // uses `scope` without a null check.
  p.scope = context.engine.makeScope();
  p.replies = context.engine.makeScope();
}

HintBar::~HintBar() {
  // The drawing group owns the bar's group, so the bar would stay on the screen if it were not
  // taken out here.
  removeHintPanels();
}

void HintBar::setupHintPanels(engine::Group& drawingGrp, std::size_t position, const std::string& category,
                              const std::string& letter, const std::string& description) {
  Parts& p = *parts_;
  const std::string label = letterHintLabel(position);
  const std::string wrapped = sortTheHintText(description, kDescriptionWidth);
  // Only the first line break splits the text; any later ones stay in the second line. Without a
  // break, substr(0, npos) gives the whole text and the second line is empty.
  const std::size_t cut = wrapped.find('\n');
  const std::string lineOne = wrapped.substr(0, cut);
  const std::string lineTwo = cut == std::string::npos ? std::string() : wrapped.substr(cut + 1);

  // The bar: a new group for this round.
  removeHintPanels();
  // removeHintPanels() has already raised the number once, so a rebuild goes from 4 to 6, say.
  // Replies only test for equality, so the gap does not matter.
  ++p.bar;
  p.hintsAllowed = true;
  // The reply to an earlier bar's purchase is turned away before settle() could clear this flag,
  // and a flag left standing would block the new button.
  p.waiting = false;
  const ScreenContext& context = *p.context;
  const Size view = context.view();
  auto group = std::make_shared<engine::Group>();
  // Made before the button, whose tap handler is guarded by it.
  p.scope = context.engine.makeScope();
  p.button = std::make_unique<ShineButton>(context.engine, context.textures, context.audio, *group, kHintLook,
                                           kButtonX, kButtonY, p.scope->guard([this] { buyHint(); }));
  const float buttonWidth = p.button->button()->width();

  auto price =
      group->add<engine::Text>(context.fonts(), std::to_string(kHintPrice), p.style(kPriceSize, kDarkGold));
  price->setPosition(kButtonX + kPriceRight, kButtonY + kPriceBelow);
  p.price = price;

  auto icon = group->insert(context.textures.frameImage(hint_frames::kHeartCount));
  icon->setPosition(kButtonX + buttonWidth + kHeartIconRight, kButtonY - kHeartIconAbove);
  p.heartIcon = icon;
  p.userHeartCounts = context.player.hearts();
  auto hearts = group->add<engine::Text>(context.fonts(), std::string(), p.style(kHeartTextSize, kWhite));
  hearts->setPosition(kButtonX + buttonWidth + kHeartTextRight, icon->y());
  p.heartText = hearts;
  p.writeHearts(p.userHeartCounts);

  // The icon's right edge plus the gap: an icon centred at 200 and 60 wide gives 200 + 30 + 8 =
  // 238.
  const float panelsLeft = icon->x() + icon->width() / 2 + kPanelGap;
  p.panelY = icon->y();
  // Without a usable icon height the panels would have no height at all, so a fixed one steps in.
  p.panelHeight = icon->height() > 0 ? icon->height() : kPanelHeightWithoutIcon;

  auto refusal = group->add<engine::RectShape>(Size{kRefusalWidth, p.panelHeight},
                                               engine::ShapeStyle{kPanelColor}, kRefusalRadius);
  refusal->setAnchor(0, 0.5f);
  refusal->setPosition(panelsLeft, p.panelY);
  refusal->setAlpha(kPanelAlpha);
  refusal->setVisible(false);
  p.refusalBack = refusal;
  auto refusalText = group->add<engine::Text>(context.fonts(), std::string(kNotEnoughHearts),
                                              p.style(kRefusalTextSize, kWhite));
  refusalText->setPosition(panelsLeft + kRefusalWidth / 2, p.panelY);
  refusalText->setVisible(false);
  p.refusalText = refusalText;

  // The hook may be unset or may report no timer; both lead to the same fallback.
  const std::optional<float> timerRight = p.hooks.timerBaseRight ? p.hooks.timerBaseRight() : std::nullopt;
  // A timer ending at 500 starts the third panel at 510. Without one, a view 1280 wide gives 1280
  // * 0.45 + 50 = 626.
  const std::array<float, kHintCount> lefts{
      panelsLeft, panelsLeft,
      timerRight ? *timerRight + kAfterTimerBase : view.width * kThirdPanelShare + kThirdPanelExtra,
      view.width * kFourthPanelShare};
  for (std::size_t i = 0; i < kHintCount; ++i) {
    p.panels[i] = p.makePanel(*group, lefts[i], kPanelWidths[i], kStartTexts[i]);
  }
  auto secondBack = group->add<engine::RectShape>(Size{kSecondLineWidth, kSecondLineHeight},
                                                  engine::ShapeStyle{kPanelColor}, kSecondLineRadius);
  secondBack->setAnchor(0, 0.5f);
  secondBack->setPosition(lefts[3], p.panelY + kSecondLineBelow);
  secondBack->setAlpha(kPanelAlpha);
  secondBack->setVisible(false);
  p.secondBack = secondBack;
  auto secondText = group->add<engine::Text>(context.fonts(), std::string(), p.style(kPanelTextSize, kWhite));
  secondText->setPosition(lefts[3] + kPanelWidths[3] / 2, p.panelY + kSecondTextBelow);
  secondText->setVisible(false);
  p.secondText = secondText;

  // From here on the drawing group keeps the bar alive; `group` is the only owner until then.
  p.hintGroup = drawingGrp.insert(group);

  // The round's hints.
  p.secondHintText.push_back({letter, position});
  Parts::resize(p.panels[1], p.panels[1].left, kSetUpWidth);
  if (auto text = p.panels[1].text.lock()) text->setText(std::string(kStartTexts[1]) + category);
  Parts::resize(p.panels[2], p.panels[2].left, kSetUpWidth);
  if (auto text = p.panels[2].text.lock()) text->setText(label + letter);
  // The fourth panel now follows the third instead of its share of the view: with the third at 510
  // it starts at 510 + 380 + 20 = 910, and its centre is 1170.
  Parts::resize(p.panels[3], p.panels[2].left + kSetUpWidth + kFourthAfterThird, kSetUpFourthWidth);
  const float fourthCentre = p.panels[3].left + kSetUpFourthWidth / 2;
  if (auto text = p.panels[3].text.lock()) {
    text->setText(lineOne);
    if (!lineTwo.empty()) text->setY(p.panelY - kFirstLineUp);
  }
  secondBack->setX(p.panels[3].left);
  secondText->setX(fourthCentre);
  if (!lineTwo.empty()) {
    secondText->setText(lineTwo);
    secondText->setY(p.panelY - kFirstLineUp + kSecondLineDown);
  }
}

// Both are tested because the group can vanish with the drawing while the button object is still
// held here.
bool HintBar::exists() const {
  return parts_->hintGroup.alive() && parts_->button != nullptr;
}

void HintBar::buyHint() {
  Parts& p = *parts_;
  // One purchase at a time, in order: nothing goes out while a reply is awaited, after the round's
  // hints have ended or once the fourth is bought.
  if (!exists() || p.waiting || !p.hintsAllowed || p.clickedHintBtnCount > kHintCount) return;
  // Clears away any grey copy still standing, so that greyOut() starts from the normal button.
  restoreHintButton();
  greyOut();
  p.waiting = true;
  // The hint and the bar's number are copied into the callback, because both members may have
  // changed by the time the reply comes.
  const int hint = p.clickedHintBtnCount;
  const std::uint64_t bar = p.bar;
  json body{{"uid", p.context->player.localId().value_or(std::string())}, {"id", hint}, {"rid", kHintRid}};
  // The hearts are the player's whatever became of the bar; the rest only while this bar stands.
  auto onBar = p.replies->guard([this, hint, bar](const HintReply& reply) {
    // The number differs once the bar has been removed or rebuilt; the reply must not open a panel
    // on the new bar.
    if (parts_->bar != bar || !exists()) return;
    settle(hint, reply.success, reply.hearts);
  });
  // Captured directly and not through `this`, so the hearts are stored even after the bar is
  // destroyed. The player state must therefore outlive the request.
  PlayerState* player = &p.context->player;
  p.context->network.request(routes::kHint, std::move(body),
                             [player, onBar = std::move(onBar)](const json& raw) mutable {
                               const HintReply reply = HintReply::read(raw);
                               if (reply.success == true && reply.hearts) player->setHearts(reply.hearts);
                               onBar(reply);
                             });
}

// Three outcomes: a refusal shows its message for a while and sells nothing, a missing verdict
// changes nothing more, and a success opens the hint and moves on to the next.
void HintBar::settle(int hint, std::optional<bool> success, std::optional<std::int64_t> hearts) {
  Parts& p = *parts_;
  // Cleared ahead of the early returns, so that no outcome leaves the bar waiting.
  p.waiting = false;
  // An empty optional is not equal to false, so a missing verdict passes this test and ends at the
  // next one.
  if (success == false) {
    p.context->play(Sound::NoHeart);
    const auto show = [&p](bool on) {
      if (auto back = p.refusalBack.lock()) back->setVisible(on);
      if (auto text = p.refusalText.lock()) text->setVisible(on);
    };
    show(true);
    p.scope->after(kRestoreMs, [this, show] {
      show(false);
      // Asked again when the timer fires: a right guess or the end of the time may have closed the
      // hints meanwhile.
      if (parts_->hintsAllowed) restoreHintButton();
    });
    return;
  }
  if (success != true) return;  // no verdict: the button stays greyed out

  p.hintIsClicked = true;
  if (hearts) p.writeHearts(hearts);
  // buyHint() lets through only hints up to 4, so the index stays within 0 to 3.
  Panel& panel = p.panels[static_cast<std::size_t>(hint - 1)];
  const auto showPanel = [&panel](bool on) {
    if (auto back = panel.back.lock()) back->setVisible(on);
    if (auto text = panel.text.lock()) text->setVisible(on);
  };
  showPanel(true);
  // The fourth hint's second line is a text of its own; it stays empty when the description fits
  // on one line.
  if (hint == kHintCount) {
    if (auto text = p.secondText.lock()) text->setVisible(true);
  }
  // Raised before the letter test below, while clickedHintBtnCount goes up after it, so in that
  // test both carry the number of the hint just bought.
  ++p.boughtHintCount;

  if (hint == 1) {
    // The word's dashes stand in the guess box instead of a panel; what was typed is dropped.
    showPanel(false);
    // The centre returned lies in the keyboard group, where the animation plays: a centre at x =
    // 693 starts it at 593, 40 below the centre's height.
    const Vec2 centre = p.guessBox->clearForHint();
    p.state->pendingAnswer.clear();
    p.effects->playHintAnimation(p.keyBoardGroup.get(), centre.x - kRevealLeft, centre.y + kRevealBelow);
  }
  p.context->log(kHintEvents[static_cast<std::size_t>(hint - 1)]);
  if (hint == kHintCount && p.hooks.lowerGuessedCounter) p.hooks.lowerGuessedCounter();

  const auto bought = static_cast<std::size_t>(p.boughtHintCount);
  // On the third purchase both counts are 3 and entry 2 of the table is 3, so the letter appears.
  // On the first, 1 is compared with 777 and nothing happens.
  if (bought >= 1 && bought <= kHintCount && p.clickedHintBtnCount == kHintNumber[bought - 1] &&
      p.revealIndex >= 1 && p.revealIndex <= p.secondHintText.size()) {
    const LetterHint& entry = p.secondHintText[p.revealIndex - 1];
    // Letter positions refer to the dashes of hint 1, which the fixed order of sale has bought
    // earlier. If the dash is gone, nothing is returned and no sprite plays.
    if (const auto at = p.guessBox->revealLetter(entry.letter, entry.position)) {
      if (auto guessGroup = p.guessBox->guessGroup().lock()) {
        p.effects->spriteAnimation(*guessGroup, at->x + kSpriteRight, at->y - kSpriteAboveLetter);
      }
    }
    ++p.revealIndex;
  }

  ++p.clickedHintBtnCount;
  // After the fourth purchase the count is 5, and no return of the button is scheduled.
  if (p.clickedHintBtnCount > kHintCount) {
    p.hintsAllowed = false;  // all four are bought: greyed out for the rest of the round
    return;
  }
  // The timer belongs to the bar's scope and ends with it, so it cannot reach a later bar's
  // button.
  p.scope->after(kRestoreMs, [this] {
    if (parts_->hintsAllowed) restoreHintButton();
  });
}

// Hides the real button with its glow and shine and puts a grey image in their place; with no bar
// standing it does nothing.
void HintBar::greyOut() {
  Parts& p = *parts_;
  if (!p.button) return;
  auto group = p.hintGroup.lock();
  auto button = p.button->button().lock();
  if (!group || !button) return;
  button->setVisible(false);
  button->setEnabled(false, false);
  if (auto glow = p.button->glow().lock()) glow->setVisible(false);
  if (auto shine = p.button->shine().lock()) shine->setVisible(false);
  if (!p.greyCopy) {
    auto grey = group->insert(p.context->textures.frameImage(hint_frames::kDown));
    grey->setPosition(kButtonX, kButtonY);
    grey->setGrayscale(true);
    // The grey copy takes the taps that would reach the drawing beneath.
    grey->setTouchListener([](const engine::TouchEvent&) { return true; });
    grey->setTapListener([](const engine::TapEvent&) { return true; });
    p.greyCopy = grey;
  }
  // The grey copy was added after the price and would cover it.
  if (auto price = p.price.lock()) group->toFront(price.get());
}

void HintBar::greyOutHintButton() {
  // The player's own right guess: no hint for the rest of the round.
  parts_->hintsAllowed = false;
  // Restores already scheduled find the flag false and do nothing, so the grey look lasts until
  // the next set-up allows hints again.
  greyOut();
}

// Does not look at hintsAllowed itself, so callers must test it first. Glow and shine come back
// only if a grey copy was standing; the button is shown and enabled in any case.
void HintBar::restoreHintButton() {
  Parts& p = *parts_;
  if (!p.button) return;
  if (auto grey = p.greyCopy.lock()) {
    grey->removeFromParent();
    if (auto glow = p.button->glow().lock()) glow->setVisible(true);
    if (auto shine = p.button->shine().lock()) shine->setVisible(true);
  }
  p.greyCopy.reset();
  if (auto button = p.button->button().lock()) {
    button->setVisible(true);
    button->setEnabled(true);
  }
}

// Stops the button but leaves its normal look, unlike greyOutHintButton(). A scheduled restore
// will not enable it again.
void HintBar::disableHintButton() {
  Parts& p = *parts_;
  p.hintsAllowed = false;
  if (!p.button) return;
  if (auto button = p.button->button().lock()) button->setEnabled(false, false);
}

void HintBar::setHeartCount(std::optional<std::int64_t> hearts) {
  parts_->writeHearts(hearts);
}

// Can be called with no bar standing. It leaves the counters and the letter list alone; those are
// resetCounters()'s part.
void HintBar::removeHintPanels() {
  Parts& p = *parts_;
  // First of all, so that no timer or tap handler runs while the bar is being taken apart.
  p.scope->reset();
  p.hintsAllowed = false;
  // Makes the reply of a purchase still under way count as belonging to an old bar.
  ++p.bar;
  if (p.button) p.button->clear();
  p.button.reset();
  if (auto group = p.hintGroup.lock()) group->removeFromParent();
  p.hintGroup.reset();
  p.price.reset();
  p.heartIcon.reset();
  p.heartText.reset();
  p.refusalBack.reset();
  p.refusalText.reset();
  p.panels = {};
  p.secondBack.reset();
  p.secondText.reset();
  p.greyCopy.reset();
}

// Without it a new round would go on from the previous round's hint number and keep its letters in
// the list.
void HintBar::resetCounters() {
  Parts& p = *parts_;
  p.clickedHintBtnCount = 1;
  p.boughtHintCount = 0;
  p.revealIndex = 1;
  p.hintIsClicked = false;
  p.waiting = false;
  p.secondHintText.clear();
}

engine::Handle<engine::Group> HintBar::hintGroup() const {
  return parts_->hintGroup;
}

// Gives 5 once all four hints are bought.
int HintBar::nextHint() const {
  return parts_->clickedHintBtnCount;
}

bool HintBar::hintIsClicked() const {
  return parts_->hintIsClicked;
}

// The backing and its text are switched together, so looking at the backing is enough.
bool HintBar::refusalShown() const {
  auto back = parts_->refusalBack.lock();
  return back && back->visible();
}

// Stays false for hint 1 even after its purchase, since its result stands in the guess box.
// Numbers outside 1 to 4 give false.
bool HintBar::panelShown(int hint) const {
  if (hint < 1 || hint > kHintCount) return false;
  const Panel& panel = parts_->panels[static_cast<std::size_t>(hint - 1)];
  auto back = panel.back.lock();
  auto text = panel.text.lock();
  return back && text && back->visible() && text->visible();
}

// Returns the text whether or not the panel is visible, so the hint can be read here before it is
// bought. For hint 4 the second line is joined on with a line break if there is one.
std::string HintBar::panelText(int hint) const {
  if (hint < 1 || hint > kHintCount) return {};
  auto text = parts_->panels[static_cast<std::size_t>(hint - 1)].text.lock();
  if (!text) return {};
  std::string out = text->text();
  if (hint == kHintCount) {
    if (auto second = parts_->secondText.lock(); second && !second->text().empty())
      out += "\n" + second->text();
  }
  return out;
}

}  // namespace varnolo::game
