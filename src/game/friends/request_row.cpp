/*
 * Shows one pending friend request as a row and carries the player's answer to the server. The
 * constructor builds the views into a group and ties the buttons and the picture loading to the
 * row's scope. accept and decline each send a request whose reply first updates the stored lists
 * and then, only if the row is still alive, calls the matching callback. remove ends the scope,
 * which is how a late reply knows that it must not touch the row.
 */
#include "game/friends/request_row.hpp"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "engine/text/text.hpp"
#include "engine/widgets/button.hpp"
#include "game/account/avatars.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/json_fields.hpp"
#include "game/foundation/skeleton_loader.hpp"
#include "game/foundation/spinner.hpp"
#include "game/game.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/player_lookup.hpp"
#include "game/network/routes.hpp"
#include "game/round/round_push.hpp"

namespace varnolo::game {

namespace {

using nlohmann::json;

// Places in the row, whose centre line is y 0; the texts and buttons are placed from the background's left
// edge.
constexpr float kAvatarLeft = 60;
// The avatar and the frame do not add this: their lefts count from the row's own x 0.
constexpr float kBackgroundLeft = 40;
constexpr float kFrameLeft = 35;
constexpr float kFrameScale = 0.5f;
constexpr float kTextLeft = 150;
constexpr float kCaptionAbove = 20;
constexpr float kNameBelow = 20;
constexpr Size kNameBox{280, 65};
constexpr float kAcceptLeft = 450;
constexpr float kDeclineLeft = 550;
constexpr float kSpinnerRight = 80;
constexpr float kSpinnerScale = 0.5f;
constexpr float kMaskScale = 0.9f;

constexpr float kCaptionSize = 25;
constexpr float kNameSize = 35;
constexpr Color kYellow = Color::rgb(0xf7c531);

constexpr std::string_view kCaption = "Friend request from";
constexpr std::string_view kAcceptEvent = "button_acceptFriendRequest";
constexpr std::string_view kDeclineEvent = "button_declineFriendRequest";
// The text that the request routes carry in `rid`.
constexpr std::string_view kRid = "m";

// A reply is a refusal as soon as it has a "code" member, whatever the value.
bool refused(const json& reply) {
  return json_fields::member(reply, "code") != nullptr;
}

// Empty when the key is missing or readIdList gives nothing, so each caller chooses what a missing
// list means.
std::optional<std::vector<std::string>> idList(const json& object, const char* key) {
  const json* value = json_fields::member(object, key);
  return value != nullptr ? readIdList(*value) : std::nullopt;
}

}  // namespace

// Held through a unique_ptr, so its address stays the same for the picture callbacks that capture
// it by reference.
struct RequestRow::Parts {
  const ScreenContext* context = nullptr;
  Callbacks callbacks;
  std::unique_ptr<engine::Scope> scope;  // the buttons, the picture and the replies of a live row
  std::shared_ptr<engine::Group> group;
  engine::Handle<engine::DisplayObject> avatar;
  engine::Handle<engine::Button> accept;
  engine::Handle<engine::Button> decline;
  SkeletalAnimation spinner;
  bool removed = false;

  void showButtons(bool shown) const {
    if (auto button = accept.lock()) button->setVisible(shown);
    if (auto button = decline.lock()) button->setVisible(shown);
  }
  // An empty string when the player has no local id; the requests then carry an empty "from".
  [[nodiscard]] std::string localId() const { return context->player.localId().value_or(std::string()); }
  // Replaces the letter avatar by the cached picture; false when there is none.
  bool swapAvatar(const std::string& file) {
    // Also false when the avatar itself has gone. After a swap the handle points at the new
    // picture, so a later swap replaces that one.
    auto old = avatar.lock();
    if (!old) return false;
    auto picture = swapToPictureFile(context->engine, *old, file, kMaskScale);
    if (!picture) return false;
    avatar = engine::Handle<engine::DisplayObject>(std::static_pointer_cast<engine::DisplayObject>(picture));
    return true;
  }
};

std::shared_ptr<RequestRow> RequestRow::make(const ScreenContext& context, FriendEntry entry,
                                             Callbacks callbacks) {
  return std::make_shared<RequestRow>(context, std::move(entry), std::move(callbacks));
}

RequestRow::RequestRow(const ScreenContext& context, FriendEntry entry, Callbacks callbacks)
    : entry_(std::move(entry)), parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  p.context = &context;
  p.callbacks = std::move(callbacks);
  p.scope = context.engine.makeScope();
  p.group = std::make_shared<engine::Group>();
  engine::Group& group = *p.group;
  TextureManager& textures = context.textures;
  const auto inGame = textures.getTexture(Atlas::InGame);

