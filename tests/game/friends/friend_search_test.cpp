/*
 * Runs FriendSearch with the game's own keyboard, guess box and friend row list, and a client
 * whose replies the test gives by hand. A key changes the typed word in the shared round state and
 * the field, and a changed word that is not empty is asked for at once. The test answers that
 * search, then the request for the players' frames, and only then do rows stand in the results
 * view. Giving replies by hand lets a test deliver them late, incomplete or as refusals. The last
 * tests add a friend and check what closing the search gives back to the keyboard and guess box.
 */
#include "game/friends/friend_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/button.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "engine/widgets/text_field.hpp"
#include "engine/widgets/text_focus.hpp"
#include "game/foundation/preferences.hpp"
#include "game/friends/friend_row_list.hpp"
#include "game/round/guess_box.hpp"
#include "game/round/keyboard.hpp"
#include "game/round/keyboard_fixture.hpp"
#include "game/round/screen_fixture.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;
using testing::ListeningAudio;
using testing::ScreenFixture;

// The friends tab's box in the panel group.
constexpr Rect kTab{1205, 0, 715, 1080};

// The search over the real game keyboard and guess box, with the panel's friend row list and search field
// on the stage of a screen's world whose network has joined as "player-1".
class FriendSearchTest : public ::testing::Test {
 protected:
  using Phase = engine::TouchEvent::Phase;

  // The key group is added after the panel and so stands above it. The pieces are built in the
  // order they need each other, with the search last.
  FriendSearchTest()
      : sounds(audio, screen.net.game.directories_.resources),
        context(std::make_unique<ScreenContext>(*screen.context)),
        panel(screen.stage().add<engine::Group>()),
        keyGroup(screen.stage().add<engine::Group>()),
        focus(screen.engine()) {
    // The context is a copy, so this changes the audio for these tests and leaves the screen's own
    // context alone. It must come before the pieces below are built from it.
    context->audio = &sounds;
    box = std::make_unique<GuessBox>(*context, state, GuessBoxHooks{});
    // The hook reads the search pointer when a key is pressed. The search does not exist yet at
    // this point, so no key may be pressed before the constructor ends.
    keyboard = std::make_unique<GameKeyboard>(
        *context, state, keyGroup, *box,
        KeyboardHooks{.searchKey = [this](const KeyRecord& k) { search->handleSearchKey(k); }});
    // An ASSERT returns from its function, which a constructor does not allow, hence EXPECT.
    EXPECT_TRUE(keyboard->createKeyBoardUI());
    box->createGuessCursor();

    list = std::make_unique<FriendRowList>(screen.engine(), screen.net.game.game().preferences());
    // Takes the middle of the tab's top edge, here (1562.5, 0), and then the size.
    list->createScrollview({kTab.x + kTab.width / 2, kTab.y}, {kTab.width, kTab.height}, *panel.lock());
    engine::TextFieldOptions options;
    field = panel->insert(engine::TextField::make(screen.engine(), focus, options));
    field->setVisible(false);
    placeholder = panel->add<engine::Text>(context->fonts(), "Find Friends", engine::TextStyle{});

    // The keyboard and guess box are handed over as functions, so the search asks for them at each
    // use. The two text hooks just count their calls.
    search =
        std::make_unique<FriendSearch>(*context, state, *list, SearchPieces{panel, kTab, field, placeholder},
                                       SearchHooks{.keyboard = [this] { return keyboard.get(); },
                                                   .guessBox = [this] { return box.get(); },
                                                   .showNoFriendTextIfMade = [this] { ++noFriendTextShown; },
                                                   .hideNoFriendText = [this] { ++noFriendTextHidden; }});
  }

