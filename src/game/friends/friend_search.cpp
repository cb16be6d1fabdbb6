/*
 * Runs the friend search: keys edit a word in the shared round state, a changed word is sent to
 * the server, and the reply becomes rows in a scroll view that stands in for the friend list. A
 * reply passes through two asynchronous steps, the search itself and the look-up of the players'
 * frames, and the word is compared again after both because typing goes on meanwhile. Opening and
 * closing the search also move the game keyboard and the guess box between the search and the
 * round, through flags that the round shares.
 */
#include "game/friends/friend_search.hpp"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/widgets/button.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "engine/widgets/text_field.hpp"
#include "game/account/avatars.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/json_fields.hpp"
#include "game/foundation/snippets.hpp"
#include "game/game.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/player_lookup.hpp"
#include "game/network/routes.hpp"
#include "game/round/guess_box.hpp"
#include "game/round/guess_typing.hpp"
#include "game/round/keyboard.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;

constexpr std::string_view kOpenEvent = "action_searchFriend";
constexpr std::string_view kAddEvent = "button_sendFriendRequest";

// The results view, from the friends tab's box.
constexpr float kViewLeftInset = 20;
constexpr float kViewTopInset = 190;

// A result row: every element's left edge, centred on the row's line.
constexpr float kBaseX = 25;
constexpr float kFrameX = 20;
constexpr float kFrameScale = 0.5f;
constexpr float kAvatarX = 45;
constexpr float kNameX = 175;
constexpr Size kNameBox{360, 65};
constexpr float kNameSize = 35;
constexpr Color kNameYellow = Color::rgb(0xf7c531);
constexpr float kAddX = 555;

// Layout keys of the game keyboard.
constexpr int kLettersLayout = 1;

// One player of a search reply.
struct Found {
  std::string uid;
  std::optional<std::string> username;
};

// A reply that is not a list (a refusal carrying `code`) lists nobody; records without a player id are
// skipped.
std::vector<Found> readResults(const json& reply) {
  std::vector<Found> out;
  if (!reply.is_array()) return out;
  for (const auto& record : reply) {
    auto uid = json_fields::playerId(record, "uid");
    if (!uid) continue;
    out.push_back({std::move(*uid), json_fields::text(record, "username")});
  }
  return out;
}

// An expired or empty handle is passed over, so callers need not check that the object still
// exists.
void show(const auto& handle, bool visible) {
  if (auto object = handle.lock()) object->setVisible(visible);
}

// A missing object counts as hidden, which lets callers treat "no guess box" and "guess box not
// showing" alike.
[[nodiscard]] bool shows(const auto& handle) {
  const auto* object = handle.get();
  return object != nullptr && object->visible();
}

// Raises the object among its siblings only; the parent's own place does not change.
void toFront(const auto& handle) {
  auto object = handle.lock();
  if (!object) return;
  if (engine::Group* parent = object->parent()) parent->toFront(object.get());
}

}  // namespace

struct FriendSearch::Parts {
  // One result row; its elements live in the row's group in the results view.
  struct Row {
    ResultRow result;
    engine::Handle<engine::Group> group;
    engine::Handle<engine::Image> sentMark;
    engine::Handle<engine::Button> add;
  };

  Parts(const ScreenContext& c, RoundUiState& s, FriendRowList& l, SearchPieces p, SearchHooks h)
      : context(c),
        state(s),
        list(l),
        pieces(std::move(p)),
        hooks(std::move(h)),
        scope(c.engine.makeScope()),
        atlas(c.textures.getTexture(Atlas::InGame)) {}

  // The keyboard and the guess box are asked for at each use and not stored. Either may be null,
  // when its hook is empty or returns nothing, so callers check.
  [[nodiscard]] GameKeyboard* keyboard() const { return hooks.keyboard ? hooks.keyboard() : nullptr; }
  [[nodiscard]] GuessBox* guessBox() const { return hooks.guessBox ? hooks.guessBox() : nullptr; }

