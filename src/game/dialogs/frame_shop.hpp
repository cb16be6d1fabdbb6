#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scheduler.hpp"
#include "engine/widgets/button.hpp"
#include "game/dialogs/dialog_host.hpp"
#include "game/foundation/texture_manager.hpp"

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
//
// A purchase that cannot be sent for want of a connection, gets no answer in kAnswerTimeoutMs, or gets an
// answer that is neither a yes nor a no gives the confirmation its buttons back with the spinner gone. A
// purchase answered only after its time ran out, or after the shop closed, still counts in the player's store
// when it bought the frame.
class FrameShop : public std::enable_shared_from_this<FrameShop> {
 public:
  static constexpr double kHeartCountMs = 500;
  static constexpr double kBuyButtonsBackMs = 500;
  static constexpr double kAnswerTimeoutMs = 15000;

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
  // Whether the dialog's busy spinner turns.
  [[nodiscard]] bool spinnerShown() const;
  [[nodiscard]] engine::Handle<engine::Text> heartCount() const { return heartCountA_; }

  // The shop's close button, and the buttons of the open buy confirmation.
  struct Confirmation {
    engine::Handle<engine::Button> close;
    engine::Handle<engine::Button> no;
    engine::Handle<engine::Button> yes;
  };
  [[nodiscard]] engine::Handle<engine::Button> closeButton() const { return closeBtn_; }
  [[nodiscard]] const Confirmation& confirmation() const { return confirmation_; }

 private:
  [[nodiscard]] DialogHost& host() const;
  void buildCell(engine::Group& into, const CatalogueFrame& frame, std::size_t index);
  void showOwned();
  void onClose();
  void onBaseTouch(std::size_t index);
  void select(std::size_t index);
  // The cell's frame becomes the one in use: the tick in its cell, the store, the preferences and the server.
  void putInUse(std::size_t index);
  // Only the tick in the cell, and select buttons in the other owned cells.
  void showInUse(std::size_t index);
  void createBuyPopup(std::size_t index);
  void removeConfirmation();
  void onYes(std::size_t index);
  void onPurchaseAnswer(int attempt, std::size_t index, const nlohmann::json& reply);
  void freeButtonsLater();
  [[nodiscard]] bool ownsInStore(std::int64_t id) const;
  // The confirmation's atlas, loaded with the first confirmation; freed with the shop unless it was loaded.
  const AtlasTexture& confirmationAtlas();

  std::weak_ptr<DialogHost> host_;
  std::function<void()> callBack_;
  std::vector<Cell> shopArray_;
  engine::Handle<engine::Group> cellGroup_;
  engine::Handle<engine::Button> closeBtn_;
  engine::Handle<engine::Group> buyPopUpGroup_;
  Confirmation confirmation_;
  std::size_t confirmationFor_ = 0;  // the cell of the open confirmation
  engine::Handle<engine::Text> heartCountA_;
  engine::TaskId heartCountTimer_;
  bool buyBtnFlag_ = true;
  // The purchase waiting for its answer (0: none), counted from 1, and its time-out.
  int pendingAttempt_ = 0;
  int attempts_ = 0;
  engine::TaskId watchdog_;
  std::shared_ptr<AtlasTexture> unfriendAtlas_;
  bool freeUnfriendAtlas_ = false;
};

}  // namespace varnolo::game