  [[nodiscard]] testing::FakeClient& client() const { return screen.client(); }
  // Goes straight to the search without a touch, so the keyboard's mode plays no part. The name
  // must be in the key table, because the result is used unchecked.
  void key(std::string_view name) { search->handleSearchKey(*findKey(name)); }
  void keys(std::initializer_list<std::string_view> names) {
    for (const auto name : names) key(name);
  }
  // Each character must be the name of a key. The view points at the loop's own character and is
  // valid for that one call.
  void typeWord(std::string_view word) {
    for (const char c : word) key(std::string_view(&c, 1));
  }
  // The words asked for, in order.
  [[nodiscard]] std::vector<std::string> asked() const {
    std::vector<std::string> words;
    // Answered requests stay in the client's list, so this is the whole history and not just what
    // is pending.
    for (const auto& body : client().sentOn(routes::kSearchForFriends)) words.push_back(body.at("word"));
    return words;
  }
  // Answers the search request that asked for `word`.
  void answerSearch(const std::string& word, const json& reply) {
    for (auto& sent : client().requests) {
      if (sent.route == routes::kSearchForFriends && sent.body.at("word") == word && sent.reply) {
        // The callback is moved out and cleared before it runs, which marks the request as
        // answered. Running it may send a new request and grow the list being walked, so nothing
        // touches the entry afterwards and the loop is left at once.
        auto callback = std::move(sent.reply);
        sent.reply = {};
        callback(reply);
        return;
      }
    }
    ADD_FAILURE() << "no pending search for " << word;
  }
  void answerFrames(const json& reply) { client().answer(routes::kGetUserFrames, reply); }
  [[nodiscard]] std::size_t framesAsked() const { return client().sentOn(routes::kGetUserFrames).size(); }

  // A handle whose object is gone counts as not shown. Only the object's own flag is read, not
  // those of the groups around it.
  [[nodiscard]] static bool shows(const auto& handle) {
    const auto* object = handle.get();
    return object != nullptr && object->visible();
  }
  [[nodiscard]] bool listShown() const {
    return list->scrollView() != nullptr && list->scrollView()->visible();
  }
  [[nodiscard]] bool keyShows(std::string_view name) const {
    const auto button = keyboard->key(name);
    // Asks whether the key is on the stage, as upper and lower case keys are told apart by which
    // of them stands there.
    return button && button->onStage();
  }
  // The labels of the row groups' elements in the results view, in row order.
  [[nodiscard]] std::vector<std::vector<std::string>> rowLabels(bool visibleOnly = false) const {
    std::vector<std::vector<std::string>> out;
    auto view = search->resultView().lock();
    if (!view) return out;
    for (const auto& child : view->content().children()) {
      const auto* row = dynamic_cast<const engine::Group*>(child.get());
      // Children of the view that are not groups are no rows and are passed over.
      if (row == nullptr) continue;
      out.emplace_back();
      for (const auto& element : row->children()) {
        // The flag filters the elements within a row; a row with nothing visible still gives an
        // empty entry, so indexes keep matching the rows.
        if (!visibleOnly || element->visible()) out.back().push_back(element->label());
      }
    }
    return out;
  }

  // Comes first because the sounds, the context, both groups and the focus are initialised from
  // it.
  ScreenFixture screen;
  ListeningAudio audio;
  AudioManager sounds;
  std::unique_ptr<ScreenContext> context;
  RoundUiState state;
  // The keyboard stands above the panel, as it stands above the round.
  engine::Handle<engine::Group> panel;
  engine::Handle<engine::Group> keyGroup;
  engine::TextFocus focus;
  std::unique_ptr<GuessBox> box;
  std::unique_ptr<GameKeyboard> keyboard;
  std::unique_ptr<FriendRowList> list;
  engine::Handle<engine::TextField> field;
  engine::Handle<engine::Text> placeholder;
  // Declared after the objects it works on, so it is destroyed before them.
  std::unique_ptr<FriendSearch> search;
  int noFriendTextShown = 0;
  int noFriendTextHidden = 0;
};

