/*
 * Sells avatar frames and switches between them inside an open dialog. Building lays out eight
 * cells from a table merged with the price list, then marks them from the player's store. A touch
 * on a cell either puts an owned frame in use or opens a confirmation, whose yes button sends a
 * numbered purchase with a time-out. The answer goes first to the store, through free functions
 * that need no shop, and then to the shop if it still lives. Listeners address cells by index, and
 * the id is the index plus one, so the order of the cells must hold.
 */
#include "game/dialogs/frame_shop.hpp"

#include <algorithm>
#include <string>

#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "game/account/player_state.hpp"
#include "game/dialogs/dialog_frames.hpp"
#include "game/dialogs/notices.hpp"
#include "game/foundation/preferences.hpp"
#include "game/game.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"

namespace varnolo::game {
namespace {

using json = nlohmann::json;

// A row's place in the table decides its id and picture: row 0 is frame 1. Swapping two rows swaps
// the positions and fallback prices of two frames, not their ids.
struct CatalogueRow {
  float x;
  float y;
  std::int64_t cost;
};
// Two rows of four, ids 1 to 4 above and 5 to 8 below; the costs before the price list applies.
constexpr std::array<CatalogueRow, 8> kCatalogue{{{-480, -160, 10},
                                                  {-160, -160, 20},
                                                  {160, -160, 30},
                                                  {480, -160, 40},
                                                  {-480, 160, 50},
                                                  {-160, 160, 60},
                                                  {160, 160, 70},
                                                  {480, 160, 80}}};

constexpr float kHeartIconX = 0.73f;
constexpr float kHeartIconY = 0.08f;
constexpr float kHeartIconScale = 0.6f;
constexpr float kHeartCountSmaller = 25;
constexpr float kHeartCountGap = 10;
constexpr float kTitleX = 0.27f;
constexpr float kTitleY = 0.10f;
constexpr float kCloseX = 0.95f;
constexpr float kCloseY = 0.10f;

// Layout within a cell, with y growing downwards: a rise is subtracted and a drop is added.
// kPictureRise and kButtonDrop are shares of the background's height, while kCellRise and
// kPriceRight are plain distances.
constexpr float kCellRise = 30;
constexpr float kPictureRise = 0.15f;
constexpr float kButtonDrop = 0.27f;
constexpr float kPriceRight = 40;
constexpr float kPriceSize = 26;

constexpr float kConfirmDimmerAlpha = 0.88f;
constexpr float kConfirmBaseHeight = 0.85f;
constexpr float kConfirmButtonScale = 0.8f;
constexpr float kQuestionSize = 45;
constexpr Vec2 kQuestionAt{10, -50};
constexpr float kSecondSize = 42;
constexpr float kSecondBoxWidth = 380;
constexpr Vec2 kConfirmNo{-200, 120};
constexpr Vec2 kConfirmYes{200, 120};

constexpr std::int64_t kFirstFrame = 1;
constexpr std::int64_t kLastFrame = PlayerState::kFrameCount;

// Guards the step from an id to a cell index: id 0, or one past the last, is refused before `id -
// kFirstFrame` is used. That index is valid only while kFrameCount matches the number of cells.
bool catalogueFrame(std::int64_t id) {
  return id >= kFirstFrame && id <= kLastFrame;
}

// Appends the id directly to the prefix: "button_shop_frame" with id 3 gives "button_shop_frame3".
std::string event(std::string_view prefix, std::int64_t id) {
  return std::string(prefix) + std::to_string(id);
}

// The purchase answer's owned frames: JSON text of a list of ids (a list as such is taken too); nothing when
// absent or unreadable.
std::optional<std::vector<std::int64_t>> answeredFrames(const json& reply) {
  const auto it = reply.find("frames");
  if (it == reply.end()) return std::nullopt;
  json list = *it;
  // Exceptions are switched off for this parse, so broken text yields a discarded value. That is
  // not an array, and the next check turns it into nullopt.
  if (list.is_string()) list = json::parse(list.get<std::string>(), nullptr, false);
  if (!list.is_array()) return std::nullopt;
  std::vector<std::int64_t> ids;
  for (const auto& element : list) {
    // One element that is not an integer rejects the whole list, so a half-read list never passes
    // for the full set of owned frames.
    if (!element.is_number_integer()) return std::nullopt;
    ids.push_back(element.get<std::int64_t>());
  }
  return ids;
}

// A purchase's `success`: none when the answer is neither a yes nor a no.
std::optional<bool> purchaseSuccess(const json& reply) {
  if (!reply.is_object()) return std::nullopt;
  const auto success = reply.find("success");
  // Only a real JSON boolean counts; a 1 or the string "true" is treated as unclear, like a
  // missing field.
  if (success == reply.end() || !success->is_boolean()) return std::nullopt;
  return success->get<bool>();
}

// The frame in use, in the store and the preferences at once and again when the server answers. The answer
// runs in the store's scope, so a shop closed meanwhile takes nothing of it away.
void keepFrameInUse(const ScreenContext& context, std::int64_t id) {
  Game& game = context.game;
  PlayerState& player = context.player;
  // Holds the game and the player by reference and the id by value. It is copied into the
  // request's callback and may run long after this function returns, so it must not refer to
  // `context` or to locals.
  const auto keep = [&game, &player, id] {
    game.preferences().save(preference_keys::kFrame, id);
    game.preferences().save(preference_keys::kSelectedFrame, id);
    player.setCurrentFrame(id);
  };
  // Without a local id no request goes out, and the choice is kept on this device only.
  if (const auto& uid = player.localId()) {
    context.network.request(routes::kUpdateCurrentFrame, json{{"uid", *uid}, {"id", id}},
                            player.guard([keep](const json&) { keep(); }));
  }
  // Without waiting: a request that cannot go out leaves the choice in force here.
  keep();
}

// The store's part of a purchase's answer, whatever became of the shop: a bought frame is owned and in use
// and the hearts are the server's total. The server has taken the hearts, so this holds also for an answer
// that came after its time ran out.
void storePurchase(const ScreenContext& context, std::int64_t id, const json& reply) {
  // Comparing the optional with true stops both a refusal and an unclear answer, since an empty
  // optional is not equal to true. Past this line the reply is known to be an object.
  if (purchaseSuccess(reply) != true) return;
  PlayerState& player = context.player;
  player.setOwnedFrames(answeredFrames(reply));
  // A missing or non-integer total leaves the balance as it was instead of setting it to zero.
  if (const auto hearts = reply.find("hearts"); hearts != reply.end() && hearts->is_number_integer()) {
    player.setHearts(hearts->get<std::int64_t>());
  }
  keepFrameInUse(context, id);
}

}  // namespace

// Merges table and price list by position. With prices {0, 15, 25}, frame 1 costs 15 and frame 2
// costs 25, while frame 3 would need element 3, which is absent, and keeps the table's 30. No list
// at all leaves every table price in force.
std::array<CatalogueFrame, 8> frameCatalogue(const std::optional<std::vector<std::int64_t>>& prices) {
  std::array<CatalogueFrame, 8> frames{};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const CatalogueRow& row = kCatalogue.at(i);
    // The list's first element belongs to no frame.
    const std::size_t priceAt = i + 1;
    const bool priced = prices && priceAt < prices->size();
    frames.at(i) = {row.x, row.y, shop_frames::kPlayerFrames.at(i).name,
                    priced ? prices->at(priceAt) : row.cost, static_cast<std::int64_t>(i) + kFirstFrame};
  }
  return frames;
}

