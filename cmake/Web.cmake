# The browser build (preset `web`, Debian's emscripten): its libraries come from
# build/web-deps/prefix (scripts/web-deps.sh builds them from Debian's source packages), the
# header-only ones from the system's own headers, OpenAL and WebGL 2 from emscripten itself.
# Nothing here downloads anything: emscripten's ports are never asked for.

set(DH_WEB_PREFIX ${CMAKE_SOURCE_DIR}/build/web-deps/prefix CACHE PATH
    "The browser build's libraries (scripts/web-deps.sh)")
if(NOT EXISTS ${DH_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "${DH_WEB_PREFIX} has no libraries: run bash scripts/web-deps.sh first")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${DH_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${DH_WEB_PREFIX})
set(SDL2_DIR ${DH_WEB_PREFIX}/lib/cmake/SDL2)
set(ENV{PKG_CONFIG_LIBDIR} ${DH_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The header-only libraries: the system's headers, seen alone through a folder of their own
# (the rest of /usr/include is the desktop's and must not reach emscripten).
set(headers ${CMAKE_BINARY_DIR}/web-headers)
foreach(dir glm nlohmann CLI)
  file(MAKE_DIRECTORY ${headers})
  if(NOT EXISTS ${headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${headers}/${dir} SYMBOLIC)
  endif()
endforeach()
# The reverb's names (EFX) from the desktop's OpenAL headers: emscripten's OpenAL has no EFX, so
# the sound code finds the extension missing and plays dry.
file(MAKE_DIRECTORY ${headers}/AL)
foreach(file efx.h efx-presets.h)
  if(NOT EXISTS ${headers}/AL/${file})
    file(CREATE_LINK /usr/include/AL/${file} ${headers}/AL/${file} SYMBOLIC)
  endif()
endforeach()
foreach(file al.h alc.h)  # what efx.h includes beside itself: emscripten's own
  if(NOT EXISTS ${headers}/AL/${file})
    file(CREATE_LINK ${EMSCRIPTEN_SYSROOT}/include/AL/${file} ${headers}/AL/${file} SYMBOLIC)
  endif()
endforeach()
foreach(target glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${headers})
endforeach()

# The game throws and catches (a bad file is an error it reports, not a crash).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(OPENAL_LIBRARY openal)
set(OPENAL_INCLUDE_DIR ${CMAKE_SOURCE_DIR}/cmake/web-include)

# The page's files: the program, its data and the font packed beside it, the page around it.
function(dh_web_program target)
  set(site ${CMAKE_BINARY_DIR}/site)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site} SUFFIX .js)
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1 -lopenal -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=5242880
    -sENVIRONMENT=web,node -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1
    -sEXPORTED_RUNTIME_METHODS=callMain,FS,addRunDependency,removeRunDependency
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data" "SHELL:--preload-file ${font}@${font}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${data_files})
  foreach(file index.html shell.js)
    configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${site}/${file} COPYONLY)
  endforeach()
  # Our own pages open as copies beside the game.
  configure_file(${CMAKE_SOURCE_DIR}/data/privacy.html ${site}/privacy.html COPYONLY)
endfunction()
