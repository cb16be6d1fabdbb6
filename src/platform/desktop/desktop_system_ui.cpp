#include "platform/desktop/desktop_system_ui.hpp"

#include <SDL.h>

namespace varnolo::platform::desktop {

void DesktopSystemUi::setIdleTimerEnabled(bool enabled) {
  if (enabled) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

bool DesktopSystemUi::openUrl(const std::string& url) {
  // Only web links: a link from a file or the server must not start programs.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
  return SDL_OpenURL(url.c_str()) == 0;
}

void DesktopSystemUi::exitApplication() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

}  // namespace varnolo::platform::desktop
