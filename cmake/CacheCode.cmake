# Writes CacheCode.h: a digest of the code that makes what the disk cache keeps (the textures,
# the light map), so a build that draws them differently never reads another build's files.
#   cmake -DOUT=FILE "-DTEXTURE=a.cpp;b.cpp" "-DBAKE=c.cpp;d.h" -P CacheCode.cmake
function(dh_digest_of files result)
  set(all "")
  foreach(f ${files})
    file(SHA256 ${f} one)
    string(APPEND all ${one})
  endforeach()
  string(SHA256 digest "${all}")
  set(${result} ${digest} PARENT_SCOPE)
endfunction()
dh_digest_of("${TEXTURE}" texture)
dh_digest_of("${BAKE}" bake)
file(WRITE ${OUT}
  "// Made by cmake/CacheCode.cmake from the sources that make what the disk cache keeps.\n"
  "#pragma once\n"
  "inline constexpr const char* kTextureCode = \"${texture}\";\n"
  "inline constexpr const char* kBakeCode = \"${bake}\";\n")
