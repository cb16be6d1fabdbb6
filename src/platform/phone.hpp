#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace varnolo::platform {

// A notification event as the device reports it.
struct Notification {
  enum class Type { RemoteRegistration, Remote, Local };
  Type type = Type::Remote;
  std::optional<std::string> token;  // with RemoteRegistration
  std::optional<std::string> error;  // set when the registration failed
  // The custom payload: its "name" is "invite", "msg" or "friendRequest". Private to the player.
  std::optional<std::map<std::string, std::string>> custom;
};

// Push notifications as a phone offers them.
class PushService {
 public:
  virtual ~PushService() = default;
  // Asks for delivery through the phone's push service; the token arrives later as a RemoteRegistration.
  virtual void registerForPush(std::function<void(const Notification&)> listener) = 0;
  virtual void setBadge(int number) = 0;
  virtual void cancelScheduledNotifications() = 0;
  // The notification that launched the game, if any.
  [[nodiscard]] virtual std::optional<Notification> launchNotification() const = 0;
};

// The rest of the phone's own user interface.
class SystemUi {
 public:
  virtual ~SystemUi() = default;
  virtual void setIdleTimerEnabled(bool enabled) = 0;
  virtual void setStatusBarHidden(bool hidden) = 0;
  virtual bool openUrl(const std::string& url) = 0;
  virtual void exitApplication() = 0;
};

}  // namespace varnolo::platform
