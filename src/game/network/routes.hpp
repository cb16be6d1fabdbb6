#pragma once

#include <string_view>

// The game server's routes and push names, each named once.
namespace varnolo::game::routes {

inline constexpr std::string_view kEntry = "connector.entryHandler.entry";
inline constexpr std::string_view kIsConnectedUser = "connector.entryHandler.isConnectedUser";
inline constexpr std::string_view kAuth = "connector.entryHandler.auth";
// Whether a chosen user name may be taken.
inline constexpr std::string_view kUsernameValidation = "connector.entryHandler.usernameValidation";
inline constexpr std::string_view kGetChat = "connector.entryHandler.getChat";
inline constexpr std::string_view kGetCurrency = "connector.entryHandler.getCurrency";
inline constexpr std::string_view kUpdateToken = "connector.entryHandler.updateToken";
inline constexpr std::string_view kGetUserProfilePic = "connector.entryHandler.getUserProfilePic";
// Buying the next hint of the round with hearts.
inline constexpr std::string_view kHint = "connector.entryHandler.hint";
inline constexpr std::string_view kGetProfileData = "connector.entryHandler.getProfileData";
inline constexpr std::string_view kGetProgressData = "connector.entryHandler.getProgressData";
inline constexpr std::string_view kGiveVideoReward = "connector.entryHandler.giveVideoReward";
// Gift hearts for other players, in batches by receiver.
inline constexpr std::string_view kSendHeart = "connector.entryHandler.sendHeart";
// Looking players up: names, avatar frames, avatar kinds and weekly-challenge progress, by player id.
inline constexpr std::string_view kGetUsernames = "connector.entryHandler.getUsernames";
inline constexpr std::string_view kGetUserFrames = "connector.entryHandler.getUserFrames";
inline constexpr std::string_view kGetUserAvatar = "connector.entryHandler.getUserAvatar";
inline constexpr std::string_view kGetProgressBundle = "connector.entryHandler.getProgressBundle";
// Friends: requests and their answers, unfriending and blocking, the search and private messages.
inline constexpr std::string_view kSendFriendRequest = "connector.entryHandler.sendFriendRequest";
inline constexpr std::string_view kAcceptFriendRequest = "connector.entryHandler.acceptFriendRequest";
inline constexpr std::string_view kDeclineFriendRequest = "connector.entryHandler.declineFriendRequest";
inline constexpr std::string_view kUnFriend = "connector.entryHandler.unFriend";
inline constexpr std::string_view kBlock = "connector.entryHandler.block";
inline constexpr std::string_view kSearchForFriends = "connector.entryHandler.searchForFriends";
inline constexpr std::string_view kSendMessage = "connector.entryHandler.sendMessage";
inline constexpr std::string_view kGameInvite = "connector.entryHandler.gameInvite";
// The avatar the player shows (1 the letter, 2 the social picture), and the address of the social picture.
inline constexpr std::string_view kUpdateCurrentAvatar = "connector.entryHandler.updateCurrentAvatar";
inline constexpr std::string_view kUpdateFbProfileLink = "connector.entryHandler.updateFbProfileLink";
// Buying an avatar frame with hearts (the route's spelling is the server's), and the frame the player shows.
inline constexpr std::string_view kPurchaseFrames = "connector.entryHandler.pusrchaseFrames";
inline constexpr std::string_view kUpdateCurrentFrame = "connector.entryHandler.updateCurrentFrame";

// The round.
// A typed guess; the verdict comes as a push.
inline constexpr std::string_view kUserAnswer = "connector.entryHandler.userAnswer";
inline constexpr std::string_view kTakeDrawingData = "connector.entryHandler.takeDrawingData";
inline constexpr std::string_view kAddUserToChannel = "connector.entryHandler.addUserTochannel";
inline constexpr std::string_view kOtherUser = "connector.entryHandler.otherUser";
inline constexpr std::string_view kGetGuessedArray = "connector.entryHandler.getGuessedArray";
inline constexpr std::string_view kDemoFor = "connector.entryHandler.demoFor";
inline constexpr std::string_view kNotGuessedCounter = "connector.entryHandler.notGuessedCounter";
inline constexpr std::string_view kUpdateGamesAndEverything =
    "connector.entryHandler.updateGamesAndEverything";
inline constexpr std::string_view kGuessedWithoutHint = "connector.entryHandler.guessedWithoutHint";
inline constexpr std::string_view kGetFriendsRank = "connector.entryHandler.getFreiendsRank";
inline constexpr std::string_view kRemoveFromChannel = "connector.entryHandler.removeFromChannel";
inline constexpr std::string_view kRemoveFromFriendChannel = "connector.entryHandler.removeFromFriendChannel";
inline constexpr std::string_view kAddToFriendChannel = "connector.entryHandler.addToFriendChannel";

// Every push a screen handles arrives under this name.
inline constexpr std::string_view kChatPush = "onChat";

}  // namespace varnolo::game::routes