FrameShop::FrameShop(std::weak_ptr<DialogHost> host, std::function<void()> callBack)
    : host_(std::move(host)), callBack_(std::move(callBack)) {}

// The flag is set only if the atlas was not cached when this shop first asked for it, so an atlas
// that was loaded before stays for its other users.
FrameShop::~FrameShop() {
  if (freeUnfriendAtlas_) {
    if (auto h = host_.lock()) h->context.textures.destroyTexture(Atlas::Unfriend);
  }
}

DialogHost& FrameShop::host() const {
  auto h = host_.lock();
  // The host owns this shop, so it outlives it.
  return *h;
}

bool FrameShop::spinnerShown() const {
  return host().spinnerShown();
}

// Needs the host's frame to be open and this object to be held by a shared_ptr already: the
// listeners take `weak_from_this()`, which would be empty in the constructor, and their actions
// would then do nothing.
void FrameShop::build() {
  DialogHost& h = host();
  const ScreenContext& context = h.context;
  DialogFrame& frame = *h.frame;
  engine::Group& top = frame.group();
  const Size view = context.view();
  context.game.backToExit = false;

  // The heart balance, kept up to date while the shop is open so that a purchase's new total shows.
  auto icon = top.insert(frame.image(shop_frames::kHeartIcon.name));
  icon->setScale(kHeartIconScale);
  icon->setPosition(view.width * kHeartIconX, view.height * kHeartIconY);
  // The icon's own height does not include its scale, so the scale is applied by hand. An icon 100
  // high gives 60, and the count's text size becomes 60 - 25 = 35.
  const float iconHeight = icon->height() * kHeartIconScale;
  heartCountA_ = frame.text(top, std::to_string(context.player.hearts().value_or(0)),
                            iconHeight - kHeartCountSmaller, dialog_colors::kRed, 0, icon->y());
  // Anchored at its left edge, so a longer number grows to the right, away from the icon.
  heartCountA_->setAnchor(0, 0.5f);
  heartCountA_->setX(icon->x() + icon->width() * kHeartIconScale / 2 + kHeartCountGap);
  // The balance is polled, not announced: a total stored by a purchase shows at the next tick,
  // within about kHeartCountMs. The weak pointer keeps the timer from prolonging the shop's life.
  heartCountTimer_ = h.scope->repeat(kHeartCountMs, 0, [weak = weak_from_this(), player = &context.player] {
    auto self = weak.lock();
    if (!self) return;
    if (auto text = self->heartCountA_.lock()) text->setText(std::to_string(player->hearts().value_or(0)));
  });

  auto title = top.insert(frame.image(shop_frames::kTitle.name));
  title->setPosition(view.width * kTitleX, view.height * kTitleY);
  closeBtn_ = frame.button(top, shop_frames::kCloseUp.name, shop_frames::kCloseDown.name,
                           view.width * kCloseX, view.height * kCloseY);
  closeBtn_->setOnPress([ctx = &context] { ctx->play(Sound::CloseButton); });
  closeBtn_->setOnRelease(h.scope->guard([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->onClose();
  }));

  // The group is remembered because showInUse later reorders its children to bring a tick to the
  // front.
  auto cells = frame.centredGroup();
  cellGroup_ = cells;
  const auto catalogue = frameCatalogue(context.player.framePrices());
  shopArray_.reserve(catalogue.size());
  for (std::size_t i = 0; i < catalogue.size(); ++i) buildCell(*cells, catalogue.at(i), i);
  showOwned();
}