TEST_F(FriendSearchTest, TheWordKeepsAtMostSixteenBytesOfWholeKeys) {
  // The limit counts bytes, and a key is taken whole or not at all. After 12 letters the 4 bytes
  // of "emoji1" make 16 and fit; after 13 they would make 17, so the word stays as it was.
  struct Case {
    std::string before;
    std::string_view key;
    bool taken;
  };
  // "emoji1" types 4 bytes; "emoji6" 6, a sign and its variation selector.
  const std::vector<Case> cases{
      {std::string(16, 'a'), "b", false},      {std::string(15, 'a'), "b", true},
      {std::string(13, 'a'), "emoji1", false}, {std::string(12, 'a'), "emoji1", true},
      {std::string(10, 'a'), "emoji6", true},  {std::string(11, 'a'), "emoji6", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before.size()) + " bytes, then " + std::string(c.key));
    // Empties the word left by the case before.
    search->closeFriendSearch();
    typeWord(c.before);
    // Counted after the first part is typed, since each of its letters sent a request too.
    const std::size_t sent = asked().size();
    key(c.key);
    const std::string expected = c.taken ? c.before + std::string(findKey(c.key)->txt) : c.before;
    EXPECT_EQ(state.typedSearchWord, expected);
    EXPECT_EQ(field->text(), expected);
    EXPECT_EQ(asked().size(), sent + (c.taken ? 1 : 0));
    if (c.taken) {
      EXPECT_EQ(asked().back(), expected);
    }
    // BACK takes the key's whole text off again, however many bytes it has.
    key(keys::kBack);
    // After a refused key BACK finds the old word and takes one letter off it, so 16 letters
    // become 15.
    EXPECT_EQ(state.typedSearchWord, c.taken ? c.before : c.before.substr(0, c.before.size() - 1));
  }
}

TEST_F(FriendSearchTest, TheViewOpensWithTheFirstKeyAndClosesWithTheLastBackSendingNothing) {
  // First keys of one, four and six bytes: a BACK that removed a single byte would leave a broken
  // rest and the view open.
  for (const std::string_view first : {"q", "emoji1", "emoji6"}) {
    SCOPED_TRACE(std::string(first));
    const std::size_t sent = asked().size();
    const int shownBefore = noFriendTextShown;
    key(first);
    // The view stands in place of the friend rows before any reply.
    EXPECT_TRUE(search->resultsOpen());
    EXPECT_FALSE(listShown());
    EXPECT_EQ(asked().size(), sent + 1);

    key(keys::kBack);
    EXPECT_EQ(state.typedSearchWord, "");
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(search->resultsOpen());
    EXPECT_TRUE(listShown());
    // The count is the same as before BACK, because an empty word is not asked for.
    EXPECT_EQ(asked().size(), sent + 1);
    // Without friends the no-friend text comes back.
    EXPECT_EQ(noFriendTextShown, shownBefore + 1);
  }

  // With friends it does not.
  screen.net.state.setFriends(std::vector<std::string>{"f1"});
  keys({"q", keys::kBack});
  // Three from the loop above, one for each first key; this round added none.
  EXPECT_EQ(noFriendTextShown, 3);
}

TEST_F(FriendSearchTest, HoldingBackAsksForEachShorterWordThenClosesAndStopsRepeating) {
  // The keys have to arrive at their place before one can be touched at its bounds.
  keyboard->keyBoardTransition(true);
  screen.advance(GameKeyboard::kMoveMs + 50);
  // With this mode set, touches on the keys reach the search through the keyboard's hook.
  state.keyboardMode = KeyboardMode::Search;
  typeWord("abc");
  ASSERT_EQ(asked(), (std::vector<std::string>{"a", "ab", "abc"}));

  const Vec2 back = [&] {
    const Rect r = keyboard->key(keys::kBack)->contentBounds();
    return Vec2{r.x + r.width / 2, r.y + r.height / 2};
  }();
  screen.engine().touches().touch(Phase::Began, back);
  // The press itself takes off a letter at once; the repeats come after it.
  EXPECT_EQ(asked().back(), "ab");
  screen.advance(GameKeyboard::kBackRepeatMs - 1);
  // Three typed words and one from the press, one millisecond before the first repeat.
  EXPECT_EQ(asked().size(), 4U);
  screen.advance(1);
  EXPECT_EQ(asked().back(), "a");
  EXPECT_TRUE(search->resultsOpen());

  screen.advance(GameKeyboard::kBackRepeatMs);
  EXPECT_FALSE(search->resultsOpen());
  // The second repeat took off the "a". The view closes, and the emptied word is not asked for.
  EXPECT_EQ(noFriendTextShown, 1);
  // The next repeat finds the word empty and stops the repeating; nothing more is asked.
  screen.advance(GameKeyboard::kBackRepeatMs);
  // The repeat on the empty word runs the same closing path once more, which is why the text is
  // shown a second time before the repeating stops.
  EXPECT_EQ(noFriendTextShown, 2);
  screen.advance(GameKeyboard::kBackRepeatMs * 5);
  EXPECT_EQ(noFriendTextShown, 2);
  EXPECT_EQ(asked(), (std::vector<std::string>{"a", "ab", "abc", "ab", "a"}));
  screen.engine().touches().touch(Phase::Ended, back);
}

