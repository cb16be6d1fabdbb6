#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/foundation/logger.hpp"

namespace varnolo::game {

// The logging of one class of the game: the Logger's operations with "From <class> : " in front. These go to
// the Logger itself, past the switches of its channels, so only the channel filter holds them back.
class ClassLog {
 public:
  ClassLog(std::string className, Logger& logger) : className_(std::move(className)), logger_(&logger) {}

  [[nodiscard]] const std::string& className() const { return className_; }

  void log(int channel, const LogValues& values) const;
  void alert(int channel, const LogValues& values) const;
  std::optional<std::string> inspect(int channel, const nlohmann::json& value,
                                     const InspectOptions& options = {},
                                     CallSite where = CallSite::current()) const;
  void trace(int channel, const std::optional<std::string>& text = std::nullopt,
             CallSite where = CallSite::current()) const;
  void error(int channel, const std::optional<std::string>& text = std::nullopt,
             CallSite where = CallSite::current()) const;

 private:
  [[nodiscard]] std::string prefix() const { return "From " + className_ + " : "; }
  [[nodiscard]] LogValues prefixed(const LogValues& values) const;

  std::string className_;
  Logger* logger_;
};

// Runs `work`; true when it returned, false when it threw (the exception goes no further).
bool guardedCall(const std::function<void()>& work);

}  // namespace varnolo::game