// Builds a cell in its unowned state, with buy button and price showing and the select button and
// tick hidden; showOwned corrects this afterwards. `index` must be the place the cell takes in
// shopArray_, because the listeners capture that number and look the cell up again when they run.
void FrameShop::buildCell(engine::Group& into, const CatalogueFrame& frame, std::size_t index) {
  DialogHost& h = host();
  const DialogFrame& dialog = *h.frame;
  const ScreenContext* context = &h.context;
  Cell cell;
  cell.frame = frame;
  const float y = frame.y - kCellRise;
  cell.frameBase = into.insert(dialog.image(shop_frames::kFrameBase.name));
  cell.frameBase->setPosition(frame.x, y);
  const float baseHeight = cell.frameBase->height();
  // A touch beginning on the background picks the frame, as its button would.
  cell.frameBase->setTouchListener(
      [weak = weak_from_this(), alive = h.scope->token(), index](const engine::TouchEvent& e) {
        // This listener has to return a bool, so it checks the scope's token itself instead of
        // being wrapped by `guard`. After the dialog closes it declines the touch; before that it
        // claims every phase but acts only on the first.
        if (alive.expired()) return false;
        if (e.phase == engine::TouchEvent::Phase::Began) {
          if (auto self = weak.lock()) self->onBaseTouch(index);
        }
        return true;
      });
  cell.profilePic = into.insert(dialog.image(shop_frames::kProfilePic.name));
  cell.profilePic->setPosition(frame.x, y - baseHeight * kPictureRise);
  cell.profileFrame = into.insert(dialog.image(frame.name));
  cell.profileFrame->setPosition(frame.x, y - baseHeight * kPictureRise);

  // The select button, the buy button and the tick share this height. For a background 300 high it
  // lies 81 below the cell's centre, and the picture 45 above it.
  const float buttonY = y + baseHeight * kButtonDrop;
  // `h` is used only while the cell is being built. The listener that results carries just the
  // weak pointer, the index and the action, so it keeps neither host nor shop alive.
  const auto guarded = [&h, weak = weak_from_this(), index](auto fn) {
    return h.scope->guard([weak, index, fn] {
      if (auto self = weak.lock()) fn(*self, index);
    });
  };
  cell.selectBtn =
      dialog.button(into, shop_frames::kSelectUp.name, shop_frames::kSelectDown.name, frame.x, buttonY);
  cell.selectBtn->setOnPress([context] { context->play(Sound::Shop); });
  cell.selectBtn->setOnRelease(guarded([](FrameShop& shop, std::size_t i) { shop.select(i); }));
  cell.buyBtn = dialog.button(into, shop_frames::kBuyUp.name, shop_frames::kBuyDown.name, frame.x, buttonY);
  cell.buyBtn->setOnPress([context] { context->play(Sound::Shop); });
  cell.buyBtn->setOnRelease(guarded([](FrameShop& shop, std::size_t i) {
    shop.host().context.log(event("button_shop_buy_frame", shop.shopArray_.at(i).frame.id));
    shop.createBuyPopup(i);
  }));
  cell.heartCost = dialog.text(into, std::to_string(frame.cost), kPriceSize, dialog_colors::kRed,
                               frame.x + kPriceRight, buttonY);
  // Made last, so that it stands in front of the cell.
  cell.selected = into.insert(dialog.image(shop_frames::kAccept.name));
  cell.selected->setPosition(frame.x, buttonY);
  engine::setShown(cell.selected, false);
  engine::setShown(cell.selectBtn, false);
  // Moving the cell is harmless to its listeners, since none of them holds its address.
  shopArray_.push_back(std::move(cell));
}

