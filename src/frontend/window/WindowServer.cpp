// Asking the display server itself, apart from the rest of the window: X's headers define
// names (None, Bool, Status) that would clash with the game's own.
#include <SDL_syswm.h>

#include "frontend/window/WindowRules.h"

#if DH_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace dh::frontend {

// SDL only records the size it asked for, and full screen without a window manager asks but
// changes nothing: the server knows what the window really is.
bool serverWindowSize(SDL_Window* window, int& w, int& h) {
#if DH_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XWindowAttributes at;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &at)) return false;
  w = at.width;
  h = at.height;
  return w > 0 && h > 0;
#else
  (void)window, (void)w, (void)h;
  return false;
#endif
}

}  // namespace dh::frontend
