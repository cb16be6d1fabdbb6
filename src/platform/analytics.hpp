#pragma once

#include <map>
#include <string>

namespace varnolo::platform {

// One analytics service: events by name, and user properties where the service keeps them.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void init(const std::string& apiKey) = 0;
  virtual void logEvent(const std::string& name, const std::map<std::string, std::string>& parameters) = 0;
  virtual void setUserProperty(const std::string& property, const std::string& value) = 0;
};

}  // namespace varnolo::platform