// Runs once all cells exist, because it finds the frame in use by position. Owned cells swap price
// and buy button for the select button; then the current frame's cell gets the tick instead. That
// frame is marked owned even if the store's list lacks it, so its select button can return when
// another frame is chosen.
void FrameShop::showOwned() {
  const PlayerState& player = host().context.player;
  for (Cell& cell : shopArray_) {
    if (!ownsInStore(cell.frame.id)) continue;
    engine::setShown(cell.buyBtn, false);
    engine::setShown(cell.heartCost, false);
    engine::setShown(cell.selectBtn, true);
    cell.owned = true;
  }
  const auto& current = player.currentFrame();
  // No current frame, or an id outside the catalogue, simply leaves all cells without a tick.
  if (!current || !catalogueFrame(*current)) return;
  Cell& inUse = shopArray_.at(static_cast<std::size_t>(*current - kFirstFrame));
  engine::setShown(inUse.selected, true);
  engine::setShown(inUse.buyBtn, false);
  engine::setShown(inUse.heartCost, false);
  engine::setShown(inUse.selectBtn, false);
  inUse.owned = true;
}

// A store that has no list yet counts as owning nothing.
bool FrameShop::ownsInStore(std::int64_t id) const {
  if (!catalogueFrame(id)) return false;
  const auto& owned = host().context.player.ownedFrames();
  return owned && std::find(owned->begin(), owned->end(), id) != owned->end();
}

