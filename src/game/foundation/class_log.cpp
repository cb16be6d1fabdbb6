/*
 * Puts the class name in front of what is logged and passes the call to the shared Logger, whose
 * channel filter decides whether it prints.
 */
#include "game/foundation/class_log.hpp"

#include <nlohmann/json.hpp>

namespace varnolo::game {

// The prefix is a value of its own and buildLine puts a blank before each value, so class "Shop"
// logging "a" prints " From Shop :  a", with two blanks before the a.
LogValues ClassLog::prefixed(const LogValues& values) const {
  LogValues all;
  all.reserve(values.size() + 1);
  all.emplace_back(prefix());
  all.insert(all.end(), values.begin(), values.end());
  return all;
}

void ClassLog::log(int channel, const LogValues& values) const {
  logger_->log(channel, prefixed(values));
}

void ClassLog::alert(int channel, const LogValues& values) const {
  logger_->alert(channel, prefixed(values));
}

std::optional<std::string> ClassLog::inspect(int channel, const nlohmann::json& value,
                                             const InspectOptions& options, CallSite where) const {
  return logger_->inspect(channel, value, options, "From " + className_, where);
}

void ClassLog::trace(int channel, const std::optional<std::string>& text, CallSite where) const {
  // A missing text still leaves the prefix, so the banner has a title either way.
  logger_->trace(channel, prefix() + text.value_or(""), where);
}

void ClassLog::error(int channel, const std::optional<std::string>& text, CallSite where) const {
  logger_->error(channel, prefix() + text.value_or(""), where);
}

bool guardedCall(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace varnolo::game