  // Inserted before the background and the frame, so it lies beneath both.
  auto avatar = letterAvatar(textures, entry_.uid, entry_.username, context.game.random());
  avatar->setAnchor(0, 0.5f);
  avatar->setPosition(kAvatarLeft, 0);
  p.avatar = group.insert(std::static_pointer_cast<engine::DisplayObject>(avatar));
  // The letter avatar is the fallback for every failure: it stays until a picture is in the cache.
  // A cached file is used at once; otherwise the link is looked up, downloaded into that same file
  // name and swapped in.
  if (entry_.avatar == PlayerLookup::kPictureAvatar) {
    const std::string file = picture_cache::fileFor(entry_.uid, picture_cache::kFriendSuffix, false);
    if (!p.swapAvatar(file)) {
      PlayerLookup(context.network)
          .pictures(*p.scope, {entry_.uid}, [&p, file](const std::vector<std::optional<std::string>>& links) {
            for (const auto& link : links) {
              // A player without a picture link has an empty entry here.
              if (!link) continue;
              p.context->network.download(*p.scope, *link, file,
                                          [&p, file](std::size_t) { p.swapAvatar(file); });
            }
          });
    }
  }

  auto background = TextureManager::newFrameImage(*inGame, request_frames::kBackground.name, group);
  background->setAnchor(0, 0.5f);
  background->setPosition(kBackgroundLeft, 0);

  const std::string frameName = PlayerState::frameName(entry_.frame);
  auto frame = TextureManager::newFrameImage(*inGame, frameName, group);
  frame->setAnchor(0, 0.5f);
  frame->setScale(kFrameScale);
  frame->setPosition(kFrameLeft, 0);

  const float textLeft = kBackgroundLeft + kTextLeft;
  auto caption =
      group.add<engine::Text>(context.fonts(), std::string(kCaption),
                              context.style(FontKey::Normal, kCaptionSize, kYellow, engine::TextAlign::Left));
  caption->setAnchor(0, 0.5f);
  caption->setPosition(textLeft, -kCaptionAbove);
  auto name =
      group.add<engine::Text>(context.fonts(), entry_.username,
                              context.style(FontKey::Normal, kNameSize, kYellow, engine::TextAlign::Left));
  name->setAnchor(0, 0.5f);
  name->setPosition(textLeft, kNameBelow);
  // The name starts at 40 + 150 = 190, so a box 280 wide ends at 470, 20 short of the accept
  // button's left edge at 40 + 450 = 490.
  name->shrinkToFit(kNameBox);

  const auto button = [&](FrameRef up, FrameRef down, float left) {
    auto b = engine::Button::make(TextureManager::newFrameImage(*inGame, up.name),
                                  TextureManager::newFrameImage(*inGame, down.name));
    // The given left is an edge but the position is the button's centre, hence the half width: an
    // accept button 80 wide would stand at 40 + 450 + 40 = 530.
    b->setPosition(kBackgroundLeft + left + b->width() / 2, 0);
    return group.insert(b);
  };
  p.accept = button(request_frames::kAcceptUp, request_frames::kAcceptDown, kAcceptLeft);
  p.decline = button(request_frames::kDeclineUp, request_frames::kDeclineDown, kDeclineLeft);
  // Both handlers capture a bare `this`, so they go through the scope's guard and end with the
  // row.
  p.accept->setOnRelease(p.scope->guard([this] { accept(); }));
  p.decline->setOnRelease(p.scope->guard([this] { decline(); }));
}

RequestRow::~RequestRow() = default;

engine::Handle<engine::Group> RequestRow::group() const {
  return engine::Handle<engine::Group>(parts_->group);
}

// May be called again without effect. The scope goes first, so that no handler or reply works on
// views that are being taken down.
void RequestRow::remove() {
  Parts& p = *parts_;
  if (p.removed) return;
  p.removed = true;
  p.scope->reset();
  p.spinner.stop();
  if (p.group) p.group->removeFromParent();
  p.group.reset();
}

