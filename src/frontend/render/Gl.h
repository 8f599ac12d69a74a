// The one place that knows which GL the renderer talks to: OpenGL 3.3 core through libepoxy on
// the desktop, WebGL 2 (OpenGL ES 3.0) in the browser. The shaders are written once, in the
// common part of GLSL 3.30 and GLSL ES 3.00; only their first lines differ.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace dh::frontend {

// The version line in front of every shader, with the default precisions ES asks for.
// And the GL the renderer needs, as the player reads it.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
inline constexpr const char* kGlNeeded = "WebGL 2";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
inline constexpr const char* kGlNeeded = "OpenGL 3.3";
#endif

// Tells SDL which context to make; before the window opens. `trueColour` asks for 8 bits a
// colour (a display that has fewer is asked again without).
void requestGlContext(bool trueColour = true);

// True when the current context is one the renderer can draw with (kGlNeeded).
bool glContextUsable();

}  // namespace dh::frontend