TEST_F(FriendSearchTest, OnlyTheReplyForTheCurrentWordBuildsRowsMatchedByUid) {
  // Two requests are now pending, one for "a" and one for "al".
  typeWord("al");
  // The answer for "a" comes after the word became "al": dropped, nothing looked up.
  answerSearch("a", json::array({{{"uid", "u1"}, {"username", "Alf"}}}));
  EXPECT_EQ(framesAsked(), 0U);
  EXPECT_TRUE(search->resultRows().empty());

  answerSearch("al",
               json::array({{{"uid", "u1"}, {"username", "Alf"}}, {{"uid", "u2"}, {"username", "Alma"}}}));
  ASSERT_EQ(framesAsked(), 1U);
  // One request covers the whole result, with the uids in the order of the search reply.
  EXPECT_EQ(client().sentOn(routes::kGetUserFrames).back().at("userArray"), json::array({"u1", "u2"}));
  // Frames come back in another order, and one is missing.
  answerFrames(json::array({{{"uid", "u2"}, {"current_frame", 3}}, {{"uid", "zz"}, {"current_frame", 5}}}));
  // Rows keep the order of the search reply, and frames are matched by uid. "u1" has no frame in
  // the reply and gets the default, "u2" gets 3, and "zz" belongs to no row.
  const auto rows = search->resultRows();
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(rows[0].username, "Alf");
  EXPECT_EQ(rows[1].uid, "u2");
  const auto labels = rowLabels();
  ASSERT_EQ(labels.size(), 2U);
  EXPECT_NE(std::find(labels[0].begin(), labels[0].end(), "playerframedefault"), labels[0].end());
  EXPECT_NE(std::find(labels[1].begin(), labels[1].end(), "playerframe3"), labels[1].end());
  EXPECT_EQ(noFriendTextHidden, 1);
  // Rows stand on their lines in the view, which lies below the tab.
  auto view = search->resultView().lock();
  ASSERT_TRUE(view);
  // The second row stands one pitch below the first.
  EXPECT_FLOAT_EQ(view->content().children()[1]->y(), FriendSearch::kFirstRowY + FriendSearch::kRowPitch);
  // The view's position is its middle, so half its size leads to its edges: 20 to the right of the
  // tab's left side and 190 below its top.
  EXPECT_FLOAT_EQ(view->x() - view->size().width / 2, kTab.x + 20);
  EXPECT_FLOAT_EQ(view->y() - view->size().height / 2, kTab.y + 190);

  // A word changed while its frames were looked up builds nothing.
  key("i");
  answerSearch("ali", json::array({{{"uid", "u3"}}}));
  // The word changes after its search was answered but before the frames come, so the check on the
  // word is needed at both replies.
  key(keys::kBack);
  answerFrames(json::array());
  // The two rows of the earlier "al" are gone as well.
  EXPECT_TRUE(search->resultRows().empty());

  // A reply listing nobody, or a refusal, empties the list; the view stays.
  for (const json& nobody : {json::array(), json{{"code", 500}}}) {
    key("f");
    answerSearch("alf", json::array({{{"uid", "u1"}, {"username", "Alf"}}}));
    answerFrames(json::array());
    // A row must stand first, or the empty list below would prove nothing.
    ASSERT_EQ(search->resultRows().size(), 1U);
    key(keys::kBack);
    // The helper takes the oldest pending request for the word. An "al" was left open by the BACK
    // before this loop, so each round answers the request sent one BACK earlier.
    answerSearch("al", nobody);
    EXPECT_TRUE(search->resultRows().empty());
    EXPECT_TRUE(rowLabels().empty());
    EXPECT_TRUE(search->resultsOpen());
  }
}

