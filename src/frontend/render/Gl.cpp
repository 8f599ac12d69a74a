#include "frontend/render/Gl.h"

#include <SDL.h>

namespace dh::frontend {

void requestGlContext(bool trueColour) {
#ifdef __EMSCRIPTEN__
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // SDL's own default asks for 3, 3 and 2 bits, and some drivers take it at its word: a
  // 16-bit window whose dithering covers every dim wall and Drubo's skin in grain.
  const int bits = trueColour ? 8 : 0;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, bits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, bits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, bits);
}

bool glContextUsable() {
#ifdef __EMSCRIPTEN__
  return true;  // SDL made a WebGL 2 context or none at all
#else
  return epoxy_gl_version() >= 33;
#endif
}

}  // namespace dh::frontend