// The callback is moved out and the game reference taken before the close, because afterwards no
// member may be used. The callback therefore runs with the shop already closed.
void FrameShop::onClose() {
  DialogHost& h = host();
  auto then = std::move(callBack_);
  callBack_ = {};
  Game& game = h.context.game;
  // Closing ends this object.
  h.close();
  if (then) then();
  game.backToExit = true;
}

// Ownership is read from the store at the moment of the touch, not from the cell's own flag.
void FrameShop::onBaseTouch(std::size_t index) {
  const ScreenContext& context = host().context;
  const std::int64_t id = shopArray_.at(index).frame.id;
  context.play(Sound::Shop);
  context.log(event("button_shop_frame", id));
  if (ownsInStore(id)) {
    // Also when the frame is in use already: the server hears it again.
    context.log(event("button_shop_select_frame", id));
    putInUse(index);
    return;
  }
  context.log(event("button_shop_buy_frame", id));
  createBuyPopup(index);
}

void FrameShop::select(std::size_t index) {
  host().context.log(event("button_shop_select_frame", shopArray_.at(index).frame.id));
  putInUse(index);
}

// showInUse only changes the picture; keepFrameInUse does the saving and tells the server. The
// purchase path calls them separately, because its answer must be stored even without a shop.
void FrameShop::putInUse(std::size_t index) {
  showInUse(index);
  keepFrameInUse(host().context, shopArray_.at(index).frame.id);
}

// Moves the tick. If frames 1 and 3 are owned and 1 is ticked, calling this with index 2 ticks
// frame 3 and gives frame 1 its select button back. It does not hide the buy button or price, so a
// purchase must do that first.
void FrameShop::showInUse(std::size_t index) {
  Cell& cell = shopArray_.at(index);
  engine::setShown(cell.selectBtn, false);
  cell.owned = true;
  if (auto tick = cell.selected.lock()) {
    tick->setVisible(true);
    if (auto cells = cellGroup_.lock()) cells->toFront(tick.get());
  }
  for (std::size_t i = 0; i < shopArray_.size(); ++i) {
    // Unowned cells are skipped, otherwise they would show a select button on top of their buy
    // button.
    if (i == index || !shopArray_.at(i).owned) continue;
    engine::setShown(shopArray_.at(i).selectBtn, true);
    engine::setShown(shopArray_.at(i).selected, false);
  }
}

const AtlasTexture& FrameShop::confirmationAtlas() {
  if (!unfriendAtlas_) {
    TextureManager& textures = host().context.textures;
    // The cache must be asked before the texture is fetched, as the fetch itself may put it there.
    // Later calls skip this block and leave the first verdict standing.
    freeUnfriendAtlas_ = !textures.isCached(Atlas::Unfriend);
    unfriendAtlas_ = textures.getTexture(Atlas::Unfriend);
  }
  return *unfriendAtlas_;
}

