#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "game/friends/friend_entry.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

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

  // The buttons' releases, as the player makes them.
  void accept();
  void decline();
  [[nodiscard]] bool waitingForAcceptance() const;  // the spinner shows in place of the buttons

 private:
  struct Parts;
  FriendEntry entry_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace varnolo::game
