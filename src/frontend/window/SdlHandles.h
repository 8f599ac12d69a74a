// SDL's window-side resources, each closed by its owner going: the library itself, a window, a
// GL context and a gamepad. One run of the window holds them in the order they must go.
#pragma once

#include <SDL.h>

#include <memory>

namespace dh::frontend {

// SDL started with video and events; SDL_Quit when it goes. Check ok() before anything else.
// SIGTERM and SIGINT keep their own meaning: SDL would turn them into a quit event, which a
// frame busy drawing or loading reads only once it is done. Every file the game writes is
// replaced whole (SafeFile), so ending at once loses nothing.
class SdlLibrary {
 public:
  SdlLibrary() : ok_(start()) {}
  ~SdlLibrary() {
    if (ok_) SDL_Quit();
  }
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
  bool ok() const { return ok_; }

 private:
  static bool start() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  }
  bool ok_;
};

struct WindowCloser {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using WindowHandle = std::unique_ptr<SDL_Window, WindowCloser>;

struct PadCloser {
  void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};
using PadHandle = std::unique_ptr<SDL_GameController, PadCloser>;

// A GL context of a window; deleted when it goes (before its window must).
class GlContext {
 public:
  GlContext() = default;
  explicit GlContext(SDL_Window* window) : context_(SDL_GL_CreateContext(window)) {}
  ~GlContext() { reset(); }
  GlContext(GlContext&& o) noexcept : context_(o.context_) { o.context_ = nullptr; }
  GlContext& operator=(GlContext&& o) noexcept {
    if (this != &o) {
      reset();
      context_ = o.context_;
      o.context_ = nullptr;
    }
    return *this;
  }
  explicit operator bool() const { return context_ != nullptr; }
  void reset() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }

 private:
  SDL_GLContext context_ = nullptr;
};

}  // namespace dh::frontend