// An earlier confirmation is removed first, so at most one exists. The cell index is noted in
// confirmationFor_, which lets a late purchase answer tell whether the open question concerns its
// own frame.
void FrameShop::createBuyPopup(std::size_t index) {
  removeConfirmation();
  DialogHost& h = host();
  const ScreenContext& context = h.context;
  const DialogFrame& frame = *h.frame;
  const AtlasTexture& atlas = confirmationAtlas();
  const Size view = context.view();

  auto group = frame.group().add<engine::Group>();
  buyPopUpGroup_ = group;
  confirmationFor_ = index;
  auto dimmer = group->add<engine::RectShape>(view, engine::ShapeStyle{{0, 0, 0, kConfirmDimmerAlpha}});
  dimmer->setPosition(view.width / 2, view.height / 2);
  // Claiming touches and taps keeps them from reaching the cells and the close button beneath the
  // question.
  dimmer->setTouchListener([](const engine::TouchEvent&) { return true; });
  dimmer->setTapListener([](const engine::TapEvent&) { return true; });
  auto inner = group->add<engine::Group>();
  inner->setPosition(view.width / 2, view.height / 2);
  auto base = TextureManager::newFrameImage(atlas, unfriend_frames::kRewardBase.name, *inner.get());
  base->setYScale(kConfirmBaseHeight);
  // The vertical scale is not part of the image's height, so it is multiplied in here; the close
  // button is placed from this size and would otherwise sit above the visible corner.
  const Size baseSize{base->width(), base->height() * kConfirmBaseHeight};

  frame.text(*inner.get(), "Are you sure you want to buy", kQuestionSize, dialog_colors::kInk, kQuestionAt.x,
             kQuestionAt.y);
  const std::string second = "           this frame?";
  auto line = frame.text(*inner.get(), second, kSecondSize, dialog_colors::kInk, 0, 0, kSecondBoxWidth);
  // The leading blanks push the words right; half their width back puts the words under the question's
  // middle.
  line->setX(-line->prefixWidth(0, second.find_first_not_of(' ')) / 2);

  const auto button = [&](FrameRef up, FrameRef down, float x, float y) {
    auto b = engine::Button::make(TextureManager::newFrameImage(atlas, up.name),
                                  TextureManager::newFrameImage(atlas, down.name));
    b->setPosition(x, y);
    b->setScale(kConfirmButtonScale);
    return inner->insert(b);
  };
  // While a purchase runs, none of the three acts.
  const auto guarded = [&h, weak = weak_from_this(), index](auto fn) {
    return h.scope->guard([weak, index, fn] {
      auto self = weak.lock();
      if (self && self->buyBtnFlag_) fn(*self, index);
    });
  };
  confirmation_.close =
      button(unfriend_frames::kCloseUp, unfriend_frames::kCloseDown,
             baseSize.width / 2 - DialogFrame::kCloseInsetX, -baseSize.height / 2 - DialogFrame::kCloseRise);
  confirmation_.close->setOnPress([ctx = &context] { ctx->play(Sound::CloseButton); });
  confirmation_.close->setOnRelease(guarded([](FrameShop& shop, std::size_t) {
    shop.host().removeSpinner();
    shop.removeConfirmation();
  }));
  confirmation_.no = button(unfriend_frames::kNoUp, unfriend_frames::kNoDown, kConfirmNo.x, kConfirmNo.y);
  confirmation_.no->setOnRelease(guarded([](FrameShop& shop, std::size_t i) {
    shop.host().context.log(event("button_shop_buy_No_frame", shop.shopArray_.at(i).frame.id));
    shop.removeConfirmation();
  }));
  confirmation_.yes =
      button(unfriend_frames::kYesUp, unfriend_frames::kYesDown, kConfirmYes.x, kConfirmYes.y);
  confirmation_.yes->setOnRelease(guarded([](FrameShop& shop, std::size_t i) { shop.onYes(i); }));
}

// Harmless when nothing is open, as the handle then locks to null. confirmationFor_ keeps its old
// value, which matters little: a later match merely calls this again.
void FrameShop::removeConfirmation() {
  if (auto group = buyPopUpGroup_.lock()) group->removeFromParent();
  buyPopUpGroup_ = {};
  confirmation_ = {};
}

