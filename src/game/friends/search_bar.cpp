/*
 * Lays out the top of the friends panel in one pass and wires its touches to the caller's actions.
 * Positions chain: the search tab is placed from the panel's tab, the field, close-search button
 * and invite button from the search tab, and the placeholder from the field. The actions are moved
 * out of the argument into listeners tied to the caller's scope, while the pieces go into the
 * group and are noted for the panel.
 */
#include "game/friends/search_bar.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/text_field.hpp"
#include "engine/widgets/text_focus.hpp"
#include "game/friends/panel_frames.hpp"
#include "game/friends/panel_layout.hpp"

namespace varnolo::game {

namespace {

namespace frames = panel_frames;

// From the panel tab's and the search tab's left edges.
constexpr float kSearchTabInset = 20;
// This and kCloseSearchY are passed as they stand, while the field and the invite button are
// offset from the tab's y: with the tab at 95, the field sits at 50 and the invite button at 135.
constexpr float kSearchTabY = 95;
constexpr float kFieldInset = 135;
constexpr float kFieldAboveTab = 45;
constexpr float kFieldExtraWidth = 100;
constexpr float kFieldHeight = 100;
constexpr float kFieldTextSize = 45;
constexpr float kPlaceholderSize = 35;
constexpr std::string_view kPlaceholderText = "Find Friends";
constexpr Color kPlaceholderInk = Color::rgb(0x8a7560);
constexpr float kCloseSearchBeyondHalf = 230;
constexpr float kCloseSearchY = 55;
constexpr float kInviteInset = 60;
constexpr float kInviteBelowTab = 40;
constexpr float kInviteBackingLeft = 48;
constexpr float kInviteBackingExtraWidth = 80;
constexpr float kInviteBackingAlpha = 0.1f;
constexpr Color kBackingWhite{1, 1, 1, 1};

using panel_layout::frameButton;
using panel_layout::placeButtonLeft;
using panel_layout::placeLeft;

// Returning true marks the touch as handled, so it does not reach what lies beneath; taps are
// separate events and need their own listener.
bool swallow(const engine::TouchEvent& /*touch*/) {
  return true;
}

bool swallowTap(const engine::TapEvent& /*tap*/) {
  return true;
}

}  // namespace

SearchBar::SearchBar(const ScreenContext& context) : context_(&context) {}

// Defined here because the header only declares TextFocus, and unique_ptr needs the complete type
// to delete it.
SearchBar::~SearchBar() = default;

void SearchBar::build(engine::Group& group, const engine::Image& tab, const engine::Scope& scope,
                      SearchBarActions actions, PanelPieces& pieces) {
  auto& textures = context_->textures;

  auto searchTab = textures.frameImage(frames::kSearchTab);
  placeLeft(*searchTab, tab.x() + kSearchTabInset, kSearchTabY);
  searchTab->setVisible(false);
  const float searchTabLeft = searchTab->x();
  const float searchTabY = searchTab->y();
  const float searchTabWidth = searchTab->width();
  // Every touch on the tab is swallowed, also once the panel is gone.
  searchTab->setTouchListener(
      [alive = scope.token(), touched = std::move(actions.tabTouched)](const engine::TouchEvent& e) {
        // The token is tested by hand instead of using scope.guard, because the listener must
        // still return true after the scope has ended.
        if (e.phase == engine::TouchEvent::Phase::Ended && !alive.expired() && touched) touched();
        return true;
      });
  searchTab->setTapListener(swallowTap);
  pieces.searchTab = group.insert(searchTab);

  // Kept as a member, since the field is made with a reference to it and stays in use after build
  // returns.
  focus_ = std::make_unique<engine::TextFocus>(context_->engine);
  engine::TextFieldOptions options;
  options.size = {searchTabWidth / 2 + kFieldExtraWidth, kFieldHeight};
  options.style = context_->style(FontKey::Normal, kFieldTextSize);
  options.background = false;
  auto field = engine::TextField::make(context_->engine, *focus_, options);
  // The position is the field's centre, so half the width is added: for a tab 600 wide the field
  // is 400 wide, its centre 335 and its left edge 135 from the tab's left.
  field->setPosition(searchTabLeft + kFieldInset + options.size.width / 2, searchTabY - kFieldAboveTab);
  field->setVisible(false);
  field->setListener(
      scope.guard([touched = std::move(actions.fieldTouched)](const engine::TextFieldEvent& e) {
        if (e.phase == engine::TextFieldPhase::Began && touched) touched();
      }));
  pieces.searchField = group.insert(field);

  auto placeholder = group.add<engine::Text>(
      context_->fonts(), std::string(kPlaceholderText),
      context_->style(FontKey::Bold, kPlaceholderSize, kPlaceholderInk, engine::TextAlign::Left));
  placeholder->setAnchor(0, 0.5f);
  placeholder->setPosition(field->x() - options.size.width / 2, field->y());
  pieces.placeholder = placeholder;

  auto closeSearch = frameButton(textures, frames::kCloseSearchUp, frames::kCloseSearchDown);
  placeButtonLeft(*closeSearch, searchTabLeft + searchTabWidth / 2 + kCloseSearchBeyondHalf, kCloseSearchY);
  closeSearch->setVisible(false);
  // Uses this, so the SearchBar must live at least as long as the scope.
  closeSearch->setOnPress(scope.guard([this] { context_->play(Sound::CloseButton); }));
  closeSearch->setOnRelease(scope.guard(std::move(actions.closed)));
  pieces.closeSearchButton = group.insert(closeSearch);

  auto invite = frameButton(textures, frames::kInviteUp, frames::kInviteDown);
  placeButtonLeft(*invite, searchTabLeft + kInviteInset, searchTabY + kInviteBelowTab);
  auto backing = group.add<engine::RectShape>(
      Size{invite->width() + kInviteBackingExtraWidth, invite->height()}, engine::ShapeStyle{kBackingWhite});
  backing->setAlpha(kInviteBackingAlpha);
  // The backing starts 48 left of the button and is 80 wider, which leaves 32 beyond its right
  // edge. It joins the group before the button so that it lies underneath.
  placeLeft(*backing.lock(), invite->x() - invite->width() / 2 - kInviteBackingLeft, invite->y());
  backing->setTouchListener(swallow);
  backing->setTapListener(swallowTap);
  invite->setOnRelease(scope.guard(std::move(actions.invite)));
  pieces.inviteButton = group.insert(invite);
}

}  // namespace varnolo::game
