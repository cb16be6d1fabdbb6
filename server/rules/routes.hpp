/*
 * Gives the server's routes their names as compile-time strings and, through kDictionary, short
 * numeric codes. Incoming messages that carry a code go through routeOf and outgoing pushes
 * through codeOf; both count places from 1, so each undoes the other. The order of the dictionary
 * fixes the codes, while the order of the constants has no effect. kGateQuery is not in the
 * dictionary, so it has no code and is matched by its full name.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace varnolo::server::routes {

// Every route the server answers or pushes on, named once.
inline constexpr std::string_view kGateQuery = "gate.gateHandler.queryEntry";
// First in the dictionary, so its code is 1. Its handler sets the session's uid, which the round
// routes need before they answer.
inline constexpr std::string_view kEntry = "connector.entryHandler.entry";
inline constexpr std::string_view kChatBacklog = "connector.entryHandler.getChat";
inline constexpr std::string_view kUpdateToken = "connector.entryHandler.updateToken";
// Replies with the player's hearts, or with an error member before the entry.
inline constexpr std::string_view kCurrency = "connector.entryHandler.getCurrency";
// Goes from server to client: the hall, friend and heart handlers share an outlet that pushes on
// this route alone.
inline constexpr std::string_view kChatPush = "onChat";

// The round.
inline constexpr std::string_view kTakeDrawing = "connector.entryHandler.takeDrawingData";
inline constexpr std::string_view kJoinChannel = "connector.entryHandler.addUserTochannel";
inline constexpr std::string_view kOtherUser = "connector.entryHandler.otherUser";
inline constexpr std::string_view kGuessedArray = "connector.entryHandler.getGuessedArray";
inline constexpr std::string_view kDemoFor = "connector.entryHandler.demoFor";
inline constexpr std::string_view kUserAnswer = "connector.entryHandler.userAnswer";
// The body's id is the hint's number from 1 to 4, not a player; the player is named by uid.
inline constexpr std::string_view kHint = "connector.entryHandler.hint";
// Names its player under uid, while kNotGuessed uses username, so the two bodies are not
// interchangeable.
inline constexpr std::string_view kGuessedWithoutHint = "connector.entryHandler.guessedWithoutHint";
inline constexpr std::string_view kNotGuessed = "connector.entryHandler.notGuessedCounter";
inline constexpr std::string_view kUpdateGames = "connector.entryHandler.updateGamesAndEverything";
inline constexpr std::string_view kFriendsRank =
    "connector.entryHandler.getFreiendsRank";  // as the game spells it
inline constexpr std::string_view kProfileData = "connector.entryHandler.getProfileData";
// Acts on the session alone, with the same hall call that the end of a connection makes.
inline constexpr std::string_view kLeaveChannel = "connector.entryHandler.removeFromChannel";
inline constexpr std::string_view kLeaveFriendChannel = "connector.entryHandler.removeFromFriendChannel";
inline constexpr std::string_view kJoinFriendChannel = "connector.entryHandler.addToFriendChannel";
// Looking players up.
inline constexpr std::string_view kUsernames = "connector.entryHandler.getUsernames";
// Takes its ids from userArray; an id with no player record gets the first frame.
inline constexpr std::string_view kUserFrames = "connector.entryHandler.getUserFrames";
inline constexpr std::string_view kUserAvatar = "connector.entryHandler.getUserAvatar";
// The one look-up whose ids come in uids rather than userArray; an id with no player record gets
// progress 0.
inline constexpr std::string_view kProgressBundle = "connector.entryHandler.getProgressBundle";
// Handled by the final branch of the look-up, which would also take a look-up route added without
// a branch of its own.
inline constexpr std::string_view kProfilePic = "connector.entryHandler.getUserProfilePic";
// Friends.
inline constexpr std::string_view kSendFriendRequest = "connector.entryHandler.sendFriendRequest";
// Its code is 33, although kSendFriendRequest just above has 26: codes follow the dictionary, not
// this list.
inline constexpr std::string_view kAcceptFriendRequest = "connector.entryHandler.acceptFriendRequest";
inline constexpr std::string_view kDeclineFriendRequest = "connector.entryHandler.declineFriendRequest";
inline constexpr std::string_view kUnFriend = "connector.entryHandler.unFriend";
inline constexpr std::string_view kBlock = "connector.entryHandler.block";
inline constexpr std::string_view kSearchForFriends = "connector.entryHandler.searchForFriends";
inline constexpr std::string_view kSendMessage = "connector.entryHandler.sendMessage";
inline constexpr std::string_view kGameInvite = "connector.entryHandler.gameInvite";
// Signing in, and the player's own picture and avatar.
inline constexpr std::string_view kIsConnectedUser = "connector.entryHandler.isConnectedUser";
inline constexpr std::string_view kUsernameValidation = "connector.entryHandler.usernameValidation";
inline constexpr std::string_view kAuth = "connector.entryHandler.auth";
inline constexpr std::string_view kUpdateProfileLink = "connector.entryHandler.updateFbProfileLink";
inline constexpr std::string_view kUpdateCurrentAvatar = "connector.entryHandler.updateCurrentAvatar";
// Hearts, the frame shop and the weekly challenge.
inline constexpr std::string_view kSendHeart = "connector.entryHandler.sendHeart";
inline constexpr std::string_view kPurchaseFrames =
    "connector.entryHandler.pusrchaseFrames";  // as the game spells it
inline constexpr std::string_view kUpdateCurrentFrame = "connector.entryHandler.updateCurrentFrame";
inline constexpr std::string_view kGiveVideoReward = "connector.entryHandler.giveVideoReward";
// Last of the 43 dictionary entries, so its code is 43 and the next route added gets 44.
inline constexpr std::string_view kProgressData = "connector.entryHandler.getProgressData";

// The route dictionary, when the handshake hands one out: a route's code is its place here counted from 1.
// Codes stay below 128, so a compressed route is two bytes below 0x80 on the client's text frames. New routes
// go at the end, so that the codes handed out before keep their routes.
inline constexpr std::array kDictionary = {kEntry,
                                           kChatBacklog,
                                           kUpdateToken,
                                           kCurrency,
                                           kChatPush,
                                           kTakeDrawing,
                                           kJoinChannel,
                                           kOtherUser,
                                           kGuessedArray,
                                           kDemoFor,
                                           kUserAnswer,
                                           kHint,
                                           kGuessedWithoutHint,
                                           kNotGuessed,
                                           kUpdateGames,
                                           kFriendsRank,
                                           kProfileData,
                                           kLeaveChannel,
                                           kLeaveFriendChannel,
                                           kJoinFriendChannel,
                                           kUsernames,
                                           kUserFrames,
                                           kUserAvatar,
                                           kProgressBundle,
                                           kProfilePic,
                                           kSendFriendRequest,
                                           kGameInvite,
                                           kIsConnectedUser,
                                           kUsernameValidation,
                                           kAuth,
                                           kUpdateProfileLink,
                                           kUpdateCurrentAvatar,
                                           kAcceptFriendRequest,
                                           kDeclineFriendRequest,
                                           kUnFriend,
                                           kBlock,
                                           kSearchForFriends,
                                           kSendMessage,
                                           kSendHeart,
                                           kPurchaseFrames,
                                           kUpdateCurrentFrame,
                                           kGiveVideoReward,
                                           kProgressData};

// Checked while compiling, so a 128th entry stops the build instead of producing a code that no
// longer fits. The 43 entries leave room for 84 more.
static_assert(kDictionary.size() < 128, "route codes stay below 128");

// Compares names one after another and returns the place plus one: kTakeDrawing sits at index 5
// and gets 6. A name not listed gives nothing, and a push then writes the route out in full.
[[nodiscard]] constexpr std::optional<std::uint16_t> codeOf(std::string_view route) {
  for (std::size_t i = 0; i < kDictionary.size(); ++i) {
    if (kDictionary[i] == route) return static_cast<std::uint16_t>(i + 1);
  }
  return std::nullopt;
}

// Reverses codeOf: code 6 reads index 5, which is kTakeDrawing.
[[nodiscard]] constexpr std::optional<std::string_view> routeOf(std::uint16_t code) {
  // Code 0 stands for no route and has to be ruled out, as code - 1U would wrap to a huge index.
  // At the other end 43 is accepted and 44 is not.
  if (code == 0 || code > kDictionary.size()) return std::nullopt;
  return kDictionary[code - 1U];
}

}  // namespace varnolo::server::routes