  void setWord(std::string word);
  void syncView();
  void requestWord();
  void onSearchReply(const std::string& word, const json& reply);
  void createSearchScrollView();
  void deleteSearchedUser();
  void createSearchedUser(const std::vector<Found>& results, const std::vector<std::string>& frames);
  void createRow(const Found& found, const std::string& frame, bool isFriend);
  void sendRequest(const std::string& uid);
  void guessBoxLookForSearch();
  void guessBoxLookForClose();

  // The context, the state and the list are held by reference and have to outlive the search.
  const ScreenContext& context;
  RoundUiState& state;
  FriendRowList& list;
  SearchPieces pieces;
  SearchHooks hooks;
  // Replies and the rows' buttons run only while the search lives.
  std::unique_ptr<engine::Scope> scope;
  // Held to see when the screen has released it: a build stops then.
  std::shared_ptr<AtlasTexture> atlas;
  engine::Handle<engine::ScrollView> view;  // `searchResultView`
  std::vector<Row> rows;                    // `searchRows`
  std::size_t rowCount = 0;                 // `searchRowCount`: rows made by the last build
};

void FriendSearch::Parts::setWord(std::string word) {
  state.typedSearchWord = std::move(word);
  if (auto field = pieces.field.lock()) field->setText(state.typedSearchWord);
  syncView();
}

// The results view exists exactly while the word is not empty, however the word got there.
void FriendSearch::Parts::syncView() {
  // This does the making only. The removal is in `removeSearchScrollView`, which runs when the
  // back key empties the word and when the search closes.
  if (!state.typedSearchWord.empty() && !view) createSearchScrollView();
}

void FriendSearch::Parts::requestWord() {
  // The word is copied into the callback so that the reply can be matched with its question: if
  // "a" was sent and the field now holds "an", the answer for "a" is dropped.
  const std::string word = state.typedSearchWord;
  context.network.request(routes::kSearchForFriends, json{{"word", word}},
                          scope->guard([this, word](const json& reply) { onSearchReply(word, reply); }));
}

void FriendSearch::Parts::onSearchReply(const std::string& word, const json& reply) {
  // Every change of the word asks again; only the answer for the word in the field is shown.
  if (word != state.typedSearchWord) return;
  auto results = readResults(reply);
  // Nobody found: the old rows go, while the empty results view stays because the word is still
  // there.
  if (results.empty()) {
    deleteSearchedUser();
    return;
  }
  PlayerLookup::Ids ids;
  ids.reserve(results.size());
  // The ids are collected before `results` is moved into the callback below. Frames are later
  // matched to results by position, so both lists must keep the same order.
  for (const auto& found : results) ids.push_back(found.uid);
  PlayerLookup(context.network)
      .frames(*scope, ids,
              [this, word, results = std::move(results)](const std::vector<std::string>& frames) {
                // The word may have changed again while the frames were being fetched.
                if (word != state.typedSearchWord) return;
                createSearchedUser(results, frames);
              });
}

void FriendSearch::Parts::createSearchScrollView() {
  list.hide();
  auto panel = pieces.panelGroup.lock();
  if (!panel) return;
  const Rect& tab = pieces.tab;
  engine::ScrollViewOptions options;
  options.size = {tab.width - kViewLeftInset, tab.height};
  options.horizontal = false;
  options.vertical = true;
  auto made = engine::ScrollView::make(context.engine, options);
  // The position is the centre of the view's box. A tab at 40, 100 sized 600 by 500 gives a view
  // of 580 by 500 with its centre at x 40 + 20 + 290 = 350 and y 100 + 190 + 250 = 540.
  made->setPosition(tab.x + kViewLeftInset + options.size.width / 2, tab.y + kViewTopInset + tab.height / 2);
  view = panel->insert(made);
}

// Takes the row groups out of the scene and forgets the rows; the view itself stays. `rowCount` is
// left alone here and goes back to 0 when the next build starts.
void FriendSearch::Parts::deleteSearchedUser() {
  for (auto& row : rows) {
    if (auto group = row.group.lock()) {
      if (engine::Group* parent = group->parent()) parent->remove(group.get());
    }
  }
  rows.clear();
}

