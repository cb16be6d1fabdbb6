/*
 * Pins down the exact text the logger prints and the rules that decide whether it prints. Each
 * logger gets a sink that stores every print as one string, and the tests compare the stored
 * strings. A call to channels() both configures the logger and returns a handle: the disable
 * switches act on calls through that handle, while echo and ClassLog go through the logger itself
 * and still print. The last test covers guardedCall, which turns a thrown exception into a false
 * result.
 */
#include "game/foundation/logger.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/foundation/class_log.hpp"

namespace varnolo::game {
namespace {

// A logger whose printed blocks are kept, one entry a print.
struct CapturedLogger {
  std::vector<std::string> lines;
  // The sink captures this, so the struct has to stay where it was built; a copy or a move would
  // go on writing to the first object's lines.
  Logger logger{[this](std::string_view line) { lines.emplace_back(line); }};
};

TEST(LoggerTest, BuildsEachValueAfterOneBlankWithNilForMissing) {
  struct Case {
    LogValues values;
    std::string line;
  };
  // Each value gets one blank in front, whatever it ends with: "Loaded lib : " already ends in a
  // blank, so two blanks stand before textureManager. An empty list gives an empty line, and
  // 1.0e15 takes the exponent form.
  const std::vector<Case> cases = {
      {{}, ""},
      {{"Loaded lib : ", "textureManager"}, " Loaded lib :  textureManager"},
      {{"count", 3, std::nullopt}, " count 3 nil"},
      {{std::nullopt, std::nullopt}, " nil nil"},
      {{true, 2.5, -7, std::string("x")}, " true 2.5 -7 x"},
      {{1.0e15, 0.1}, " 1e+15 0.1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Logger::buildLine(c.values), c.line);
}

TEST(LoggerTest, PrintsNothingBeforeItsChannelIsSet) {
  CapturedLogger out;
  // No call to channels() has been made, so even the default channel is closed.
  out.logger.log(Logger::kDefaultChannel, {"a"});
  out.logger.echo({"a"});
  out.logger.alert(1, {"a"});
  EXPECT_FALSE(out.logger.inspect(1, nlohmann::json{1}));
  out.logger.trace(1);
  out.logger.error(1, "e");
  EXPECT_TRUE(out.lines.empty());
}

TEST(LoggerTest, ChannelFilter) {
  struct Case {
    std::optional<int> ownChannel;
    int lineChannel;
    bool prints;
  };
  // A logger with its own channel passes only lines with that same number: with 7, a line on 2 is
  // dropped, and so is one on the default channel.
  const std::vector<Case> cases = {
      {7, 7, true},
      {7, 2, false},
      {7, Logger::kDefaultChannel, false},
      {std::nullopt, 2, true},  // unset in the options: the default channel, which lets all print
      {std::nullopt, 13, true},
  };
  for (const auto& c : cases) {
    CapturedLogger out;
    LoggerOptions options;
    options.channel = c.ownChannel;
    const LoggerChannels channels = out.logger.channels(options);
    channels.log(c.lineChannel, {"x"});
    // The -1 only stands for an unset channel in the failure message.
    EXPECT_EQ(out.lines.size(), c.prints ? 1U : 0U) << c.ownChannel.value_or(-1) << " " << c.lineChannel;
  }
}

TEST(LoggerTest, WithoutOptionsOnlyChannelOnePrints) {
  CapturedLogger out;
  // Calling channels() without an argument is not the same as passing empty options: here channel
  // 2 is dropped, while options with no channel set let every channel in the table above print.
  const LoggerChannels channels = out.logger.channels();
  channels.log(2, {"two"});
  channels.log(1, {"one"});
  EXPECT_EQ(out.lines, std::vector<std::string>{" one"});
}

TEST(LoggerTest, ShippedOptionsSilenceTheChannelsButNotEchoOrClassLogs) {
  CapturedLogger out;
  LoggerOptions options;
  // The switch covers all five functions of the returned handle, and inspect then also returns
  // nothing.
  options.disableAll = true;
  const LoggerChannels channels = out.logger.channels(options);
  channels.log(2, {"quiet"});
  channels.alert(2, {"quiet"});
  EXPECT_FALSE(channels.inspect(2, nlohmann::json::object()));
  channels.trace(2, "quiet");
  channels.error(2, "quiet");
  EXPECT_TRUE(out.lines.empty());

  out.logger.echo({"Loaded lib : ", "textureManager"});
  // ClassLog is given the logger and not the handle, so disableAll does not reach it. Its prefix
  // "From Manager : " is a value of its own, hence the two blanks before hello.
  ClassLog("Manager", out.logger).log(2, {"hello"});
  EXPECT_EQ(out.lines, (std::vector<std::string>{" Loaded lib :  textureManager", " From Manager :  hello"}));
}

TEST(LoggerTest, EachSwitchSilencesItsOwnFunctionOnly) {
  CapturedLogger out;
  LoggerOptions options;
  options.disableLog = true;
  options.disableError = true;
  const LoggerChannels channels = out.logger.channels(options);
  channels.log(1, {"no"});
  channels.error(1, "no");
  EXPECT_TRUE(out.lines.empty());
  // Log and error are off, so any output now shows that alert kept its own switch.
  channels.alert(1, {"yes"});
  EXPECT_FALSE(out.lines.empty());
}

TEST(LoggerTest, EchoUsesTheLoggersOwnChannel) {
  CapturedLogger out;
  LoggerOptions options;
  options.channel = 7;
  // The handle is dropped because the call is made for its effect on the logger, which now has
  // channel 7.
  static_cast<void>(out.logger.channels(options));
  // Echo takes no channel number, so it prints even though the logger is limited to channel 7.
  out.logger.echo({"a", std::nullopt});
  EXPECT_EQ(out.lines, std::vector<std::string>{" a nil"});
}

TEST(LoggerTest, BannersAreExact) {
  CapturedLogger out;
  static_cast<void>(out.logger.channels(LoggerOptions{}));
  // An alert is four prints: an empty line, the opening banner, the values built as for log, and
  // the closing banner.
  out.logger.alert(1, {"boom", 2});
  EXPECT_EQ(out.lines, (std::vector<std::string>{
                           "",
                           "B~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~ALERT~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~B",
                           " boom 2",
                           "E~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~E",
                       }));
  // The sink only appends, so it is emptied between the calls to let each check count from index
  // 0.
  out.lines.clear();

  // The empty third argument leaves the inspect options at their defaults, which indent by two;
  // the last argument replaces the word INSPECT in the banner.
  out.logger.inspect(1, nlohmann::json{{"a", 1}}, {}, "Hearts");
  EXPECT_EQ(out.lines, (std::vector<std::string>{
                           "",
                           "B----------------------Hearts----------------------B",
                           "{\n  \"a\": 1\n}",
                           "E---------------------------------------------------------E",
                       }));
  out.lines.clear();

  out.logger.inspect(1, nlohmann::json(5));
  // The size is asserted before the indexing, since reading past the end of the vector would be
  // undefined.
  ASSERT_EQ(out.lines.size(), 4U);
  EXPECT_EQ(out.lines[1], "B-------------------------INSPECT------------------------B");
  out.lines.clear();

  out.logger.trace(1, "here");
  ASSERT_EQ(out.lines.size(), 4U);
  EXPECT_EQ(out.lines[0], "");
  EXPECT_EQ(out.lines[1], "B::::::::::::::::::::::::::here::::::::::::::::::::::::::B");
  // Only the start is compared, because the frames listed after it depend on the build and the
  // call path.
  EXPECT_TRUE(out.lines[2].starts_with("stack traceback:\n\t")) << out.lines[2];
  EXPECT_EQ(out.lines[3], "E:::::::::::::::::::::::::::::::::::::::::::::::::::::::::E");
  out.lines.clear();

  out.logger.trace(1);
  ASSERT_EQ(out.lines.size(), 4U);
  EXPECT_EQ(out.lines[1], "B::::::::::::::::::::::::::TRACE::::::::::::::::::::::::::B");
  out.lines.clear();

  out.logger.error(1, "bad");
  // An error is one print longer than the other blocks, because the message and the traceback are
  // printed separately between the two rules.
  ASSERT_EQ(out.lines.size(), 5U);
  EXPECT_EQ(out.lines[0], "");
  EXPECT_EQ(out.lines[1], "+++++++++++++++++++++++++++++ERROR+++++++++++++++++++++++++++++");
  EXPECT_EQ(out.lines[2], "Error : bad");
  EXPECT_TRUE(out.lines[3].starts_with("TraceBack : stack traceback:\n\t")) << out.lines[3];
  EXPECT_EQ(out.lines[4], "+++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++");
  out.lines.clear();

  out.logger.error(1);
  ASSERT_EQ(out.lines.size(), 5U);
  // Without a message a single blank takes its place, which leaves two blanks after the colon.
  EXPECT_EQ(out.lines[2], "Error :  ");
}

TEST(LoggerTest, TracebackNamesTheCaller) {
  CapturedLogger out;
  static_cast<void>(out.logger.channels(LoggerOptions{}));
  out.logger.trace(1);
  ASSERT_EQ(out.lines.size(), 4U);
  // The traceback has to contain this source file's name, so renaming the file means changing the
  // string here.
  EXPECT_NE(out.lines[2].find("logger_test.cpp"), std::string::npos) << out.lines[2];
}

TEST(LoggerTest, InspectReturnsTheRenderingOnlyWhenItPrinted) {
  CapturedLogger out;
  LoggerOptions options;
  options.channel = 7;
  options.inspectTrace = true;
  static_cast<void>(out.logger.channels(options));
  const nlohmann::json value = {{"name", "ada"}, {"hearts", {1, 2}}};

  // The channel is 7, so the value sent on 2 is neither printed nor returned.
  EXPECT_FALSE(out.logger.inspect(2, value));
  EXPECT_TRUE(out.lines.empty());

  const auto rendered = out.logger.inspect(7, value, InspectOptions{.indent = 4});
  ASSERT_TRUE(rendered);
  // The returned text is the plain rendering; the traceback is added only to what is printed.
  EXPECT_EQ(*rendered, value.dump(4));
  ASSERT_EQ(out.lines.size(), 4U);
  // With the traceback option the rendering and the traceback are one print.
  EXPECT_TRUE(out.lines[2].starts_with(*rendered + "\nstack traceback:")) << out.lines[2];
}

TEST(LoggerTest, ConsoleHandsOverExactlyThreeTabSeparatedFields) {
  struct Case {
    LogValues values;
    std::string line;
  };
  // A missing first or third field prints as nil but a missing second one as nothing: {"one"}
  // becomes one, an empty field, nil. Values after the third are dropped.
  const std::vector<Case> cases = {
      {{"one"}, "one\t\tnil"},
      {{"a", "b", "c", "dropped"}, "a\tb\tc"},
      {{"a", std::nullopt, "c"}, "a\t\tc"},
      {{}, "nil\t\tnil"},
      {{1, 2, 3}, "1\t2\t3"},
  };
  for (const auto& c : cases) {
    CapturedLogger out;
    // No call to channels() comes first, so console prints without a channel having been set.
    out.logger.console(c.values);
    EXPECT_EQ(out.lines, std::vector<std::string>{c.line});
  }
}

TEST(ClassLogTest, PutsTheClassNameInFront) {
  CapturedLogger out;
  static_cast<void>(out.logger.channels(LoggerOptions{}));
  const ClassLog log("Manager", out.logger);

  log.log(2, {"queued", 3});
  EXPECT_EQ(out.lines.back(), " From Manager :  queued 3");

  log.alert(2, {"late"});
  // One entry from the log call above plus four from the alert. The alert's values are its third
  // print, so they sit at index 3.
  ASSERT_EQ(out.lines.size(), 5U);
  EXPECT_EQ(out.lines[3], " From Manager :  late");

  out.lines.clear();
  log.inspect(2, nlohmann::json(1));
  ASSERT_EQ(out.lines.size(), 4U);
  // The class name becomes the title here, without the colon that the other functions add after
  // it.
  EXPECT_EQ(out.lines[1], "B----------------------From Manager----------------------B");

  out.lines.clear();
  log.trace(2);
  ASSERT_EQ(out.lines.size(), 4U);
  EXPECT_EQ(out.lines[1], "B::::::::::::::::::::::::::From Manager : ::::::::::::::::::::::::::B");

  out.lines.clear();
  log.error(2, "oops");
  ASSERT_EQ(out.lines.size(), 5U);
  // The prefix is joined straight to the message, so only one blank follows the colon, unlike the
  // two in a log line.
  EXPECT_EQ(out.lines[2], "Error : From Manager : oops");
}

TEST(ClassLogTest, PassesTheChannelFilterOnly) {
  CapturedLogger out;
  LoggerOptions options;
  options.channel = 7;
  // This switch works through the handle, which is dropped on the next line, so the class log is
  // left with the channel filter alone.
  options.disableAll = true;
  static_cast<void>(out.logger.channels(options));
  const ClassLog log("SystemEventHandler", out.logger);
  log.log(2, {"filtered"});
  EXPECT_TRUE(out.lines.empty());
  log.log(7, {"shown"});
  EXPECT_EQ(out.lines, std::vector<std::string>{" From SystemEventHandler :  shown"});
}

TEST(GuardedCallTest, ReportsWhetherTheWorkRanWithoutThrowing) {
  int ran = 0;
  EXPECT_TRUE(guardedCall([&] { ++ran; }));
  EXPECT_FALSE(guardedCall([&] {
    ++ran;
    throw std::runtime_error("dropped");
  }));
  // An int is not a std::exception, so guardedCall has to catch every type, not just the standard
  // ones.
  EXPECT_FALSE(guardedCall([] { throw 42; }));
  // An empty function counts as work that did not run; it gives false and does not throw.
  EXPECT_FALSE(guardedCall({}));
  // Only the first two calls count up: the one that succeeds and the one that throws after
  // counting.
  EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace varnolo::game
