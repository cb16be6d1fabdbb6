/*
 * Formats diagnostic lines and blocks and hands them to one sink. A call through LoggerChannels
 * meets its own switch first and then the Logger's channel filter; a call on the Logger itself
 * meets just the filter, and console() meets neither. The channel and the inspect traceback
 * setting live in the Logger and are shared by everything that logs through it, whereas the
 * switches are fixed in each LoggerChannels.
 */
#include "game/foundation/logger.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace varnolo::game {
namespace {

// The console print takes exactly this many fields.
constexpr std::size_t kConsoleFields = 3;

constexpr std::string_view kAlertOpen =
    "B~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~ALERT~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~B";
constexpr std::string_view kAlertClose =
    "E~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~E";
constexpr std::string_view kInspectTitleEdge = "----------------------";
constexpr std::string_view kInspectUntitled = "B-------------------------INSPECT------------------------B";
constexpr std::string_view kInspectClose = "E---------------------------------------------------------E";
constexpr std::string_view kTraceTitleEdge = "::::::::::::::::::::::::::";
constexpr std::string_view kTraceUntitled = "B::::::::::::::::::::::::::TRACE::::::::::::::::::::::::::B";
constexpr std::string_view kTraceClose = "E:::::::::::::::::::::::::::::::::::::::::::::::::::::::::E";
constexpr std::string_view kErrorOpen = "+++++++++++++++++++++++++++++ERROR+++++++++++++++++++++++++++++";
constexpr std::string_view kErrorClose = "+++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++";
constexpr std::string_view kNil = "nil";

// "Shop" with edge "--" gives "B--Shop--B"; the line grows with the title.
std::string titled(std::string_view edge, const std::string& title) {
  std::string line = "B";
  line += edge;
  line += title;
  line += edge;
  line += "B";
  return line;
}

}  // namespace

// 2.0 gives "2", 0.1 + 0.2 gives "0.3" and 1e15 gives "1e+15". The longest result, with sign and a
// three-digit exponent, is 21 characters, so the buffer holds it.
std::string LogValue::numberText(double number) {
  // Whole values print without a fraction, others with 14 significant digits.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.14g", number);
  return buffer;
}

// disableAll outweighs the single switches. The results are stored as "enabled" flags, so changing
// the options afterwards has no effect here.
LoggerChannels::LoggerChannels(Logger& logger, const LoggerOptions& options)
    : logger_(&logger),
      log_(!options.disableAll && !options.disableLog),
      alert_(!options.disableAll && !options.disableAlert),
      inspect_(!options.disableAll && !options.disableInspect),
      trace_(!options.disableAll && !options.disableTrace),
      error_(!options.disableAll && !options.disableError) {}

void LoggerChannels::log(int channel, const LogValues& values) const {
  if (log_) logger_->log(channel, values);
}

void LoggerChannels::alert(int channel, const LogValues& values) const {
  if (alert_) logger_->alert(channel, values);
}

std::optional<std::string> LoggerChannels::inspect(int channel, const nlohmann::json& value,
                                                   const InspectOptions& options,
                                                   const std::optional<std::string>& title,
                                                   CallSite where) const {
  if (!inspect_) return std::nullopt;
  // `where` is passed on explicitly; left to its default it would name this function instead of
  // the original caller.
  return logger_->inspect(channel, value, options, title, where);
}

void LoggerChannels::trace(int channel, const std::optional<std::string>& title, CallSite where) const {
  if (trace_) logger_->trace(channel, title, where);
}

void LoggerChannels::error(int channel, const std::optional<std::string>& message, CallSite where) const {
  if (error_) logger_->error(channel, message, where);
}

// The sink must hold a callable, since print() calls it without a check.
Logger::Logger(Sink sink) : sink_(std::move(sink)) {}