// The buttons go inert before anything else, so a second tap cannot send a second purchase. The
// confirmation stays open until an answer decides, which lets the player try again after a
// failure.
void FrameShop::onYes(std::size_t index) {
  DialogHost& h = host();
  const ScreenContext& context = h.context;
  const std::int64_t id = shopArray_.at(index).frame.id;
  context.log(event("button_shop_buy_Yes_frame", id));
  buyBtnFlag_ = false;
  h.showSpinner(&h.frame->group());
  const auto& uid = context.player.localId();
  if (!context.network.isConnected() || !uid) {
    // Nothing can go out, so no answer will come.
    h.removeSpinner();
    buyBtnFlag_ = true;
    return;
  }
  // Counting starts at 1, which leaves 0 free for "none". The pending number is set before the
  // request goes out, so even an answer arriving within the call would match.
  const int attempt = ++attempts_;
  pendingAttempt_ = attempt;
  // The answer changes the store even when the shop has closed by then; the shop shows it while it is open.
  context.network.request(
      routes::kPurchaseFrames, json{{"uid", *uid}, {"id", id}},
      context.player.guard([context, weak = weak_from_this(), attempt, index, id](const json& reply) {
        storePurchase(context, id, reply);
        if (auto self = weak.lock()) self->onPurchaseAnswer(attempt, index, reply);
      }));
  h.scope->cancel(watchdog_);
  watchdog_ = h.scope->after(kAnswerTimeoutMs, [weak = weak_from_this(), attempt] {
    auto self = weak.lock();
    // Gives up only on its own purchase: the pending number is 0 once the answer has come and
    // higher once another purchase has begun.
    if (!self || self->pendingAttempt_ != attempt) return;
    self->pendingAttempt_ = 0;
    self->host().removeSpinner();
    self->buyBtnFlag_ = true;
  });
}

// Shows an answer the store has already taken in. Suppose purchase 1, for cell 2, timed out and
// its yes comes late: the cell gets its tick, an open question about cell 2 goes, and one about
// cell 5 stays. While purchase 2 is waiting, its spinner, time-out and question are left alone.
void FrameShop::onPurchaseAnswer(int attempt, std::size_t index, const json& reply) {
  DialogHost& h = host();
  // Must be worked out before the pending number is cleared below. A late answer cannot match 0,
  // because attempts count from 1.
  const bool current = attempt == pendingAttempt_;
  if (current) {
    pendingAttempt_ = 0;
    h.scope->cancel(watchdog_);
    h.removeSpinner();
  }
  const std::optional<bool> success = purchaseSuccess(reply);

  if (success == true) {
    // The store has it already (`storePurchase`); here the shop shows it.
    Cell& cell = shopArray_.at(index);
    engine::setShown(cell.buyBtn, false);
    engine::setShown(cell.heartCost, false);
    // A late answer leaves a confirmation alone unless it asks for this very frame.
    if (current || (pendingAttempt_ == 0 && confirmationFor_ == index)) removeConfirmation();
    showInUse(index);
    // For a late answer the time-out has already given the buttons back.
    if (current) freeButtonsLater();
    return;
  }
  // A late refusal or an unclear answer changes nothing that the time-out did not already give back.
  if (!current) return;
  // Holding a value here means a plain no, since yes has returned above. The confirmation is only
  // hidden at first; the notice's okay button removes it.
  if (success) {
    engine::setShown(buyPopUpGroup_, false);
    createNotEnoughHeartsPopup(h.context, h.frame->group(), confirmationAtlas(),
                               h.scope->guard([weak = weak_from_this()] {
                                 if (auto self = weak.lock()) self->removeConfirmation();
                               }));
    freeButtonsLater();
    return;
  }
  // An unclear answer leaves the question open with its buttons acting at once.
  buyBtnFlag_ = true;
}

// The pause runs in the dialog's scope, so closing the shop drops it.
void FrameShop::freeButtonsLater() {
  host().scope->after(kBuyButtonsBackMs, [weak = weak_from_this()] {
    auto self = weak.lock();
    // A purchase started since then keeps them inert.
    if (self && self->pendingAttempt_ == 0) self->buyBtnFlag_ = true;
  });
}

}  // namespace varnolo::game