void FriendSearch::Parts::createSearchedUser(const std::vector<Found>& results,
                                             const std::vector<std::string>& frames) {
  if (!view) return;
  if (!results.empty() && hooks.hideNoFriendText) hooks.hideNoFriendText();
  // Rows are placed by `rowCount`, so it has to be 0 before a build, or the new rows would start
  // below the places of the old ones.
  if (rowCount > 0) {
    deleteSearchedUser();
    rowCount = 0;
  }
  const std::vector<std::string>& friends = context.player.friends();
  for (std::size_t i = 0; i < results.size(); ++i) {
    // The scene is ending once the screen has let its atlas go.
    if (!atlas || atlas->destroyed()) break;
    const Found& found = results[i];
    // The look-up may give fewer frames than there are results; the remaining players get the
    // frame name for an unset value.
    const std::string& frame = i < frames.size() ? frames[i] : PlayerState::frameName(std::nullopt);
    createRow(found, frame, !friends.empty() && isInArray(friends, found.uid));
  }
}

void FriendSearch::Parts::createRow(const Found& found, const std::string& frame, bool isFriend) {
  auto results = view.lock();
  if (!results) return;
  ++rowCount;
  auto group = std::make_shared<engine::Group>();
  // The count is already raised, so the first row stands at `kFirstRowY` and the third two pitches
  // below it.
  group->setPosition(0, kFirstRowY + kRowPitch * static_cast<float>(rowCount - 1));

  const auto place = [&group](const std::shared_ptr<engine::DisplayObject>& object, float left) {
    // Anchored at its left edge and vertical middle, an element starts at `left` and is centred on
    // the group's y, whatever its height.
    object->setAnchor(0, 0.5f);
    object->setPosition(left, 0);
    group->insert(object);
  };

  place(TextureManager::newFrameImage(*atlas, search_frames::kResultBase.name), kBaseX);

  auto avatar = letterAvatar(context.textures, found.uid, found.username, context.game.random());
  place(avatar, kAvatarX);

  auto frameImage = TextureManager::newFrameImage(*atlas, frame);
  frameImage->setScale(kFrameScale);
  place(frameImage, kFrameX);

  // A result without a name shows its id, as the look-ups do.
  auto name = std::make_shared<engine::Text>(
      context.fonts(), found.username.value_or(found.uid),
      context.style(FontKey::Bold, kNameSize, kNameYellow, engine::TextAlign::Left));
  // A long name is made smaller to stay inside the box, which ends at 175 + 360 = 535, 20 short of
  // the add button at 555.
  name->shrinkToFit(kNameBox);
  place(name, kNameX);

  // The sent mark and the add button share one place, and one of the two shows: the mark for a
  // friend or after a request, the button otherwise.
  auto sent = TextureManager::newFrameImage(*atlas, search_frames::kSentMark.name);
  place(sent, kAddX);

  auto add = engine::Button::make(TextureManager::newFrameImage(*atlas, search_frames::kAddUp.name),
                                  TextureManager::newFrameImage(*atlas, search_frames::kAddDown.name));
  place(add, kAddX);
  // The release handler needs its own copy, since `found` refers to a list that may be gone when
  // the button is tapped.
  const std::string uid = found.uid;
  add->setOnPress(scope->guard([this] { context.play(Sound::FriendRequest); }));
  add->setOnRelease(scope->guard([this, uid] { sendRequest(uid); }));

  sent->setVisible(isFriend);
  add->setVisible(!isFriend);

  Row row;
  // The last two values say that the player is a friend already and that a request was sent from
  // this row; the second starts false and is set by `sendRequest`.
  row.result = {found.uid, found.username.value_or(found.uid), isFriend, false};
  row.group = results->content().insert(group);
  row.sentMark = engine::Handle<engine::Image>(sent);
  row.add = engine::Handle<engine::Button>(add);
  rows.push_back(std::move(row));
}

