#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"

namespace varnolo::game {

// One player of the friends panel as the look-ups found him: a friend or a player who asked to be one.
struct FriendEntry {
  static constexpr double kChallengeDone = 100;

  std::string uid;
  std::string username;            // the id itself when no name was found
  std::int64_t frame = 1;          // the avatar frame's number
  std::optional<double> progress;  // weekly-challenge progress; none: no crown
  std::int64_t avatar = 1;         // 1 the letter avatar, 2 the social picture

  [[nodiscard]] bool crowned() const { return progress && *progress >= kChallengeDone; }
};

// What the friend row list asks of its rows: friend rows and friend-request rows.
class PanelRow {
 public:
  PanelRow() = default;
  PanelRow(const PanelRow&) = delete;
  PanelRow& operator=(const PanelRow&) = delete;
  virtual ~PanelRow() = default;

  [[nodiscard]] virtual const FriendEntry& entry() const = 0;
  [[nodiscard]] const std::string& uid() const { return entry().uid; }
  [[nodiscard]] const std::string& username() const { return entry().username; }
  // The row's display group, placed by the list.
  [[nodiscard]] virtual engine::Handle<engine::Group> group() const = 0;
  [[nodiscard]] virtual bool isRequest() const = 0;
  // Removes the group with everything in it and ends whatever the row still runs or holds. Safe to call
  // twice.
  virtual void remove() = 0;
};

}  // namespace varnolo::game