Logger::Sink Logger::standardOutput() {
  return [](std::string_view line) {
    // The length is passed because a string_view need not end in a null character. Flushing after
    // each line gets it out even if the program dies soon after.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
}

// Each call replaces the Logger's channel and traceback setting, which also affects LoggerChannels
// handed out earlier; those keep their own switches.
LoggerChannels Logger::channels(const LoggerOptions& options) {
  id_ = options.channel.value_or(kDefaultChannel);
  inspectTrace_ = options.inspectTrace;
  return LoggerChannels(*this, options);
}

LoggerChannels Logger::channels() {
  LoggerOptions options;
  // The channel has to be set here, because an empty one would become kDefaultChannel and let
  // every line through.
  options.channel = kChannelWithoutOptions;
  return channels(options);
}

bool Logger::passes(int channel) const {
  // The wildcard works from the Logger's side alone: with id_ 99 a line on channel 5 prints, but
  // with id_ 1 a line on channel 99 does not.
  return id_ && (*id_ == channel || *id_ == kDefaultChannel);
}

std::string Logger::buildLine(const LogValues& values) {
  std::string line;
  for (const auto& value : values) {
    line += ' ';
    line += value.text() ? std::string_view(*value.text()) : kNil;
  }
  return line;
}

std::string Logger::traceback(const CallSite& where) {
  std::string text = "stack traceback:\n\t";
  text += where.file;
  text += ':';
  text += std::to_string(where.line);
  text += ": in function '";
  text += where.function;
  text += '\'';
  return text;
}

void Logger::log(int channel, const LogValues& values) {
  if (passes(channel)) print(buildLine(values));
}

void Logger::alert(int channel, const LogValues& values) {
  // Checked once before the banner, so a block prints whole or not at all.
  if (!passes(channel)) return;
  print("");
  print(kAlertOpen);
  print(buildLine(values));
  print(kAlertClose);
}

std::optional<std::string> Logger::inspect(int channel, const nlohmann::json& value,
                                           const InspectOptions& options,
                                           const std::optional<std::string>& title, CallSite where) {
  if (!passes(channel)) return std::nullopt;
  // Non-ASCII text stays as UTF-8, and invalid bytes are replaced; with the library's default
  // handler dump() would throw on them.
  std::string rendered = value.dump(options.indent, ' ', false, nlohmann::json::error_handler_t::replace);
  print("");
  print(title ? titled(kInspectTitleEdge, *title) : std::string(kInspectUntitled));
  // The traceback is added to the printed text alone; the caller gets back the bare rendering.
  print(inspectTrace_ ? rendered + "\n" + traceback(where) : rendered);
  print(kInspectClose);
  return rendered;
}

void Logger::trace(int channel, const std::optional<std::string>& title, CallSite where) {
  if (!passes(channel)) return;
  print("");
  print(title ? titled(kTraceTitleEdge, *title) : std::string(kTraceUntitled));
  print(traceback(where));
  print(kTraceClose);
}

void Logger::error(int channel, const std::optional<std::string>& message, CallSite where) {
  if (!passes(channel)) return;
  print("");
  print(kErrorOpen);
  print("Error : " + message.value_or(" "));
  print("TraceBack : " + traceback(where));
  print(kErrorClose);
}

void Logger::echo(const LogValues& values) {
  // Logging on the Logger's own channel passes the filter by definition, so the one case that
  // prints nothing is an unset channel.
  if (id_) log(*id_, values);
}

// The loop runs over the fields, not the values, so short input is padded: a single "a" gives "a",
// two tabs and "nil".
void Logger::console(const LogValues& values) {
  std::string line;
  for (std::size_t i = 0; i < kConsoleFields; ++i) {
    const std::optional<std::string> field = i < values.size() ? values[i].text() : std::nullopt;
    if (i > 0) line += '\t';
    if (field) {
      line += *field;
    } else if (i != 1) {
      // The second field is handed over as an empty text when missing; the others print as "nil".
      line += kNil;
    }
  }
  print(line);
}

}  // namespace varnolo::game