void FriendSearch::Parts::sendRequest(const std::string& uid) {
  context.log(kAddEvent);
  // A request that cannot go out is not shown as sent: the button stays for another try.
  if (!context.network.isConnected()) return;
  context.network.notify(
      routes::kSendFriendRequest,
      json{{"from", context.player.localId().value_or(context.network.localPlayerId())}, {"to", uid}});
  for (auto& row : rows) {
    // Rows whose button is already hidden, friends and players asked before, keep their state.
    if (row.result.uid != uid || !shows(row.add)) continue;
    show(row.add, false);
    show(row.sentMark, true);
    row.result.sent = true;
  }
}

// Gives the guess box its unselected look while keys go to the search. If neither look shows, the
// box is not on screen and stays as it is. A word already guessed keeps the selected look.
void FriendSearch::Parts::guessBoxLookForSearch() {
  GuessBox* box = guessBox();
  if (box == nullptr) return;
  const auto selected = box->selectedLook();
  const auto unselected = box->unselectedLook();
  if (!shows(selected) && !shows(unselected)) return;
  if (state.guessedFlag) {
    show(selected, true);
  } else {
    show(unselected, true);
    toFront(unselected);
    show(selected, false);
    box->hideIdleCursor();
  }
  // This comes last because it overrides the choice above: with the leader board up neither look
  // may show.
  if (state.isLeaderBoard) {
    show(selected, false);
    show(unselected, false);
  }
}

void FriendSearch::Parts::guessBoxLookForClose() {
  GameKeyboard* keys = keyboard();
  GuessBox* box = guessBox();
  const auto selected = box != nullptr ? box->selectedLook() : engine::Handle<engine::Image>();
  const auto unselected = box != nullptr ? box->unselectedLook() : engine::Handle<engine::Image>();
  // Without a visible guess box there is nothing to type into after the search, so the mode
  // becomes None and the keyboard goes back to its capital letters with the plate and the numbers
  // button.
  if (!shows(selected) && !shows(unselected)) {
    state.keyboardMode = KeyboardMode::None;
    if (keys != nullptr) {
      keys->switchAlphaToNumbers(kLettersLayout);
      // CAP with `capIs` true shows the capitals and leaves `capIs` false.
      state.capIs = true;
      keys->sendToIdentify(keys::kCap);
      show(keys->numbersButton(), true);
      show(keys->lettersButton(), false);
      show(keys->plateImage(), true);
    }
    return;
  }
  if (state.guessedFlag) {
    show(selected, true);
    state.keyboardMode = KeyboardMode::None;
  } else {
    if (keys != nullptr) keys->switchAlphaToNumbers(kLettersLayout);
    show(unselected, false);
    show(selected, true);
    state.keyboardMode = KeyboardMode::Guess;
    // `box` cannot be null here: without a box both handles are empty, and the test above has
    // already returned.
    box->changeTheCursorMotionAndColor();
    if (keys != nullptr) {
      keys->switchLetterCase(false);
      show(keys->switchGroup(), true);
      show(keys->plateImage(), true);
    }
    // The cursor is shown only when the box's dashes are not.
    if (!box->dashesShown()) show(box->cursor(), true);
  }
  if (state.isLeaderBoard) {
    show(selected, false);
    show(unselected, false);
  }
}

FriendSearch::FriendSearch(const ScreenContext& context, RoundUiState& state, FriendRowList& list,
                           SearchPieces pieces, SearchHooks hooks)
    : parts_(std::make_unique<Parts>(context, state, list, std::move(pieces), std::move(hooks))) {}

FriendSearch::~FriendSearch() = default;

void FriendSearch::openFriendSearch() {
  Parts& p = *parts_;
  p.context.log(kOpenEvent);
  show(p.pieces.placeholder, false);

  // The mode belongs to the shared round state, and closing the search sets it again to None or
  // Guess.
  p.state.keyboardMode = KeyboardMode::Search;
  GameKeyboard* keys = p.keyboard();
  if (GuessBox* box = p.guessBox()) box->changeTheCursorMotionAndColor(true);
  if (keys != nullptr) {
    keys->switchLetterCase(true);
    show(keys->switchGroup(), true);
  }

  p.guessBoxLookForSearch();

  if (keys != nullptr) {
    show(keys->plateImage(), true);
    // The plate is raised before the numbers button; the other way round it would cover the button
    // if they share a parent.
    toFront(keys->plateImage());
    show(keys->numbersButton(), true);
    toFront(keys->numbersButton());
    keys->switchAlphaToNumbers(kLettersLayout);
    // CAP with `capIs` false shows the lower-case letters and leaves `capIs` true.
    p.state.capIs = false;
    keys->sendToIdentify(keys::kCap);
  }

  // The guess box no longer counts as selected, and an unsent chat text in the shared state is
  // dropped.
  p.state.guessBoxSelectedFlag = false;
  p.state.typedChatMsg.clear();
}

