/*
 * Puts the player's badge on the menu and runs the avatar chooser opened from it, where the player
 * switches between a letter avatar and a downloaded picture. createProfileArea builds the badge
 * and fills record_, and the crown and the avatar swaps then work on the handles kept there.
 * checkLoginType leads into createProfilePic, at once or after a download, and the select buttons
 * built there lead to selectLeft and selectRight. Those redraw badge and chooser and pass the
 * choice to choose, which stores it and reports it to the server. Button handlers, dialog hooks
 * and downloads are tied to scope_, which clear() resets.
 */
#include "game/menu/profile_badge.hpp"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "game/account/avatars.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/preferences.hpp"
#include "game/game.hpp"
#include "game/menu/avatar_swaps.hpp"
#include "game/menu/main_menu_view.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"

namespace varnolo::game {

namespace {

using nlohmann::json;

constexpr Color kInk = Color::rgb(0x000000);
constexpr std::string_view kWelcome = "Welcome!";
constexpr std::string_view kChooseAvatar = "Choose Avatar";
constexpr std::string_view kSocialLogin = "f";
// Downloads write under this name and the presence checks read it, so both sides must go on using
// the same constant.
constexpr std::string_view kOwnPicture = picture_cache::kOwnPicture;

// The chooser's pieces, as fractions of its panel from the panel's left edge and centre.
constexpr float kTitleY = -0.33f;
constexpr float kLeftSlotX = 0.3f;
constexpr float kRightSlotX = 0.7f;
constexpr float kSlotY = 0.0f;
constexpr float kChoiceY = 0.33f;
// The close button sits this share of its own size inside the panel's top right corner.
constexpr float kCloseInset = 0.3f;

// The group must already be owned by a shared_ptr, otherwise shared_from_this throws.
std::shared_ptr<engine::Group> handleOf(engine::Group& group) {
  return std::static_pointer_cast<engine::Group>(group.shared_from_this());
}

// The left edge of an image in its parent, whatever its anchor.
float leftEdge(const engine::DisplayObject& object) {
  // With x 100, anchor 0.5, width 80 and scale 0.5 the edge is 100 - 0.5 * 80 * 0.5 = 80; with
  // anchor 0 it is x itself.
  return object.x() - object.anchor().x * object.width() * object.xScale();
}

// The weekly challenge counts as complete when its stored progress is full and the menu has flagged it so.
bool challengeComplete(Preferences& preferences) {
  const auto progress = preferences.value(preference_keys::kProgress);
  const auto flag = preferences.value(preference_keys::kWeekFlag);
  // Stored values are untyped JSON, and get<>() throws on a type mismatch, so each type is checked
  // before it is read. A missing or malformed entry counts as not complete.
  if (!progress || !progress->is_object() || !flag || !flag->is_boolean() || !flag->get<bool>()) return false;
  const auto max = progress->find("max");
  const auto present = progress->find("present");
  if (max == progress->end() || present == progress->end() || !max->is_number() || !present->is_number()) {
    return false;
  }
  const double goal = max->get<double>();
  // Progress is capped at the goal first, so 7 of 5 becomes 5 and counts as complete, while 4 of 5
  // stays 4 and does not.
  return std::min(present->get<double>(), goal) == goal;
}

}  // namespace

// Only the addresses of both arguments are kept, so the context and the view must outlive the
// badge.
ProfileBadge::ProfileBadge(const ScreenContext& context, MainMenuView& view)
    : context_(&context), view_(&view), scope_(context.engine.makeScope()) {}

// Members are destroyed in reverse order of declaration, so the link dialog goes before the hooks
// and the scope that its callbacks use.
ProfileBadge::~ProfileBadge() = default;

// A group is made only when none is held, which is the case at first and again after clear(). The
// plate goes in first, then the avatar, then the frame, so that the frame lies over the avatar's
// edge. The returned reference is to record_ itself, so later avatar swaps show through it.
const BadgeRecord& ProfileBadge::createProfileArea(engine::Group& view) {
  if (!group_) group_ = view.add<engine::Group>();
  auto group = group_.lock();
  auto& textures = context_->textures;
  PlayerState& player = context_->player;
  const float y = context_->view().height * kHeight;

  auto base = group->insert(textures.frameImage(badge_frames::kBase));
  base->setAnchor(0, 0.5f);
  base->setPosition(kBaseLeft, y);
  basePlate_ = base;

  const bool picture = player.currentProfile() == kPictureAvatar;
  // The picture needs both the player's choice and the file on the device; in every other case the
  // letter is built.
  if (picture && picturePresent(context_->engine, kOwnPicture)) {
    addPicture(*group, {kAvatarLeft, y});
  } else {
    const auto& id = player.localId();
    auto letter = letterAvatar(textures, id ? std::string_view(*id) : std::string_view(), player.userName(),
                               context_->game.random());
    // Avatars are placed by their centre, where the picture's mask is centred too.
    letter->setPosition(kAvatarLeft + letter->width() / 2, y);
    record_.profilePic = group->insert(letter);
    if (const auto& link = player.profileLink(); picture && link) {
      // The letter stands in until the picture is here; a failed download leaves it.
      context_->network.download(*scope_, *link, std::string(kOwnPicture),
                                 [this](std::size_t) { showPictureAvatar(); });
    }
  }

  const auto& profile = player.profile();
  auto frame = group->insert(
      TextureManager::newFrameImage(*textures.getTexture(Atlas::MainMenu),
                                    PlayerState::frameName(profile ? profile->currentFrame : std::nullopt)));
  frame->setAnchor(0, 0.5f);
  frame->setPosition(kFrameLeft, y);
  record_.profileFrame = frame;

  // The plate is anchored at its left edge, so its middle is half a width further: a plate 400
  // wide gives 105 + 200 = 305.
  const float centre = kBaseLeft + base->width() / 2;
  auto welcome = group->add<engine::Text>(context_->fonts(), std::string(kWelcome),
                                          context_->style(FontKey::Normal, kWelcomeSize, kInk));
  welcome->setPosition(centre, y - kWelcomeRaise);
  record_.message = welcome;

  auto nameStyle = context_->style(FontKey::Bold, kNameSize, kInk);
  nameStyle.wrapWidth = kNameWidth;
  auto name = group->add<engine::Text>(context_->fonts(), std::string(), nameStyle);
  // The name starts at the top of its box, so a tall line stays on the plate.
  name->setAnchor(0.5f, 0);
  // The box is 65 high with its centre 10 below the plate's, so its top is at y + 10 - 32.5 = y -
  // 22.5.
  name->setPosition(centre, y + kNameDrop - kNameBoxHeight / 2);
  record_.userName = name;
  return record_;
}

// `at` gives the left edge and the centre height, hence the half width added below. When no image
// can be made, profilePic stays unset, a state both select handlers test for.
void ProfileBadge::addPicture(engine::Group& group, const Vec2& at) {
  auto image = pictureImage(context_->engine, kOwnPicture, kPictureMaskScale);
  if (!image) return;
  image->setPosition(at.x + image->width() / 2, at.y);
  record_.profilePic = group.insert(image);
}

// Needs the badge built first, as the crown is placed from its frame. The old crown is removed
// before any check, so it disappears even when no new one follows.
void ProfileBadge::createCrownDisplay() {
  // A crown shown before a sign-in belongs to the earlier player.
  view_->removeCrown();
  auto frame = record_.profileFrame.lock();
  if (!frame || !group_) return;
  Preferences& preferences = context_->game.preferences();
  if (!challengeComplete(preferences)) return;
  preferences.save(preference_keys::kWeekFlag, true);
  // The frame's left edge is at 25, so the crown lands at x 25 + 30 = 55; on a view 1000 high its
  // y is 910 - 50 = 860.
  view_->animationForWeeklyChallenge(group_, leftEdge(*frame) + kCrownRight, frame->y() - kCrownRaise);
}

// A picture already on the device opens the chooser at once, and so does an account without a
// social login or a link, then with the no-picture look. Only the remaining case waits for a
// download.
void ProfileBadge::checkLoginType(engine::Group& parent) {
  PlayerState& player = context_->player;
  if (picturePresent(context_->engine, kOwnPicture)) {
    createProfilePic(parent, true);
    return;
  }
  const auto& link = player.profileLink();
  if (player.loginType() != kSocialLogin || !link) {
    createProfilePic(parent, false);
    return;
  }
  // The answer may come after the parent has gone, so a handle is kept instead of the reference,
  // and the chooser opens only if it still locks.
  engine::Handle<engine::Group> into = handleOf(parent);
  const auto open = [this, into](bool hasPicture) {
    if (auto p = into.lock()) createProfilePic(*p, hasPicture);
  };
  context_->network.download(
      *scope_, *link, std::string(kOwnPicture), [open](std::size_t) { open(true); }, [open] { open(false); });
}

void ProfileBadge::createProfilePic(engine::Group& parent, bool hasPicture) {
  // The old group, its handles and the link dialog go together, since that dialog was opened with
  // the chooser's group.
  if (auto old = chooser_.group.lock()) old->removeFromParent();
  chooser_ = {};
  linkDialog_.reset();
  auto& textures = context_->textures;
  auto group = parent.add<engine::Group>();
  chooser_.group = group;

  const Size view = context_->view();
  auto panel = group->insert(textures.frameImage(badge_frames::kChooserBase));
  panel->setAnchor(0, 0.5f);
  panel->setPosition(kChooserLeft, view.height * kChooserHeight);
  // Touches on the panel go no further, to the pages beneath.
  panel->setTouchListener([](const engine::TouchEvent&) { return true; });
  const float pw = panel->width();
  const float ph = panel->height();
  const float cy = view.height * kChooserHeight;
  // Turns panel fractions into view coordinates: on a panel 600 by 500, (0.3, 0.33) becomes x 30 +
  // 180 = 210 and y cy + 165.
  const auto at = [&](float fx, float fy) { return Vec2{kChooserLeft + pw * fx, cy + ph * fy}; };

  auto close = engine::Button::make(textures.frameImage(badge_frames::kCloseUp),
                                    textures.frameImage(badge_frames::kCloseDown));
  // A button 60 wide is placed 18 left of the panel's right edge, and its height sets the distance
  // from the top in the same way.
  close->setPosition(kChooserLeft + pw - close->width() * kCloseInset,
                     cy - ph / 2 + close->height() * kCloseInset);
  close->setOnRelease(scope_->guard([this] { closeChooser(); }));
  chooser_.close = group->insert(close);

  auto title = group->add<engine::Text>(context_->fonts(), std::string(kChooseAvatar),
                                        context_->style(FontKey::Bold, kChooserTitleSize, kInk));
  const Vec2 titleAt = at(0.5f, kTitleY);
  title->setPosition(titleAt.x, titleAt.y);

  const Vec2 left = at(kLeftSlotX, kSlotY);
  const Vec2 right = at(kRightSlotX, kSlotY);
  // The slot frames go in before the avatars, so the avatars are drawn over them.
  for (const Vec2& slot : {left, right}) {
    auto frame = group->insert(textures.frameImage(badge_frames::kSlot));
    frame->setPosition(slot.x, slot.y);
  }
  PlayerState& player = context_->player;
  const auto& id = player.localId();
  auto letter = letterAvatar(textures, id ? std::string_view(*id) : std::string_view(), player.userName(),
                             context_->game.random());
  letter->setPosition(left.x, left.y);
  chooser_.letter = group->insert(letter);
  std::shared_ptr<engine::Image> picture;
  if (hasPicture) picture = pictureImage(context_->engine, kOwnPicture, kPictureMaskScale);
  // Reached without a picture and also when the stored file yields no image, so the right slot is
  // filled either way.
  if (!picture) picture = textures.frameImage(badge_frames::kNoPicture);
  picture->setPosition(right.x, right.y);
  chooser_.faceBookProfile = group->insert(picture);

  // Tick and select button share one spot under the slot, and showChoice decides which is seen.
  // Both slots must therefore be built before showChoice runs.
  const auto choice = [&](float x, engine::Handle<engine::Image>& tick,
                          engine::Handle<engine::Button>& select, void (ProfileBadge::*onSelect)()) {
    const Vec2 place = at(x, kChoiceY);
    auto t = group->insert(textures.frameImage(badge_frames::kTick));
    t->setPosition(place.x, place.y);
    tick = t;
    auto s = engine::Button::make(textures.frameImage(badge_frames::kSelectUp),
                                  textures.frameImage(badge_frames::kSelectDown));
    s->setPosition(place.x, place.y);
    s->setOnRelease(scope_->guard([this, onSelect] { (this->*onSelect)(); }));
    select = group->insert(s);
  };
  choice(kLeftSlotX, chooser_.leftTick, chooser_.leftSelect, &ProfileBadge::selectLeft);
  choice(kRightSlotX, chooser_.rightTick, chooser_.rightSelect, &ProfileBadge::selectRight);

  const bool pictureInUse = player.currentProfile() == kPictureAvatar;
  showChoice(pictureInUse ? kPictureAvatar : kLetterAvatar);
  if (pictureInUse) {
    // A picture fetched just now shows on the badge as well.
    showPictureAvatar();
  }
}

// Each slot shows either its tick or its select button. For the picture avatar that is the select
// button on the left and the tick on the right.
void ProfileBadge::showChoice(int avatar) {
  const bool picture = avatar == kPictureAvatar;
  engine::setShown(chooser_.leftTick, !picture);
  engine::setShown(chooser_.leftSelect, picture);
  engine::setShown(chooser_.rightTick, picture);
  engine::setShown(chooser_.rightSelect, !picture);
}

void ProfileBadge::choose(int avatar) {
  PlayerState& player = context_->player;
  // Stored before the server answers: a request that cannot go out leaves the choice in force.
  player.setCurrentProfile(avatar);
  const auto& id = player.localId();
  // Without a local id there is no one to name in the request, so the choice stays on the device.
  if (!id) return;
  context_->network.request(
      routes::kUpdateCurrentAvatar, json{{"uid", *id}, {"id", avatar}},
      scope_->guard([player = &player, avatar](const json&) { player->setCurrentProfile(avatar); }));
}

void ProfileBadge::selectLeft() {
  showChoice(kLetterAvatar);
  choose(kLetterAvatar);
  if (record_.profilePic) showLetterAvatar();
}

// With the picture on the device and an avatar on the badge, the switch happens at once. Otherwise
// the link dialog takes over, and the choice changes only when its onDone hook reaches
// swapProfileLocal.
void ProfileBadge::selectRight() {
  if (picturePresent(context_->engine, kOwnPicture) && record_.profilePic) {
    showPictureAvatar();
    showChoice(kPictureAvatar);
    choose(kPictureAvatar);
    return;
  }
  // The chooser is hidden, not removed, because its group is handed to the dialog and
  // swapProfileLocal still updates its picture and ticks.
  engine::setShown(chooser_.group, false);
  linkDialog_ = std::make_unique<FacebookLoginClass>(*context_, hooks_.signIn);
  SocialLinkHooks hooks;
  hooks.onDone = scope_->guard([this] { swapProfileLocal(); });
  hooks.onClosed = scope_->guard([this] {
    chooser_ = {};
    context_->game.backToExit = true;
    // The hook may be empty, and calling an empty std::function throws, so it is tested before
    // each call.
    if (hooks_.giveMenuBack) hooks_.giveMenuBack();
  });
  hooks.onDownloadFailed = scope_->guard([this] {
    if (hooks_.giveMenuBack) hooks_.giveMenuBack();
  });
  linkDialog_->facebookLoginUI(chooser_.group, std::move(hooks));
}

void ProfileBadge::swapProfileLocal() {
  showPictureAvatar();
  if (auto chooser = chooser_.group.lock()) {
    // An empty result keeps the old handle, so the record goes on pointing at the image that is
    // still shown.
    if (auto swapped = swapProfilePic(*context_, chooser_.faceBookProfile, chooser.get(), true)) {
      chooser_.faceBookProfile = swapped;
    }
    showChoice(kPictureAvatar);
  }
  choose(kPictureAvatar);
  if (hooks_.giveMenuBack) hooks_.giveMenuBack();
}

void ProfileBadge::showPictureAvatar() {
  auto badge = group_.lock();
  if (auto picture = swapProfilePic(*context_, record_.profilePic, badge.get(), true)) {
    record_.profilePic = picture;
  }
  // The swapped-in picture could otherwise cover the frame.
  if (auto frame = record_.profileFrame.lock(); frame && badge) badge->toFront(frame.get());
}

void ProfileBadge::showLetterAvatar() {
  auto badge = group_.lock();
  if (auto letter = swapProfilePic(*context_, record_.profilePic, badge.get())) record_.profilePic = letter;
  // The letter goes to the back; the plate stays beneath it, as the badge was built.
  if (auto base = basePlate_.lock(); base && badge) badge->toBack(base.get());
  if (auto frame = record_.profileFrame.lock(); frame && badge) badge->toFront(frame.get());
}

void ProfileBadge::closeChooser() {
  if (auto chooser = chooser_.group.lock()) chooser->removeFromParent();
  chooser_ = {};
  context_->game.backToExit = true;
}

// The dialog is dropped before the chooser group it was given. Emptying group_ makes the next
// createProfileArea start a new group, and resetting the scope ends pending downloads and guarded
// callbacks. hooks_ is kept, so setHooks need not be called again.
void ProfileBadge::clear() {
  linkDialog_.reset();
  if (auto chooser = chooser_.group.lock()) chooser->removeFromParent();
  chooser_ = {};
  if (auto group = group_.lock()) group->removeFromParent();
  group_ = {};
  record_ = {};
  scope_->reset();
}

}  // namespace varnolo::game