void RequestRow::accept() {
  Parts& p = *parts_;
  // After remove there is no group for the spinner to stand in, and a second acceptance must not
  // go out while the first is unanswered.
  if (p.removed || waitingForAcceptance()) return;
  const ScreenContext& context = *p.context;
  context.log(kAcceptEvent);
  // An acceptance that cannot go out would never be answered: the buttons stay for another try.
  if (!context.network.isConnected()) return;
  // Hidden while the answer is awaited; only a refusal brings them back.
  p.showButtons(false);
  if (auto button = p.accept.lock()) {
    p.spinner = SkeletalAnimation(context.engine, *p.group,
                                  {.folder = Spinner::kFolder,
                                   .atlasFile = Spinner::kAtlas,
                                   .skeletonFile = Spinner::kSkeleton,
                                   .animation = Spinner::kAnimation,
                                   .x = button->x() + kSpinnerRight,
                                   .y = button->y(),
                                   .scale = kSpinnerScale,
                                   .loop = true});
  }
  // The lists are the store's, for the run: they change even when the row has gone meanwhile.
  PlayerState* player = &context.player;
  // Expires with the row's scope. The reply captures `this` as a bare pointer, so it may use the
  // row only after testing this token.
  const std::weak_ptr<void> rowAlive = p.scope->token();
  context.network.request(routes::kAcceptFriendRequest,
                          json{{"from", p.localId()}, {"to", entry_.uid}, {"rid", kRid}},
                          [this, player, rowAlive](const json& reply) {
                            const bool refusal = refused(reply);
                            if (!refusal) {
                              // A reply without "friends" leaves the stored friends as they are,
                              // while one without a pending list empties the stored pending list.
                              if (auto friends = idList(reply, "friends")) player->setFriends(friends);
                              std::optional<std::vector<std::string>> pending;
                              if (const json* from = json_fields::member(reply, "from"))
                                pending = idList(*from, "pendingFrnds");
                              player->setPendingFriends(pending.value_or(std::vector<std::string>{}));
                            }
                            // Everything above uses only the reply and the store; everything below
                            // uses the row.
                            if (rowAlive.expired()) return;
                            parts_->spinner.stop();
                            if (refusal) {
                              // The spinner has stopped, so waitingForAcceptance is false again
                              // and the player can retry.
                              parts_->showButtons(true);
                              return;
                            }
                            // The callback replaces this row: nothing of it is touched afterwards.
                            const auto accepted = parts_->callbacks.accepted;
                            // A copy, since a reference into `entry_` would dangle if the callback
                            // destroys the row.
                            const std::string uid = entry_.uid;
                            if (accepted) accepted(uid);
                          });
}

// No spinner and no hidden buttons here: the row looks the same until the callback removes it, and
// after a refusal it simply stays.
void RequestRow::decline() {
  Parts& p = *parts_;
  if (p.removed) return;
  const ScreenContext& context = *p.context;
  context.log(kDeclineEvent);
  // The cached picture is deleted at the tap, without waiting for the reply.
  const auto picture = context.engine.directories().temporary /
                       picture_cache::fileFor(entry_.uid, picture_cache::kFriendSuffix, false);
  if (context.engine.files().exists(picture)) context.engine.files().remove(picture);
  PlayerState* player = &context.player;
  const std::weak_ptr<void> rowAlive = p.scope->token();
  context.network.request(
      routes::kDeclineFriendRequest, json{{"from", p.localId()}, {"rejctUser", entry_.uid}, {"rid", kRid}},
      [this, player, rowAlive](const json& reply) {
        if (refused(reply)) return;
        // Here the list stands at the top of the reply, not inside "from" as for an acceptance; a
        // missing one again stores an empty list.
        player->setPendingFriends(idList(reply, "pending").value_or(std::vector<std::string>{}));
        if (rowAlive.expired()) return;
        // The callback removes this row: nothing of it is touched afterwards.
        const auto declined = parts_->callbacks.declined;
        const std::string uid = entry_.uid;
        if (declined) declined(uid);
      });
}

// The spinner is the only record of a pending acceptance, so whatever stops it also ends the wait.
bool RequestRow::waitingForAcceptance() const {
  return parts_->spinner.playing();
}

// Asking the accept button is enough, because showButtons sets both together.
bool RequestRow::buttonsShown() const {
  auto button = parts_->accept.lock();
  return button && button->visible();
}

}  // namespace varnolo::game