void FriendSearch::handleSearchKey(const KeyRecord& key) {
  Parts& p = *parts_;
  // A player without a user name has no search field, and no search.
  if (!p.pieces.field) return;
  // The edit is made on a copy, which `setWord` then stores and shows in one go.
  std::string word = p.state.typedSearchWord;

  if (key.name == keys::kBack) {
    // With nothing left to erase, the repeat of a held back key is stopped.
    if (word.empty()) {
      if (GameKeyboard* keys = p.keyboard()) keys->stopBackRepeat();
    } else {
      eraseLastCharacter(word);
      // From "an" the back key leaves "a", which is searched anew. From "a" it leaves nothing: the
      // results view goes, the friend list returns and no request is sent.
      if (word.empty()) removeSearchScrollView();
    }
    p.setWord(std::move(word));
    p.deleteSearchedUser();
    if (!p.state.typedSearchWord.empty()) {
      p.requestWord();
    } else if (p.context.player.friends().empty() && p.hooks.showNoFriendTextIfMade) {
      p.hooks.showNoFriendTextIfMade();
    }
    return;
  }

  // A key whose whole text does not fit is left out: the word is never cut inside a character.
  if (key.txt.empty() || word.size() + key.txt.size() > kMostBytes) return;
  word += key.txt;
  // The word is stored first, because `requestWord` reads it from the state and replies are
  // checked against it.
  p.setWord(std::move(word));
  p.requestWord();
}

// Brings the friend list back in place of the results. The handle is emptied at the end, so the
// next non-empty word makes a new view.
void FriendSearch::removeSearchScrollView() {
  Parts& p = *parts_;
  p.deleteSearchedUser();
  p.list.show();
  if (auto results = p.view.lock()) {
    results->setVisible(false);
    if (engine::Group* parent = results->parent()) parent->remove(results.get());
  }
  p.view = {};
}

void FriendSearch::closeFriendSearch() {
  Parts& p = *parts_;
  if (GameKeyboard* keys = p.keyboard()) keys->switchLetterCase(false);
  show(p.pieces.placeholder, true);
  if (auto field = p.pieces.field.lock()) {
    field->setVisible(false);
    field->setText({});
  }
  p.state.searchClosedFlag = true;
  // Clearing the word also disarms replies still on their way: requests go out for non-empty
  // words, so a late answer no longer matches.
  p.state.typedSearchWord.clear();
  if (p.view) removeSearchScrollView();
  p.guessBoxLookForClose();
}

bool FriendSearch::resultsOpen() const {
  return parts_->view.alive();
}

// Rows whose group has left the scene are not reported. The records are copies, so later changes
// do not reach the caller.
std::vector<FriendSearch::ResultRow> FriendSearch::resultRows() const {
  std::vector<ResultRow> out;
  for (const auto& row : parts_->rows) {
    if (row.group) out.push_back(row.result);
  }
  return out;
}

engine::Handle<engine::ScrollView> FriendSearch::resultView() const {
  return parts_->view;
}

// Does what a press and a release of the add button do, for the first row of that player whose
// button shows; otherwise nothing happens.
void FriendSearch::tapAdd(const std::string& uid) {
  Parts& p = *parts_;
  for (const auto& row : p.rows) {
    if (row.result.uid != uid || !shows(row.add)) continue;
    p.context.play(Sound::FriendRequest);
    p.sendRequest(uid);
    return;
  }
}

}  // namespace varnolo::game
