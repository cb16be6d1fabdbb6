/*
 * Turns a stored player into what others are shown: a display name, and a JSON record of picture,
 * avatar and statistics under the key names used here. The uid, secret digest and friend lists
 * stay out of the record.
 */
#include "server/rules/profile.hpp"

#include "server/rules/file_store.hpp"

namespace varnolo::server {

std::string displayName(const Player& player) {
  return player.username.value_or(std::string(FileStore::kGuestName));
}

// Frames 1 and 3 go out as the string "[1,3]", not as an array. The words guessed fill two keys.
nlohmann::json profileRecord(const Player& player) {
  return {{"pic", player.pic},
          {"current_avatar", player.currentAvatar},
          {"current_frame", player.currentFrame},
          // The game decodes this one from JSON text.
          {"frames", nlohmann::json(player.frames).dump()},
          {"hearts", player.hearts},
          {"hearts_received", player.heartsReceived},
          {"hearts_sent", player.heartsSent},
          {"games_played", player.gamesPlayed},
          {"fastest_guess", player.fastestGuessMs},
          {"best_rank", player.bestRank},
          {"consicutive_games", player.consecutiveGames},
          {"words_guessed", player.wordsGuessed},
          {"correctGuesses", player.wordsGuessed}};
}

}  // namespace varnolo::server
