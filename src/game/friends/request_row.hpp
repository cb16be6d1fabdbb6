#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "game/foundation/texture_manager.hpp"
#include "game/friends/friend_entry.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

// The request row's frames, of the "ingame" atlas; the requester's avatar frame is one of the player frames.
namespace request_frames {
inline constexpr FrameRef kBackground{Atlas::InGame, "friendrequest"};
inline constexpr FrameRef kAcceptUp{Atlas::InGame, "acceptup"};
inline constexpr FrameRef kAcceptDown{Atlas::InGame, "acceptdown"};
inline constexpr FrameRef kDeclineUp{Atlas::InGame, "declineup"};
inline constexpr FrameRef kDeclineDown{Atlas::InGame, "declinedown"};
// The background is the search results' base too, and is listed with them.
inline constexpr std::array kAll{kAcceptUp, kAcceptDown, kDeclineUp, kDeclineDown};
}  // namespace request_frames

// A friend request waiting for the player's answer: the requester's avatar and frame, "Friend request from"
// over the name, and the accept and decline buttons.
class RequestRow : public PanelRow {
 public:
  struct Callbacks {
    std::function<void(const std::string& uid)> accepted;  // after the server accepted the acceptance
    std::function<void(const std::string& uid)> declined;  // after the server accepted the refusal
  };

  static std::shared_ptr<RequestRow> make(const ScreenContext& context, FriendEntry entry,
                                          Callbacks callbacks);
  RequestRow(const ScreenContext& context, FriendEntry entry, Callbacks callbacks);
  ~RequestRow() override;

  [[nodiscard]] const FriendEntry& entry() const override { return entry_; }
  [[nodiscard]] engine::Handle<engine::Group> group() const override;
  [[nodiscard]] bool isRequest() const override { return true; }
  void remove() override;

  // The buttons' releases, as the player makes them. The store's friend and pending lists take what an
  // accepting reply carries even when the row is gone by then; a refusal keeps them.
  void accept();
  void decline();
  [[nodiscard]] bool waitingForAcceptance() const;  // the spinner shows in place of the buttons
  [[nodiscard]] bool buttonsShown() const;

 private:
  struct Parts;
  FriendEntry entry_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace varnolo::game
