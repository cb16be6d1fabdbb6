/*
 * Joins the frame lists of the game's modules into one vector, which is built anew on each call.
 * Lists are copied in the order written and nothing is filtered, so a frame that stands in two
 * lists comes out twice.
 */
#include "game/foundation/frame_catalog.hpp"

#include "game/dialogs/dialog_frames.hpp"
#include "game/friends/friend_row.hpp"
#include "game/friends/friend_search.hpp"
#include "game/friends/panel_frames.hpp"
#include "game/friends/private_chat.hpp"
#include "game/friends/request_row.hpp"
#include "game/hearts/heart_frames.hpp"
#include "game/hearts/reward_video_button.hpp"
#include "game/leaderboard/leaderboard_frames.hpp"
#include "game/menu/menu_frames.hpp"
#include "game/menu/profile_badge.hpp"
#include "game/round/guess_box.hpp"
#include "game/round/hint_bar.hpp"
#include "game/round/key_table.hpp"
#include "game/round/public_chat.hpp"
#include "game/round/round_effects.hpp"

namespace varnolo::game {

namespace {

// Taking a span lets arrays of different lengths share this one function.
void append(std::vector<FrameRef>& all, std::span<const FrameRef> frames) {
  all.insert(all.end(), frames.begin(), frames.end());
}

}  // namespace

// A list left out here still compiles; its frames are just absent from the result, so a new module
// needs both its include and its line.
std::vector<FrameRef> namedFrames() {
  std::vector<FrameRef> all;
  // The 26 letter avatars take indexes 0 to 25, the five overlay frames 26 to 30, and so on down
  // the function.
  append(all, kLetterAvatarFrames);
  append(all, overlay_frames::kAll);
  append(all, rate_frames::kAll);
  append(all, loading_frames::kAll);
  append(all, keyFrames());
  append(all, guess_box_frames::kAll);
  append(all, leaderboard_frames::kAll);
  append(all, leaderboard_frames::kPlayerFrames);
  append(all, leaderboard_frames::kCarried);
  append(all, menu_frames::kAll);
  append(all, hint_frames::kAll);
  append(all, effect_frames::kAll);
  append(all, chat_frames::kAll);
  append(all, badge_frames::kAll);
  append(all, social_link_frames::kAll);
  append(all, login_frames::kAll);
  append(all, unfriend_frames::kAnswers);
  append(all, shop_frames::kAll);
  append(all, shop_frames::kPlayerFrames);
  append(all, panel_frames::kAll);
  append(all, search_frames::kAll);
  append(all, search_frames::kPlayerFrames);
  append(all, request_frames::kAll);
  append(all, friend_row_frames::kAll);
  append(all, private_chat_frames::kAll);
  append(all, heart_frames::kBar);
  append(all, heart_frames::kReward);
  append(all, reward_video_frames::kAll);
  append(all, menu_frames::kTopGuessersPage);
  return all;
}

}  // namespace varnolo::game
