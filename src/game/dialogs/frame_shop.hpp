#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/text/text.hpp"
#include "engine/widgets/button.hpp"
#include "game/dialogs/dialog_host.hpp"

namespace varnolo::game {

// One avatar frame for sale: its cell's offset from the screen centre, its picture, price and id.
struct CatalogueFrame {
  float x = 0;
  float y = 0;
  std::string_view name;
  std::int64_t cost = 0;
  std::int64_t id = 0;
};

// The eight frames, their costs taken from the price list where it has them (element i + 1 for frame i; the
// first element belongs to no frame).
[[nodiscard]] std::array<CatalogueFrame, 8> frameCatalogue(
    const std::optional<std::vector<std::int64_t>>& prices);

// The avatar-frame shop: the heart balance, the eight frames each on the avatar picture, and under each its
// price with a buy button, a select button (owned) or a tick (in use). Buying asks first and pays on the
// server; the bought frame is then the one in use. The open dialog owns it.
class FrameShop : public std::enable_shared_from_this<FrameShop> {
 public:
  static constexpr double kHeartCountMs = 500;
  static constexpr double kBuyButtonsBackMs = 500;

  // `callBack` (may be empty) runs after the close button closed the shop.
  FrameShop(std::weak_ptr<DialogHost> host, std::function<void()> callBack);
  FrameShop(const FrameShop&) = delete;
  FrameShop& operator=(const FrameShop&) = delete;
  ~FrameShop();

  // Builds the shop into the host's open frame.
  void build();

  // One frame's cell; it shows exactly one of the buy button with its price, the select button and the tick.
  struct Cell {
    CatalogueFrame frame;
    engine::Handle<engine::Image> frameBase;
    engine::Handle<engine::Image> profilePic;
    engine::Handle<engine::Image> profileFrame;
    engine::Handle<engine::Button> selectBtn;
    engine::Handle<engine::Button> buyBtn;
    engine::Handle<engine::Text> heartCost;
    engine::Handle<engine::Image> selected;
    bool owned = false;  // the select button's flag: the frame counts as owned in this shop
  };
  [[nodiscard]] const std::vector<Cell>& cells() const { return shopArray_; }
  // The buy confirmation's group while it exists (it may be hidden under the not-enough-hearts notice).
  [[nodiscard]] engine::Handle<engine::Group> buyPopUpGroup() const { return buyPopUpGroup_; }
  [[nodiscard]] bool buyButtonsAct() const { return buyBtnFlag_; }
  [[nodiscard]] engine::Handle<engine::Text> heartCount() const { return heartCountA_; }

 private:
  std::weak_ptr<DialogHost> host_;
  std::function<void()> callBack_;
  std::vector<Cell> shopArray_;
  engine::Handle<engine::Group> buyPopUpGroup_;
  engine::Handle<engine::Text> heartCountA_;
  bool buyBtnFlag_ = true;
};

}  // namespace varnolo::game