TEST_F(FriendSearchTest, FriendsShowTheSentMarkAndEveryoneElseTheAddButton) {
  // The three results stand for a friend, a player with a pending request and the player's own id;
  // only the first counts as a friend.
  screen.net.state.setFriends(std::vector<std::string>{"f1"});
  screen.net.state.setPendingFriends(std::vector<std::string>{"p2"});
  key("x");
  answerSearch("x", json::array({{{"uid", "f1"}, {"username", "Fay"}},
                                 {{"uid", "p2"}, {"username", "Pat"}},
                                 {{"uid", "player-1"}, {"username", "Me"}}}));
  answerFrames(json::array());
  const auto rows = search->resultRows();
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_TRUE(rows[0].isFriend);
  EXPECT_FALSE(rows[1].isFriend);
  EXPECT_FALSE(rows[2].isFriend);
  // Hidden elements are left out, because the test is about what the player sees and not about
  // what a row contains.
  const auto shown = rowLabels(true);
  ASSERT_EQ(shown.size(), 3U);
  const auto has = [](const std::vector<std::string>& labels, const std::string& label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
  };
  EXPECT_TRUE(has(shown[0], "pendingdark"));
  EXPECT_FALSE(has(shown[0], "addfriend2up"));
  // A pending request either way, and the player's own id, still get the button.
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_FALSE(has(shown[i], "pendingdark")) << i;
    EXPECT_TRUE(has(shown[i], "addfriend2up")) << i;
  }
  EXPECT_TRUE(has(shown[1], "Pat"));
  // The friend's add does nothing: there is no button to tap.
  search->tapAdd("f1");
  // Friend requests go out as notifications, so this log and not the request log shows that
  // nothing was sent.
  EXPECT_TRUE(client().notifications.empty());
}

TEST_F(FriendSearchTest, AddSendsTheRequestAndShowsTheMarkOnlyWhileConnected) {
  // Adds a letter and answers for the whole word typed so far, so the three builds ask for "u",
  // "ul" and "ula" and each puts up new rows.
  const auto build = [&](const std::string& word) {
    key(word);
    answerSearch(state.typedSearchWord, json::array({{{"uid", "u7"}, {"username", "Ula"}}}));
    answerFrames(json::array());
  };
  build("u");
  search->tapAdd("u7");
  ASSERT_EQ(client().notifications.size(), 1U);
  EXPECT_EQ(client().notifications[0].route, routes::kSendFriendRequest);
  EXPECT_EQ(client().notifications[0].body.at("from"), "player-1");
  EXPECT_EQ(client().notifications[0].body.at("to"), "u7");
  EXPECT_TRUE(search->resultRows().at(0).sent);
  // The mark is the last visible element of its row.
  EXPECT_EQ(rowLabels(true).at(0).back(), "pendingdark");
  EXPECT_EQ(audio.times("friendreqinv_button.mp3"), 1);
  const auto events = screen.net.game.firebase_.events();
  EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                          [](const auto& e) { return e.name == "button_sendFriendRequest"; }));

  // Nothing is remembered: the next build offers the button again, and it sends again.
  build("l");
  // The same uid was sent a request moments ago, but the flag belongs to the row and went with it.
  EXPECT_FALSE(search->resultRows().at(0).sent);
  search->tapAdd("u7");
  EXPECT_EQ(client().notifications.size(), 2U);

  // Without a connection the request is not shown as sent.
  build("a");
  client().open = false;
  search->tapAdd("u7");
  // Still the two from before. The tap was dropped and not kept for later, and the button stays so
  // the player can try again.
  EXPECT_EQ(client().notifications.size(), 2U);
  EXPECT_FALSE(search->resultRows().at(0).sent);
  EXPECT_NE(rowLabels(true).at(0).back(), "pendingdark");
}

