#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace varnolo::game {

// Where a logging call was made. The builtins that std::source_location rests on, taken directly, since not
// every compiler that reads this code ships that header.
struct CallSite {
  const char* file = "";
  int line = 0;
  const char* function = "";

  static constexpr CallSite current(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                                    const char* function = __builtin_FUNCTION()) {
    return {file, line, function};
  }
};

// One value of a log line, kept as its text form; a missing value prints as "nil". Implicit, so that a call
// reads as a list of plain values.
class LogValue {
 public:
  LogValue() = default;
  LogValue(std::nullopt_t) {}
  LogValue(std::string text) : text_(std::move(text)) {}
  LogValue(std::string_view text) : text_(std::string(text)) {}
  LogValue(const char* text) {
    if (text != nullptr) text_ = text;
  }
  LogValue(std::optional<std::string> text) : text_(std::move(text)) {}
  LogValue(bool flag) : text_(flag ? "true" : "false") {}
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) LogValue(T number)
      : text_(std::to_string(number)) {}
  template <std::floating_point T>
  LogValue(T number) : text_(numberText(static_cast<double>(number))) {}

  [[nodiscard]] const std::optional<std::string>& text() const { return text_; }

 private:
  static std::string numberText(double number);
  std::optional<std::string> text_;
};

using LogValues = std::vector<LogValue>;

// How `inspect` renders its value.
struct InspectOptions {
  int indent = 2;
};

// The switches and the channel that `Logger::channels` takes.
struct LoggerOptions {
  bool disableLog = false;
  bool disableAlert = false;
  bool disableInspect = false;
  bool disableTrace = false;
  bool disableError = false;
  bool disableAll = false;
  std::optional<int> channel;  // the logger's own channel; Logger::kDefaultChannel when unset
  bool inspectTrace = false;   // inspect prints a traceback after the value
};

class Logger;

// The game's five logging functions, each a no-op when its switch was off. Valid while its Logger lives.
class LoggerChannels {
 public:
  void log(int channel, const LogValues& values) const;
  void alert(int channel, const LogValues& values) const;
  std::optional<std::string> inspect(int channel, const nlohmann::json& value,
                                     const InspectOptions& options = {},
                                     const std::optional<std::string>& title = std::nullopt,
                                     CallSite where = CallSite::current()) const;
  void trace(int channel, const std::optional<std::string>& title = std::nullopt,
             CallSite where = CallSite::current()) const;
  void error(int channel, const std::optional<std::string>& message = std::nullopt,
             CallSite where = CallSite::current()) const;

 private:
  friend class Logger;
  LoggerChannels(Logger& logger, const LoggerOptions& options);
  Logger* logger_;
  bool log_;
  bool alert_;
  bool inspect_;
  bool trace_;
  bool error_;
};

// Diagnostic lines on numbered channels. A line prints when the logger's own channel is set and is either the
// line's channel or kDefaultChannel; before `channels` has run nothing prints. Lines go to the sink, one call
// per printed block (a rendering or a traceback may hold line breaks).
class Logger {
 public:
  using Sink = std::function<void(std::string_view line)>;
  // The channel that lets every channel print.
  static constexpr int kDefaultChannel = 99;
  // The channel that `channels()` without options sets.
  static constexpr int kChannelWithoutOptions = 1;

  explicit Logger(Sink sink = standardOutput());

  static Sink standardOutput();

  // Sets the logger's channel and switches and hands out the five functions.
  LoggerChannels channels(const LoggerOptions& options);
  // As with no options at all: channel kChannelWithoutOptions, nothing switched off.
  LoggerChannels channels();

  [[nodiscard]] std::optional<int> id() const { return id_; }
  [[nodiscard]] bool passes(int channel) const;

  void log(int channel, const LogValues& values);
  void alert(int channel, const LogValues& values);
  // Prints the value pretty-printed between banners and returns that rendering; nothing when filtered out.
  std::optional<std::string> inspect(int channel, const nlohmann::json& value,
                                     const InspectOptions& options = {},
                                     const std::optional<std::string>& title = std::nullopt,
                                     CallSite where = CallSite::current());
  void trace(int channel, const std::optional<std::string>& title = std::nullopt,
             CallSite where = CallSite::current());
  void error(int channel, const std::optional<std::string>& message = std::nullopt,
             CallSite where = CallSite::current());
  // A line on the logger's own channel: prints whenever that is set, whatever the switches.
  void echo(const LogValues& values);
  // The console print of three tab-separated fields: the first value, the second (empty when missing) and the
  // third ("nil" when missing); further values are dropped.
  void console(const LogValues& values);

  // " a b nil": each value after one blank, a missing one as "nil".
  [[nodiscard]] static std::string buildLine(const LogValues& values);
  // The traceback that trace, error and inspect print: our own frames are not walkable, so it names the
  // caller.
  [[nodiscard]] static std::string traceback(const CallSite& where);

 private:
  void print(std::string_view text) { sink_(text); }

  Sink sink_;
  std::optional<int> id_;
  bool inspectTrace_ = false;
};

}  // namespace varnolo::game
