#pragma once

#include <functional>
#include <memory>

#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/time/scope.hpp"
#include "game/friends/panel_pieces.hpp"
#include "game/screen_context.hpp"

namespace varnolo::engine {
class TextFocus;
}  // namespace varnolo::engine

namespace varnolo::game {

// What the search bar's pieces do when they are touched.
struct SearchBarActions {
  std::function<void()> tabTouched;    // a touch on the search tab ended
  std::function<void()> fieldTouched;  // the player touched the search field
  std::function<void()> closed;        // the close-search button was released
  std::function<void()> invite;        // the invite button was released
};

// The top of a signed-in player's panel: the search tab with its field and placeholder, the close-search
// button and the invite button on its backing, placed from the panel's tab.
class SearchBar {
 public:
  explicit SearchBar(const ScreenContext& context);
  SearchBar(const SearchBar&) = delete;
  SearchBar& operator=(const SearchBar&) = delete;
  ~SearchBar();

  // Builds the pieces into `group` and notes them in `pieces`; the search tab, the field and the close-search
  // button start hidden. The actions run only while `scope` lives.
  void build(engine::Group& group, const engine::Image& tab, const engine::Scope& scope,
             SearchBarActions actions, PanelPieces& pieces);

 private:
  const ScreenContext* context_;
  std::unique_ptr<engine::TextFocus> focus_;
};

}  // namespace varnolo::game