// Opening gives the keys to the search in lower case; closing resets the box and gives the keyboard back
// as the guess box's state says.
TEST_F(FriendSearchTest, ClosingResetsTheFieldAndTheKeyboardByTheGuessBox) {
  // Looks, guess and leaderboard at the time of opening and closing decide the keyboard's mode and
  // whether the selected look returns. A leaderboard that arrives while the search is open hides
  // the look but still gives Guess mode.
  struct Case {
    const char* name;
    bool looksShown;
    bool guessed;
    bool leaderboardAtOpen;
    bool leaderboardAtClose;
    KeyboardMode mode;
    bool selectedAfter;
  };
  const std::vector<Case> cases{
      {"no look", false, false, false, false, KeyboardMode::None, false},
      {"guessed", true, true, false, false, KeyboardMode::None, true},
      {"guessing", true, false, false, false, KeyboardMode::Guess, true},
      {"leaderboard came", true, false, false, true, KeyboardMode::Guess, false},
      // Opening between rounds hides both looks, so closing finds neither.
      {"leaderboard throughout", true, false, true, true, KeyboardMode::None, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    box->selectedLook()->setVisible(c.looksShown);
    box->unselectedLook()->setVisible(false);
    state.guessedFlag = c.guessed;
    state.isLeaderBoard = c.leaderboardAtOpen;
    // The flag and the chat text start out set, so the checks after opening can see them being
    // reset.
    state.guessBoxSelectedFlag = true;
    state.typedChatMsg = "hello";

    search->openFriendSearch();
    // The field and the closed flag are set by the test itself, which gives the closing below
    // something to undo.
    field->setVisible(true);
    state.searchClosedFlag = false;
    EXPECT_EQ(state.keyboardMode, KeyboardMode::Search);
    EXPECT_FALSE(state.guessBoxSelectedFlag);
    EXPECT_EQ(state.typedChatMsg, "");
    EXPECT_FALSE(shows(placeholder));
    EXPECT_TRUE(keyShows("q"));
    EXPECT_FALSE(keyShows("Q"));
    // This flag is true while the lower case keys stand.
    EXPECT_TRUE(state.capIs);
    if (c.looksShown && !c.guessed) {
      // Opening swaps the selected look for the unselected one, except on the leaderboard, where
      // neither is shown.
      EXPECT_EQ(shows(box->unselectedLook()), !c.leaderboardAtOpen);
      EXPECT_FALSE(shows(box->selectedLook()));
    }

    keys({"h", "i"});
    answerSearch("hi", json::array({{{"uid", "u1"}}}));
    answerFrames(json::array());
    // Makes sure the search holds a word, an open view and a row before it is closed.
    ASSERT_EQ(search->resultRows().size(), 1U);

    // The leaderboard may come while the search is open.
    state.isLeaderBoard = c.leaderboardAtClose;
    // The view is removed first and the search closed after it; together they bring back the
    // friend rows, the placeholder and the upper case keys.
    search->removeSearchScrollView();
    search->closeFriendSearch();
    EXPECT_FALSE(search->resultsOpen());
    EXPECT_TRUE(listShown());
    EXPECT_FALSE(shows(field));
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(shows(placeholder));
    EXPECT_TRUE(state.searchClosedFlag);
    EXPECT_EQ(state.typedSearchWord, "");
    // Stays false even in the cases where the selected look comes back.
    EXPECT_FALSE(state.guessBoxSelectedFlag);
    EXPECT_EQ(state.keyboardMode, c.mode);
    EXPECT_TRUE(keyShows("Q"));
    EXPECT_FALSE(keyShows("q"));
    EXPECT_EQ(shows(box->selectedLook()), c.selectedAfter);
    EXPECT_FALSE(shows(box->unselectedLook()));
    if (c.mode == KeyboardMode::Guess) {
      // Back in Guess mode the box also shows its cursor again, which is why the fixture creates
      // one.
      EXPECT_TRUE(shows(box->cursor()));
    }
  }
  const auto events = screen.net.game.firebase_.events();
  // One event for each of the five cases, counted over the whole test.
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const auto& e) { return e.name == "action_searchFriend"; }),
            5);
}

}  // namespace
}  // namespace varnolo::game
