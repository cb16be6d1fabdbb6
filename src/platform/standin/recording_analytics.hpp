#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/analytics.hpp"

namespace varnolo::platform {

// An analytics service that keeps what it is given, for tests and the script driver; with a sink it also
// writes each event as one line: "<service> <event> [key=value ...]". It keeps the newest kKeptEvents events
// only, so that a game that plays for days holds no more than a test needs.
class RecordingAnalytics final : public AnalyticsService {
 public:
  struct Event {
    std::string name;
    std::map<std::string, std::string> parameters;
  };

  static constexpr std::size_t kKeptEvents = 200;

  explicit RecordingAnalytics(std::string service, std::function<void(std::string_view line)> sink = {})
      : service_(std::move(service)), sink_(std::move(sink)) {}

  void init(const std::string& apiKey) override {
    apiKey_ = apiKey;
    ++inits_;
  }
  void logEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override {
    if (events_.size() == kKeptEvents) events_.pop_front();
    events_.push_back({name, parameters});
    if (!sink_) return;
    std::string line = service_ + " " + name;
    for (const auto& [key, value] : parameters) line.append(" ").append(key).append("=").append(value);
    sink_(line);
  }
  void setUserProperty(const std::string& property, const std::string& value) override {
    properties_[property] = value;
  }

  [[nodiscard]] const std::string& service() const { return service_; }
  [[nodiscard]] const std::deque<Event>& events() const { return events_; }
  [[nodiscard]] const std::map<std::string, std::string>& properties() const { return properties_; }
  // The key of the last init; none before init.
  [[nodiscard]] const std::optional<std::string>& apiKey() const { return apiKey_; }
  [[nodiscard]] int inits() const { return inits_; }

 private:
  std::string service_;
  std::function<void(std::string_view)> sink_;
  std::deque<Event> events_;
  std::map<std::string, std::string> properties_;
  std::optional<std::string> apiKey_;
  int inits_ = 0;
};

}  // namespace varnolo::platform
