#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/phone.hpp"
#include "platform/random.hpp"

namespace varnolo::platform {

// Push notifications without a phone. Registration is answered with a made-up token only when the stand-in is
// told to answer, and then on the next loop turn, as a phone answers later; notifications can be injected.
class StandinPush final : public PushService {
 public:
  // The length of a device token, in hexadecimal digits.
  static constexpr int kTokenDigits = 64;

  // `random` makes the token; it must outlive the stand-in.
  explicit StandinPush(Random& random) : random_(&random) {}

  void setAnswersRegistration(bool answers) { answers_ = answers; }
  void setLaunchNotification(std::optional<Notification> notification) { launch_ = std::move(notification); }
  // Hands a notification to the listener on the next loop turn.
  void inject(Notification notification) { pending_.push_back(std::move(notification)); }

  void registerForPush(std::function<void(const Notification&)> listener) override {
    listener_ = std::move(listener);
    if (!answers_) return;
    Notification registration;
    registration.type = Notification::Type::RemoteRegistration;
    registration.token = makeToken();
    pending_.push_back(std::move(registration));
  }
  void setBadge(int number) override { badge_ = number; }
  void cancelScheduledNotifications() override { cancelled_ = true; }
  [[nodiscard]] std::optional<Notification> launchNotification() const override { return launch_; }

  // One loop turn: delivers what is pending, in order; without a listener it waits.
  void poll() {
    while (listener_ && !pending_.empty()) {
      const Notification next = std::move(pending_.front());
      pending_.pop_front();
      auto listener = listener_;  // the listener may register anew while it runs
      listener(next);
    }
  }

  [[nodiscard]] int badge() const { return badge_; }
  [[nodiscard]] bool cancelled() const { return cancelled_; }
  [[nodiscard]] bool registered() const { return static_cast<bool>(listener_); }

 private:
  std::string makeToken() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < kTokenDigits; ++i) token += kDigits[random_->between(0, 15)];
    return token;
  }

  Random* random_;
  std::function<void(const Notification&)> listener_;
  std::deque<Notification> pending_;
  std::optional<Notification> launch_;
  bool answers_ = false;
  int badge_ = 0;
  bool cancelled_ = false;
};

}  // namespace varnolo::platform
