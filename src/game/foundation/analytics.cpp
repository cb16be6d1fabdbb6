/*
 * Passes each analytics call on to up to three services, skipping those whose pointer is null. The
 * Flurry key is picked once, in the constructor, by platform; events go to all the services
 * present, while user properties go to Firebase alone.
 */
#include "game/foundation/analytics.hpp"

namespace varnolo::game {

Analytics::Analytics(AnalyticsServices services, const GameSettings& settings)
    : services_(services), flurryKey_(settings.isIos() ? settings.flurryKeyIos : settings.flurryKeyAndroid) {}

void Analytics::init() {
  if (services_.flurry != nullptr) services_.flurry->init(flurryKey_);
  if (services_.firebase != nullptr) services_.firebase->init("");
  if (services_.facebook != nullptr) services_.facebook->init("");
}

void Analytics::log(std::string_view name) {
  // One owned string serves all three calls, whichever services are set.
  const std::string event(name);
  if (services_.firebase != nullptr) services_.firebase->logEvent(event, {});
  if (services_.facebook != nullptr) services_.facebook->logEvent(event, {});
  if (services_.flurry != nullptr) services_.flurry->logEvent(event, {});
}

void Analytics::setProperty(const std::string& property, const std::string& value) {
  if (services_.firebase != nullptr) services_.firebase->setUserProperty(property, value);
}

}  // namespace varnolo::game
