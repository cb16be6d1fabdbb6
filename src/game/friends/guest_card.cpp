/*
 * Lays out a guest's card in build() and wires its sign-in button. Sizes and places come from the
 * view and one perk picture's height; the pieces go into a group that starts hidden and is handed
 * to the panel's group. This object keeps the button and the scope that guards its callback, and
 * clear(), which the destructor also runs, ends both.
 */
#include "game/friends/guest_card.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/display/shapes.hpp"
#include "engine/display/stage.hpp"
#include "engine/engine.hpp"
#include "game/foundation/shine_button.hpp"
#include "game/foundation/sign_in_perks.hpp"
#include "game/friends/panel_frames.hpp"

namespace varnolo::game {

namespace {

namespace frames = panel_frames;

// The card, in the panel group, outside the view while the panel is closed.
constexpr float kCardWidthShare = 3;
// Twice kCardWidthShare, which puts the card's left edge exactly on the view's right edge: for a
// width of 1200 the card is 400 wide and its centre lies 200 beyond the view. Change the two
// together.
constexpr float kCardXBeyondView = 6;
constexpr float kCardYShare = 2.4f;
constexpr float kCardHeightPerPerk = 2.7f;
constexpr float kCardRadius = 20;
// The vertical shares divide the card's height and count from its centre, so a divisor under 2
// lands outside the card. On a card 540 high the title stands 300 above the centre, 30 past the
// top edge, and the first perk about 201 above it.
constexpr float kTitleAboveShare = 1.8f;
constexpr float kFirstPerkShare = 2.68f;
constexpr float kPerkPitch = 135;
constexpr float kPerkIconScale = 0.5f;
// The icon and its line share the card's width with even margins, so that the longest line ends clear of
// the card's right edge.
constexpr float kPerkIconInset = 66;
constexpr float kPerkTextGap = 66;
constexpr float kPerkTextWidth = 600;
constexpr float kPerkTextSize = 30;
constexpr float kLoginBelowShare = 1.6f;
constexpr float kLoginOvershoot = 250;
constexpr Color kCardWhite{1, 1, 1, 1};
constexpr Color kDarkOrange = Color::rgb(0xb85c00);

constexpr std::string_view kGuestLoginEvent = "button_Ingame_Login";

constexpr auto kPerks = signInPerks(frames::kPerkChat, frames::kPerkHelp, frames::kPerkHearts,
                                    frames::kPerkStats, frames::kPerkInvite);

}  // namespace

GuestCard::GuestCard(const ScreenContext& context) : context_(&context), scope_(context.engine.makeScope()) {}

GuestCard::~GuestCard() {
  clear();
}

void GuestCard::clear() {
  // There is no button before build() or after an earlier clear(). The card's group is not touched
  // here.
  if (login_) login_->clear();
  login_.reset();
  scope_->reset();
}

engine::Handle<engine::Group> GuestCard::build(const engine::Handle<engine::Group>& panel,
                                               std::function<void()> onSignIn) {
  const auto panelGroup = panel.lock();
  if (!panelGroup) return {};
  const Size v = context_->view();
  auto& textures = context_->textures;
  auto group = std::make_shared<engine::Group>();
  group->setVisible(false);

  // This one picture's height sets the card's height; the other perks' pictures are not measured.
  const float perkHeight = textures.frameImage(frames::kPerkChat)->height();
  // The panel slides in by a fixed width, so on a view wider than the design's the card keeps the size and
  // place it has on a 16:9 view; a share of the whole width would run past the screen's edge.
  const float width = std::min(v.width, engine::Viewport::kDesignWidth);
  const Size card{width / kCardWidthShare, kCardHeightPerPerk * perkHeight};
  // Only the share is taken from the capped width. The offset itself starts at the view's real
  // right edge, so the card is outside a wider view too.
  const Vec2 centre{v.width + width / kCardXBeyondView, v.height / kCardYShare};
  auto shape = group->add<engine::RectShape>(card, engine::ShapeStyle{kCardWhite}, kCardRadius);
  shape->setPosition(centre.x, centre.y);
  shape->setTouchListener([](const engine::TouchEvent&) { return true; });
  shape->setTapListener([](const engine::TapEvent&) { return true; });

  auto title = group->insert(textures.frameImage(frames::kPerksTitle));
  title->setPosition(centre.x, centre.y - card.height / kTitleAboveShare);

  const float left = centre.x - card.width / 2;
  float y = centre.y - card.height / kFirstPerkShare;
  for (const SignInPerk& perk : kPerks) {
    auto icon = group->insert(textures.frameImage(perk.icon));
    icon->setScale(kPerkIconScale);
    icon->setPosition(left + kPerkIconInset, y);
    auto style = context_->style(FontKey::Normal, kPerkTextSize, kDarkOrange, engine::TextAlign::Left);
    style.wrapWidth = kPerkTextWidth;
    auto text = group->add<engine::Text>(context_->fonts(), std::string(perk.text), style);
    // Anchored by its left edge, the line starts 132 from the card's left: 66 to the icon and 66
    // more.
    text->setAnchor(0, 0.5f);
    text->setPosition(left + kPerkIconInset + kPerkTextGap, y);
    y += kPerkPitch;
  }

  ShineButtonLook look{Atlas::InGame,      frames::kLoginUp.name,     frames::kLoginDown.name,
                       frames::kLoginMask, frames::kButtonShine.name, frames::kLoginGlow.name};
  look.shineEndWidths = 0.5f;
  look.shineOvershoot = kLoginOvershoot;
  login_ = std::make_unique<ShineButton>(context_->engine, textures, context_->audio, *group, look, centre.x,
                                         centre.y + card.height / kLoginBelowShare,
                                         scope_->guard([this, panel, onSignIn = std::move(onSignIn)] {
                                           context_->log(kGuestLoginEvent);
                                           if (onSignIn) onSignIn();
                                           // Looked up again after onSignIn, which may have
                                           // removed the panel. Capturing the handle rather than
                                           // panelGroup keeps the button from holding the group
                                           // alive.
                                           if (auto shown = panel.lock(); shown && !shown->visible())
                                             shown->setVisible(true);
                                         }));

  panelGroup->insert(group);
  return group;
}

}  // namespace varnolo::game
